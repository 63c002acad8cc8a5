/*
 * Fills the Home tab from the active service: a load fetches the live channels, filters them to
 * the favourites, and fills the rail, the recent rail and the hero, whose preview is then
 * scheduled. The continue and recent rails are also refreshed on their own when their stores
 * announce a change. Opening anything runs as a coroutine that may outlast this object, so each
 * takes a lifetime guard before its first wait. The preview, the proxy and the player share the
 * service's connections, which is why leaving the tab or opening a title stops the preview first.
 */
#include "home_feed_controller.h"

#include "core/lifetime.h"
#include "proxy/stream_proxy.h"
#include "state/app_state.h"
#include "ui/browser/content_filter.h"
#include "ui/browser/recent_category.h"
#include "ui/navigation.h"
#include "ui/player_request.h"
#include "ui/watch_items.h"

#include <algorithm>

// The models and the preview are children of this object, so Qt deletes them with it. The launcher
// is given the preview and has to stay declared after it in the class, as members are initialised
// in declaration order.
HomeFeedController::HomeFeedController(QObject *parent)
    : QObject(parent), m_rail(new CatalogItemListModel(this)), m_continue(new ContinueWatchingModel(this)),
      m_recent(new CatalogItemListModel(this)), m_preview(new LivePreview(this)), m_launcher(m_preview)
{
}

HomeFeedController::~HomeFeedController()
{
    // Coroutines still waiting see their guard turn false from here on and stop before using
    // members.
    m_lifetime.end();
}

void HomeFeedController::setAppState(AppState *state)
{
    if (m_state == state)
        return;
    // Only the two stores are disconnected, as those are the only signals of the state this object
    // listens to.
    if (m_state) {
        disconnect(&m_state->watchProgress(), nullptr, this, nullptr);
        disconnect(&m_state->recentChannels(), nullptr, this, nullptr);
    }
    m_state = state;
    m_preview->setAppState(state);
    if (m_state) {
        connect(&m_state->watchProgress(), &WatchProgress::revisionChanged, this, &HomeFeedController::refreshContinue);
        connect(&m_state->recentChannels(), &RecentChannels::revisionChanged, this, &HomeFeedController::refreshRecent);
    }
    refreshContinue();
    emit appStateChanged();
}

void HomeFeedController::refreshContinue()
{
    // Without a state or an active service the rail is emptied rather than left with the titles of
    // the previous one.
    const std::optional<QString> service = m_state ? m_state->activeServiceId() : std::nullopt;
    m_continue->setEntries(service ? m_state->watchProgress().continueWatching(*service) : QList<WatchEntry>{});
}

void HomeFeedController::refreshRecent()
{
    const std::optional<QString> service = m_state ? m_state->activeServiceId() : std::nullopt;
    const QList<qint64> ids = service ? m_state->recentChannels().ids(*service) : QList<qint64>{};
    // What the lock hides stays hidden; newest first.
    const QList<LiveChannel> kept = recent::channels(m_all, ids, m_filter);
    // Kept in the same order as the tiles, so that openRecent() can use a tile's row as an index
    // here.
    m_recentChannels = kept;
    QList<CatalogItem> tiles;
    for (const LiveChannel &c : std::as_const(kept))
        tiles.append(CatalogItem::fromChannel(c));
    const int before = m_recent->rowCount();
    m_recent->show(tiles);
    // Silent only when the rail was empty and stays so; a changed order with the same count is
    // still announced.
    if (before != m_recent->rowCount() || !tiles.isEmpty())
        emit recentChanged();
}

void HomeFeedController::openContinue(int row)
{
    if (const std::optional<WatchEntry> entry = m_continue->at(row))
        runOpenContinue(*entry);
}

// The entry is taken by value because the row it came from may be gone by the time the wait ends.
QCoro::Task<void> HomeFeedController::runOpenContinue(WatchEntry entry)
{
    const auto alive = m_lifetime.guard();
    Navigation &nav = Navigation::instance();
    PlayerRequest *request = nullptr;
    try {
        request = co_await watch_items::requestFor(m_state, entry, &nav);
    } catch (...) {
        const QString text = failureText(std::current_exception());
        if (alive)
            nav.showMessage(text, 6000, true);
        co_return;
    }
    if (!alive) {
        // Nobody is left to hand the request to the player, so it is finished here instead of
        // staying with the navigation object.
        if (request)
            request->finish();
        co_return;
    }
    // The player owns the line while it plays.
    leave();
    nav.openPlayer(request);
}

void HomeFeedController::removeContinue(int row)
{
    const std::optional<WatchEntry> entry = m_continue->at(row);
    if (!entry || !m_state)
        return;
    // The rail isn't touched here: refreshContinue() updates it once the store announces its new
    // revision.
    try {
        m_state->watchProgress().remove(entry->item.serviceId, entry->item.key);
    } catch (...) {
        Navigation::instance().showMessage(failureText(std::current_exception()), 6000, true);
    }
}

void HomeFeedController::openRecent(int row)
{
    if (row >= 0 && row < m_recentChannels.size())
        runOpen(m_recentChannels.at(row));
}

void HomeFeedController::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    m_preview->setActive(active);
    if (active) {
        // No hero exists before the first load has finished; runLoad() schedules the preview
        // itself then.
        if (m_hero)
            m_preview->schedule(*m_hero);
        emit focusPlayRequested();
    } else {
        leave();
    }
    emit activeChanged();
}

// Leaving the tab frees the stream for the next screen: a service that allows
// one connection would otherwise refuse it.
void HomeFeedController::leave()
{
    m_preview->stop();
    StreamProxy::instance().dropConnections();
}

QString HomeFeedController::heroName() const
{
    return m_hero ? m_hero->displayName() : QStringLiteral("Pelicore");
}

QString HomeFeedController::heroLogo() const
{
    return m_hero ? m_hero->logoUrl.value_or(QString()) : QString();
}

void HomeFeedController::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void HomeFeedController::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

void HomeFeedController::setHero(const std::optional<LiveChannel> &hero)
{
    if (!m_hero && !hero)
        return;
    // Compared by id alone, so focus coming back to the same tile emits nothing.
    if (m_hero && hero && m_hero->id == hero->id)
        return;
    m_hero = hero;
    emit heroChanged();
}

void HomeFeedController::load()
{
    runLoad();
}

QCoro::Task<void> HomeFeedController::runLoad()
{
    const auto alive = m_lifetime.guard();
    // Each load takes a new number and checks it after every wait. If load 1 is waiting when load
    // 2 starts, it resumes with 1 against 2 and leaves without touching the results, the error or
    // the loading flag, which now belong to load 2.
    const quint64 generation = ++m_loadGeneration;
    setLoading(true);
    setError(QString());
    QList<LiveChannel> kept;
    try {
        if (!m_state)
            throw ApiNotReady();
        // A separate weak pointer, because m_state can be set to another state during the wait
        // while this load goes on with the one it began with.
        QPointer<AppState> state = m_state;
        const QList<LiveChannel> all = co_await state->api().liveChannels();
        if (!alive || generation != m_loadGeneration)
            co_return;
        if (!state)
            throw ApiNotReady();
        const QList<qint64> favoriteIds = state->favorites().favoriteChannelIds();
        // The adult categories are asked for only when the lock hides them.
        const bool hidden = ContentFilter::adultHiddenIn(state);
        QList<Category> categories;
        if (hidden) {
            categories = co_await state->api().liveCategories();
            if (!alive || generation != m_loadGeneration)
                co_return;
        }
        // Filter and channel list are stored together, after the last wait, so refreshRecent()
        // never pairs a new list with an old filter.
        m_filter = ContentFilter(hidden, categories);
        m_all = all;
        kept = m_filter.favoriteChannels(all, favoriteIds);
    } catch (...) {
        const QString text = failureText(std::current_exception());
        if (!alive || generation != m_loadGeneration)
            co_return;
        setError(text);
        setLoading(false);
        co_return;
    }
    m_channels = kept;
    QList<CatalogItem> tiles;
    bool anyLogo = false;
    // The rail is cut but m_channels isn't: with 55 favourites the rail has 40 tiles, while
    // count() gives 55 and the player gets all 55 to zap through.
    for (const LiveChannel &c : kept.mid(0, kRailLimit)) {
        tiles.append(CatalogItem::fromChannel(c));
        anyLogo = anyLogo || (c.logoUrl && !c.logoUrl->isEmpty());
    }
    m_logoTiles = anyLogo;
    m_rail->show(tiles);
    refreshContinue();
    // Needs the m_all and m_filter set above, so it has to come after them.
    refreshRecent();
    emit channelsChanged();
    // Each finished load returns the hero to the first favourite, or clears it when there are
    // none.
    setHero(kept.isEmpty() ? std::nullopt : std::optional<LiveChannel>(kept.first()));
    setLoading(false);
    if (m_hero)
        m_preview->schedule(*m_hero);
}

void HomeFeedController::onChannelFocused(int row)
{
    const CatalogItem *item = m_rail->at(row);
    // A row out of range or a tile that isn't a channel leaves the hero as it is.
    const LiveChannel *channel = item ? item->channel() : nullptr;
    if (!channel)
        return;
    setHero(*channel);
    m_preview->schedule(*channel);
}

void HomeFeedController::openChannel(int row)
{
    const CatalogItem *item = m_rail->at(row);
    if (const LiveChannel *channel = item ? item->channel() : nullptr)
        runOpen(*channel);
}

void HomeFeedController::openHero()
{
    if (m_hero)
        runOpen(*m_hero);
}

QCoro::Task<void> HomeFeedController::runOpen(LiveChannel channel)
{
    const auto alive = m_lifetime.guard();
    // Resumes when the launcher is done. An empty result, a tab no longer active or a missing hero
    // means no preview is started again.
    const std::optional<LiveChannel> last = co_await m_launcher.play(m_state, channel, m_channels);
    // Once the player has closed, the hero previews again.
    if (alive && last && m_active && m_hero)
        m_preview->schedule(*m_hero);
}
