/*
 * Turns movies, series and channels into grid tiles and answers questions about a tile from the
 * record it holds. Title, image and badge are taken over once, when the tile is made, so a changed
 * record needs a new tile.
 */
#include "catalog_item.h"

#include <QCoreApplication>

namespace {
QString ratingBadge(const QString &rating)
{
    return rating.isEmpty() ? QString() : QStringLiteral("★ ") + rating;
}
} // namespace

CatalogItem CatalogItem::fromMovie(const Movie &movie)
{
    return {movie.name, movie.posterUrl, ratingBadge(movie.rating), movie};
}

CatalogItem CatalogItem::fromSeries(const Series &series)
{
    return {series.name, series.coverUrl, ratingBadge(series.rating), series};
}

CatalogItem CatalogItem::fromChannel(const LiveChannel &channel)
{
    // Channel 7 gets the badge "Ch 7"; a number of 0 or below counts as none and leaves the badge
    // empty.
    const QString badge = channel.number >= 1 ? QCoreApplication::translate("Catalog", "Ch %1").arg(channel.number) : QString();
    return {channel.displayName(), channel.logoUrl, badge, channel};
}

bool CatalogItem::sameRecord(const CatalogItem &other) const
{
    // The kind goes first: std::get below throws if the other tile holds another kind.
    if (source.index() != other.source.index())
        return false;
    return std::visit([&](const auto &record) {
        using T = std::decay_t<decltype(record)>;
        return record.id == std::get<T>(other.source).id;
    }, source);
}

QString CatalogItem::categoryId() const
{
    return std::visit([](const auto &record) { return record.categoryId; }, source);
}

bool CatalogItem::censored() const
{
    if (const Movie *m = movie())
        return m->censored;
    if (const LiveChannel *c = channel())
        return c->censored;
    return false;
}
