/*
 * Supplies the series catalogue: whole lists from the service or from the favourites in the state,
 * and the step into the detail screen. SeriesSource hands plain listing to seriesItems() and typed
 * text to seriesSearch(), and both turn the results into catalogue items through toItems(). The
 * sort mode is ignored in both paths, so items keep the order in which they arrive. makeConfig()
 * ties this source to the favourite actions and leaves downloadItem unset, so the scaffold reports
 * no download control.
 */
#include "series_controller.h"

#include <QCoreApplication>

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
        co_return toItems(state->favorites().favoriteSeries());
    // No category and an empty id lead to the same request, because value_or() turns the first
    // into the second.
    co_return toItems(co_await state->api().series(categoryId.value_or(QString())));
}

QCoro::Task<QList<CatalogItem>> seriesSearch(QPointer<AppState> state, QString search, std::optional<QString> categoryId)
{
    if (!state)
        throw ApiNotReady();
    if (favorites::isCategory(categoryId)) {
        // The favourites are matched here against the trimmed text as one phrase, not word by
        // word: "the kni" finds "The Knight", but "knight the" does not. Blank text keeps them
        // all, since every name contains the empty string.
        const QString wanted = search.trimmed().toLower();
        QList<Series> kept;
        for (const Series &s : state->favorites().favoriteSeries())
            if (s.name.toLower().contains(wanted))
                kept.append(s);
        co_return toItems(kept);
    }
    co_return toItems(co_await state->api().series(categoryId.value_or(QString()), search));
}

// Whole lists, searched by the service (the favourites here).
class SeriesSource : public WholeListSource
{
public:
    explicit SeriesSource(QPointer<AppState> state) : m_state(std::move(state)) {}
    QCoro::Task<QList<Category>> categories() override { return catalog::seriesCategories(m_state); }
    QCoro::Task<QList<CatalogItem>> items(std::optional<QString> categoryId, SortMode) override
    {
        return seriesItems(m_state, std::move(categoryId));
    }
    bool searchesService() const override { return true; }
    QCoro::Task<QList<CatalogItem>> search(QString text, std::optional<QString> categoryId, SortMode) override
    {
        return seriesSearch(m_state, std::move(text), std::move(categoryId));
    }

private:
    QPointer<AppState> m_state;
};

} // namespace

SeriesController::SeriesController(QObject *parent) : CatalogScaffoldController(parent) {}

CatalogConfig SeriesController::makeConfig()
{
    QPointer<AppState> state = appState();
    CatalogConfig c;
    c.title = QCoreApplication::translate("Catalog", "Series");
    c.icon = QStringLiteral("❏");
    c.source = std::make_shared<SeriesSource>(state);
    // Needs nothing from the controller and never suspends, so it takes no lifetime guard. The
    // request gets the navigation object as its parent.
    c.onOpen = [](const CatalogItem &item) {
        if (const Series *s = item.series()) {
            Navigation &nav = Navigation::instance();
            nav.openSeries(new SeriesRequest(*s, &nav));
        }
    };
    c.leadingCategories = {{QString(), QCoreApplication::translate("Catalog", "All Series"), false},
                           favorites::category()};
    c.posterGrid = true;
    c.revealStep = 20;
    c.colourKeys = true;
    // Both favourite lambdas test the state first, because it may be destroyed while the
    // configuration is still in use.
    c.isFavoriteItem = [state](const CatalogItem &item) {
        return state && item.series() && state->favorites().isSeriesFavorite(item.series()->id);
    };
    c.toggleFavoriteItem = [state](const CatalogItem &item) {
        if (state && item.series())
            state->favorites().toggleSeriesFavorite(*item.series());
    };
    return c;
}
