/*
 * Turns the service's live channels into catalogue items and supplies the configuration the shared
 * scaffold browses with. makeConfig() puts the application state into a ChannelSource, whose
 * items() runs channelItems() to fetch a category, the favourites or the recent channels as one
 * whole list. Opening an item goes through onOpen to runOpen(), which hands its channel to the
 * launcher. The state is held through QPointer, so its destruction shows up as null and not as a
 * dangling pointer.
 */
#include "live_catalog_controller.h"

#include <QCoreApplication>

#include "catalog_loaders.h"
#include "ui/browser/content_filter.h"
#include "ui/browser/favorites_category.h"
#include "ui/browser/recent_category.h"

namespace {

QCoro::Task<QList<CatalogItem>> channelItems(QPointer<AppState> state, std::optional<QString> categoryId, SortMode sort)
{
    if (!state)
        throw ApiNotReady();
    QList<LiveChannel> channels;
    if (favorites::isCategory(categoryId)) {
        // The favourites come as ids, so the full list is fetched and filtered by them. The state
        // is tested again after the wait because it may be destroyed while this coroutine is
        // suspended.
        const QList<LiveChannel> all = co_await state->api().liveChannels();
        if (!state)
            throw ApiNotReady();
        // The scaffold hides what the adult lock hides.
        channels = ContentFilter().favoriteChannels(all, state->favorites().favoriteChannelIds());
    } else if (recent::isCategory(categoryId)) {
        const QList<LiveChannel> all = co_await state->api().liveChannels();
        if (!state)
            throw ApiNotReady();
        // Without an active service there are no ids to look up, so an empty list is passed.
        const std::optional<QString> service = state->activeServiceId();
        channels = recent::channels(all, service ? state->recentChannels().ids(*service) : QList<qint64>{}, ContentFilter());
        // Newest first, whatever the sort.
        QList<CatalogItem> items;
        for (const LiveChannel &c : std::as_const(channels))
            items.append(CatalogItem::fromChannel(c));
        co_return items;
    } else {
        channels = co_await state->api().liveChannels(categoryId.value_or(QString()));
    }
    channels = applySort(channels, sort);
    QList<CatalogItem> items;
    items.reserve(channels.size());
    for (const LiveChannel &c : std::as_const(channels))
        items.append(CatalogItem::fromChannel(c));
    co_return items;
}

// The channels of a category as one whole list, searched here.
class ChannelSource : public WholeListSource
{
public:
    explicit ChannelSource(QPointer<AppState> state) : m_state(std::move(state)) {}
    QCoro::Task<QList<Category>> categories() override { return catalog::liveCategories(m_state); }
    QCoro::Task<QList<CatalogItem>> items(std::optional<QString> categoryId, SortMode sort) override
    {
        return channelItems(m_state, std::move(categoryId), sort);
    }

private:
    QPointer<AppState> m_state;
};

} // namespace

LiveCatalogController::LiveCatalogController(QObject *parent) : CatalogScaffoldController(parent) {}

CatalogConfig LiveCatalogController::makeConfig()
{
    QPointer<AppState> state = appState();
    CatalogConfig c;
    c.title = QCoreApplication::translate("Catalog", "Live TV");
    c.icon = QStringLiteral("◉");
    c.source = std::make_shared<ChannelSource>(state);
    // Captures this, so it must not be called once the controller is gone. An item that holds no
    // channel is ignored.
    c.onOpen = [this](const CatalogItem &item) {
        if (const LiveChannel *ch = item.channel())
            runOpen(*ch);
    };
    c.sortModes = sortmode::liveModes();
    c.sortName = QStringLiteral("live");
    c.leadingCategories = {{QString(), QCoreApplication::translate("Catalog", "All Channels"), false},
                           favorites::category(), recent::category()};
    c.posterGrid = false;
    c.colourKeys = false;
    return c;
}

// Takes the channel by value so that the coroutine frame owns a copy while play() is awaited.
QCoro::Task<void> LiveCatalogController::runOpen(LiveChannel channel)
{
    // Zaps through every channel: the player fetches them itself.
    co_await m_launcher.play(appState(), channel, {});
}
