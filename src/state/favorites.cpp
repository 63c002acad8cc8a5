#include "state/favorites.h"

#include "state/save_then_announce.h"

#include <algorithm>

namespace {

// `list` without `entry`, or with it in front when it was not there.
template <typename T>
QList<T> toggled(const QList<T> &list, const T &entry)
{
    QList<T> out;
    for (const T &item : list) {
        if (item.id != entry.id)
            out.append(item);
    }
    if (out.size() == list.size())
        out.prepend(entry);
    return out;
}

} // namespace

Favorites::Favorites(const Storage &storage, QObject *parent) : QObject(parent), m_storage(storage) {}

void Favorites::adopt(std::optional<QString> serviceId, ChannelIdSet channels, QList<Movie> movies,
                      QList<Series> series)
{
    m_serviceId = std::move(serviceId);
    m_channelIds = std::move(channels);
    m_movies = std::move(movies);
    m_series = std::move(series);
    ++m_revision;
    emit favoritesRevisionChanged();
}

template <typename T, typename Save>
void Favorites::replace(T &field, T value, Save save)
{
    field = std::move(value);
    ++m_revision;
    saveThenAnnounce(save, [this] {
        emit favoritesRevisionChanged();
        emit changed();
    });
}

bool Favorites::isFavorite(qint64 channelId) const
{
    return m_channelIds.contains(channelId);
}

void Favorites::toggleFavorite(qint64 channelId)
{
    if (!m_serviceId)
        return;
    ChannelIdSet ids = m_channelIds;
    if (!ids.removeAll(channelId))
        ids.append(channelId);
    const QString id = *m_serviceId;
    replace(m_channelIds, std::move(ids), [&] { m_storage.saveFavorites(id, m_channelIds); });
}

bool Favorites::isMovieFavorite(qint64 movieId) const
{
    return std::any_of(m_movies.cbegin(), m_movies.cend(), [movieId](const Movie &m) { return m.id == movieId; });
}

void Favorites::toggleMovieFavorite(const Movie &movie)
{
    if (!m_serviceId)
        return;
    const QString id = *m_serviceId;
    replace(m_movies, toggled(m_movies, movie), [&] { m_storage.saveMovieFavorites(id, m_movies); });
}

bool Favorites::isSeriesFavorite(qint64 seriesId) const
{
    return std::any_of(m_series.cbegin(), m_series.cend(), [seriesId](const Series &s) { return s.id == seriesId; });
}

void Favorites::toggleSeriesFavorite(const Series &series)
{
    if (!m_serviceId)
        return;
    const QString id = *m_serviceId;
    replace(m_series, toggled(m_series, series), [&] { m_storage.saveSeriesFavorites(id, m_series); });
}
