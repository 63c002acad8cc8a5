#include "series_controller.h"

#include "catalog_loaders.h"
#include "ui/browser/favorites_category.h"
#include "ui/navigation.h"
#include "ui/screen_requests.h"

namespace {

QList<CatalogItem> toItems(const QList<Series> &list)
{
    QList<CatalogItem> items;
    items.reserve(list.size());
    for (const Series &s : list)
        items.append(CatalogItem::fromSeries(s));
    return items;
}

QCoro::Task<QList<CatalogItem>> seriesItems(QPointer<AppState> state, std::optional<QString> categoryId)
{
    if (!state)
        throw ApiNotReady();
    // Favourites come newest first, as the state keeps them.
    if (favorites::isCategory(categoryId))
        co_return toItems(state->favoriteSeries());
    co_return toItems(co_await state->api().series(categoryId.value_or(QString())));
}

QCoro::Task<QList<CatalogItem>> seriesSearch(QPointer<AppState> state, QString search, std::optional<QString> categoryId)
{
    if (!state)
        throw ApiNotReady();
    if (favorites::isCategory(categoryId)) {
        const QString wanted = search.trimmed().toLower();
        QList<Series> kept;
        for (const Series &s : state->favoriteSeries())
            if (s.name.toLower().contains(wanted))
                kept.append(s);
        co_return toItems(kept);
    }
    co_return toItems(co_await state->api().series(categoryId.value_or(QString()), search));
}

} // namespace

SeriesController::SeriesController(QObject *parent) : CatalogScaffoldController(parent) {}

CatalogConfig SeriesController::makeConfig()
{
    QPointer<AppState> state = appState();
    CatalogConfig c;
    c.title = QStringLiteral("Series");
    c.icon = QStringLiteral("❏");
    c.categoriesLoader = [state] { return catalog::seriesCategories(state); };
    c.itemsLoader = [state](std::optional<QString> category, SortMode) { return seriesItems(state, category); };
    c.searchLoader = [state](QString search, std::optional<QString> category, SortMode) {
        return seriesSearch(state, search, category);
    };
    c.onOpen = [](const CatalogItem &item) {
        if (const Series *s = item.series()) {
            Navigation &nav = Navigation::instance();
            nav.openSeries(new SeriesRequest(*s, &nav));
        }
    };
    c.leadingCategories = {{QString(), QStringLiteral("All Series"), false},
                           favorites::category()};
    c.posterGrid = true;
    c.revealStep = 20;
    c.colourKeys = true;
    c.isFavoriteItem = [state](const CatalogItem &item) {
        return state && item.series() && state->isSeriesFavorite(item.series()->id);
    };
    c.toggleFavoriteItem = [state](const CatalogItem &item) {
        if (state && item.series())
            state->toggleSeriesFavorite(*item.series());
    };
    return c;
}
