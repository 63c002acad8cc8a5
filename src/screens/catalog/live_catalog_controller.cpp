#include "live_catalog_controller.h"

#include "catalog_loaders.h"

namespace {

QCoro::Task<QList<CatalogItem>> channelItems(QPointer<AppState> state, std::optional<QString> categoryId, SortMode sort)
{
    if (!state)
        throw ApiNotReady();
    QList<LiveChannel> channels;
    if (categoryId == u"fav") {
        const QList<LiveChannel> all = co_await state->api().liveChannels();
        if (!state)
            throw ApiNotReady();
        for (const LiveChannel &c : all)
            if (state->favoriteChannelIds().contains(c.id))
                channels.append(c);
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

} // namespace

LiveCatalogController::LiveCatalogController(QObject *parent) : CatalogScaffoldController(parent) {}

CatalogConfig LiveCatalogController::makeConfig()
{
    QPointer<AppState> state = appState();
    CatalogConfig c;
    c.title = QStringLiteral("Live TV");
    c.icon = QStringLiteral("◉");
    c.categoriesLoader = [state] { return catalog::liveCategories(state); };
    c.itemsLoader = [state](std::optional<QString> category, SortMode sort) {
        return channelItems(state, category, sort);
    };
    c.onOpen = [this](const CatalogItem &item) {
        if (const LiveChannel *ch = item.channel())
            runOpen(*ch);
    };
    c.sortModes = sortmode::liveModes();
    c.sortName = QStringLiteral("live");
    c.leadingCategories = {{QString(), QStringLiteral("All Channels"), false},
                           {QStringLiteral("fav"), QStringLiteral("★ Favorites"), false}};
    c.posterGrid = false;
    c.colourKeys = false;
    return c;
}

QCoro::Task<void> LiveCatalogController::runOpen(LiveChannel channel)
{
    // Zaps through every channel: the player fetches them itself.
    co_await m_launcher.play(appState(), channel, {});
}
