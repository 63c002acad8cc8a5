/*
 * Drives a live TV screen from one full channel list, fetched together with the categories and
 * kept in m_all. A change of category, sort or search runs that list through inCategory and
 * shownChannels again and puts the result in the channel model. The focused channel is kept apart
 * from the list as a copy, and moving it schedules the preview and, after a delay, the guide.
 * Coroutines check a lifetime guard after each wait, and loads also check a token or owner id, so
 * that a late answer is dropped. Nothing loads until setAppState has supplied a state.
 */
#include "live_tv_wide_controller.h"

#include <QCoreApplication>

#include "net/json_decode.h"
#include "providers/backend_exception.h"
#include "ui/browser/favorites_category.h"
#include "ui/browser/recent_category.h"
#include "ui/navigation.h"

#include <QMetaObject>

#include <algorithm>
#include <exception>

LiveTvWideController::LiveTvWideController(QObject *parent)
    : QObject(parent), m_preview(new LivePreview(this)), m_launcher(m_preview)
{
    // m_active starts out true and setActive ignores an unchanged value, so the preview has to
    // learn the initial state here.
    m_preview->setActive(m_active);
    // The remembered sort is shared with the narrow live catalogue.
    m_browser.configure({{{QString(), QCoreApplication::translate("Catalog", "All Channels"), false}, favorites::category(),
                          recent::category()},
                         sortmode::liveModes(),
                         QStringLiteral("live")});
    auto *b = &m_browser;
    // The matching properties read straight from m_browser, so these relays are what tells QML
    // that a value has changed.
    connect(b, &CategoryBrowser::selectedRowChanged, this, &LiveTvWideController::selectedRowChanged);
    connect(b, &CategoryBrowser::drilledInChanged, this, &LiveTvWideController::drilledInChanged);
    connect(b, &CategoryBrowser::categoryOffsetChanged, this, &LiveTvWideController::categoryOffsetChanged);
    connect(b, &CategoryBrowser::savedCategoryOffsetChanged, this, &LiveTvWideController::savedCategoryOffsetChanged);
    connect(b, &CategoryBrowser::searchTextChanged, this, &LiveTvWideController::searchTextChanged);
    connect(b, &CategoryBrowser::sortModeChanged, this, &LiveTvWideController::sortModeChanged);
    connect(b, &CategoryBrowser::undrilled, this, &LiveTvWideController::undrilled);
    connect(b, &CategoryBrowser::stateChanged, this, &LiveTvWideController::onStateChanged);
    // openCategory only asks the browser to open a row; the selection itself is made when this
    // signal arrives.
    connect(b, &CategoryBrowser::opened, this, &LiveTvWideController::pickCategory);
}

LiveTvWideController::~LiveTvWideController()
{
    // Coroutines still waiting at this point resume after the members are gone. Ending the
    // lifetime makes their guard false, so they return before touching the controller.
    m_lifetime.end();
    m_epgTimer.cancel();
}

void LiveTvWideController::setAppState(AppState *state)
{
    // The first non-null state is kept for good: m_started stays set even if that object is later
    // destroyed and m_state turns null.
    if (state == m_state || m_started || !state)
        return;
    m_state = state;
    m_started = true;
    m_channelModel.setFavoriteTest([this](qint64 id) { return m_browser.isFavoriteChannel(id); });
    m_preview->setAppState(state);
    m_lastPreviewSetting = state->settings().homePreview();
    connect(&state->settings(), &Settings::homePreviewChanged, this, &LiveTvWideController::onPreviewSettingChanged);
    // Back from the player, the channels watched last are in their new order.
    connect(&state->recentChannels(), &RecentChannels::revisionChanged, this, [this] {
        const Category *category = selectedCategory();
        if (category && category->id == recent::categoryId())
            recompute();
    });
    emit appStateChanged();

    // The browser starts before the load because recompute takes its filter, favourites and sort
    // from it.
    m_browser.start(state);
    load();
}

void LiveTvWideController::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_preview->setActive(active);
    emit activeChanged();
    if (!active) {
        m_browser.relock();
        m_preview->stop();
        return;
    }
    // Leaving stopped the preview but kept m_focused, so the same channel can be scheduled again
    // on return.
    if (m_focused)
        m_preview->schedule(*m_focused);
    emit focusFirstCardRequested();
}

// ---- loading

void LiveTvWideController::load()
{
    if (!m_state)
        return;
    runLoad();
}

QCoro::Task<void> LiveTvWideController::runLoad()
{
    const auto alive = m_lifetime.guard();
    // With two overlapping loads the first holds token 1 and the second 2. When the first resumes
    // it sees 1 != 2 and leaves without clearing m_loading, which by then belongs to the second.
    const int token = ++m_loadToken;
    m_loading = true;
    m_error.clear();
    emit loadingChanged();
    emit errorChanged();
    QList<Category> loaded;
    QList<LiveChannel> all;
    // The exception is stored rather than handled in the catch block, so that a failure passes the
    // same staleness check as a success before any member changes.
    std::exception_ptr failure;
    try {
        if (!m_state)
            throw ApiNotReady();
        loaded = co_await m_state->api().liveCategories();
        if (!alive || token != m_loadToken)
            co_return;
        // m_state is a QPointer and can turn null during the wait above, so it is tested again
        // before its next use.
        if (!m_state)
            throw ApiNotReady();
        all = co_await m_state->api().liveChannels();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || token != m_loadToken)
        co_return;
    // A failed reload only sets the error: the channels and categories of an earlier load stay as
    // they were.
    if (failure) {
        m_error = failureText(failure);
        m_loading = false;
        emit errorChanged();
        emit loadingChanged();
        co_return;
    }
    m_all = all;
    m_browser.setCategories(loaded);
    // The row is set before recompute, which reads the selected category, and recompute runs
    // without deferring because the next line already reads the model.
    m_browser.setSelectedRow(0);
    recompute();
    if (!m_channelModel.channels().isEmpty())
        setFocused(m_channelModel.channels().first());
    m_loading = false;
    emit loadingChanged();
    // setFocused starts no preview by itself. If the screen is inactive now, setActive schedules
    // it later.
    if (m_active && m_focused) {
        m_preview->schedule(*m_focused);
        emit focusFirstCardRequested();
    }
}

// ---- channels of a category

namespace {

// Lists from this size on are filtered on a worker while the user types or
// sorts: a search over 100,000 names takes longer than a frame.
constexpr qsizetype kFilterOnWorkerFrom = 20'000;

// What a category shows after the adult filter, the sort and the search:
// pure, so it can run on a worker.
struct ShownInputs
{
    // Held by value so that a worker reads its own snapshot and never the controller's members.
    // Qt's implicit sharing keeps the copy of a large list cheap.
    QList<LiveChannel> all;
    Category category;
    ContentFilter filter;
    QList<qint64> favoriteIds;
    QList<qint64> recentIds;
    SortMode sort = SortMode::defaultOrder;
    // Has to be in lower case already, since shownChannels lowers only the channel names.
    QString needle;
};

QList<LiveChannel> inCategory(const ShownInputs &in)
{
    if (in.category.id == favorites::categoryId())
        return applySort(in.filter.favoriteChannels(in.all, in.favoriteIds), in.sort);
    // The order given by recent::channels is kept: the chosen sort is not applied to this
    // category.
    if (in.category.id == recent::categoryId())
        return recent::channels(in.all, in.recentIds, in.filter);
    QList<LiveChannel> list;
    // An empty category id stands for the whole list, which still goes through the content filter
    // and the sort below.
    if (!in.category.id.isEmpty()) {
        for (const LiveChannel &c : in.all)
            if (c.inCategory(in.category.id))
                list.append(c);
    } else {
        list = in.all;
    }
    return applySort(in.filter.channelsIn(in.category, list), in.sort);
}

QList<LiveChannel> shownChannels(const ShownInputs &in)
{
    QList<LiveChannel> shown = inCategory(in);
    // The search narrows what the category already holds. With the needle "news", "City News" is
    // kept because its lowered name contains it.
    if (in.needle.isEmpty())
        return shown;
    QList<LiveChannel> kept;
    for (const LiveChannel &c : std::as_const(shown))
        if (c.name.toLower().contains(in.needle))
            kept.append(c);
    return kept;
}

} // namespace

QList<LiveChannel> LiveTvWideController::channelsFor(const Category &category) const
{
    // The last member, the needle, is left empty, so a search in progress does not narrow this
    // result.
    return inCategory({m_all, category, m_browser.filter(), m_browser.favoriteChannelIds(), recentIds(), m_browser.sort(), {}});
}

void LiveTvWideController::recompute(bool mayDefer, bool follow)
{
    // Raised on the direct path too, so that a worker's answer still under way cannot overwrite a
    // newer list.
    const int token = ++m_shownToken;
    const Category *category = selectedCategory();
    if (!category) {
        m_channelModel.setChannels({});
        if (follow)
            followShown();
        return;
    }
    ShownInputs in{m_all,           *category,          m_browser.filter(), m_browser.favoriteChannelIds(),
                   recentIds(),     m_browser.sort(),  m_browser.searchLower()};
    // With mayDefer, 19,999 channels are filtered right here and 20,000 go to the worker. Callers
    // that read the model straight afterwards must leave mayDefer false.
    if (!mayDefer || m_all.size() < kFilterOnWorkerFrom) {
        m_channelModel.setChannels(shownChannels(in));
        if (follow)
            followShown();
        return;
    }
    recomputeOffUi(token, follow, [in = std::move(in)] { return shownChannels(in); });
}

QCoro::Task<void> LiveTvWideController::recomputeOffUi(int token, bool follow,
                                                       std::function<QList<LiveChannel>()> work)
{
    const auto alive = m_lifetime.guard();
    QList<LiveChannel> shown = co_await jsondecode::runOnWorker<QList<LiveChannel>>(std::move(work));
    // A newer request (another keystroke, a category) replaced this one.
    if (!alive || token != m_shownToken)
        co_return;
    m_channelModel.setChannels(shown);
    if (follow)
        followShown();
}

void LiveTvWideController::followShown()
{
    // A focused channel that survives the search keeps its panel, guide and running stream.
    if (m_focused && m_channelModel.indexOf(m_focused->id) >= 0)
        return;
    const auto &shown = m_channelModel.channels();
    if (shown.isEmpty()) {
        if (!m_focused)
            return;
        // Nothing shown: no panel, no guide and no stream left open.
        m_focused.reset();
        m_epgTimer.cancel();
        // Besides clearing the guide, this makes a loadEpg still waiting for its answer discard
        // it, as the owner no longer matches.
        m_epgOwner = -1;
        m_epgShownFor = -1;
        m_epgModel.clear();
        m_preview->stop();
        emit focusedChannelChanged();
        return;
    }
    // Copied, because `shown` refers to the model's own list, which could be replaced while
    // setFocused emits its signal.
    const LiveChannel first = shown.first();
    // The hidden channel's stream ends now; the first result's starts after the rest.
    m_preview->stop();
    setFocused(first);
    if (m_active)
        schedulePreviewAndEpg(first);
}

// ---- categories

void LiveTvWideController::selectCategory(int row)
{
    const auto &list = m_browser.categories();
    if (row < 0 || row >= list.size())
        return;
    // Comes before the check for an unchanged row, so relocking is considered even when the row is
    // already selected.
    m_browser.relockUnlessAdult(list.at(row));
    if (m_browser.isSelected(row))
        return;
    m_browser.setSelectedRow(row);
    // Not deferred: setSearchText calls followShown right after this and needs the new list in the
    // model.
    recompute();
}

void LiveTvWideController::openCategory(int row)
{
    m_browser.open(row, true);
}

void LiveTvWideController::pickCategory(int row, bool drill)
{
    selectCategory(row);
    emit focusFirstCardRequested();
    if (drill)
        m_browser.drillIn();
}

void LiveTvWideController::openFavorites()
{
    if (m_browser.categories().isEmpty())
        return;
    // A negative favoritesRow falls back to row 0.
    pickCategory(std::max(0, m_browser.favoritesRow()), false);
}

bool LiveTvWideController::handleBack(bool categoryListHasFocus)
{
    switch (m_browser.back(categoryListHasFocus)) {
    case CategoryBrowser::Back::NotUsed:
        return false;
    case CategoryBrowser::Back::FocusCategories:
        emit focusCategoryRowRequested();
        return true;
    case CategoryBrowser::Back::Undrill:
        m_preview->stop();
        undrill();
        return true;
    }
    return false;
}

void LiveTvWideController::undrill()
{
    m_browser.undrill();
}

// ---- search and sort

void LiveTvWideController::setSearchText(const QString &text)
{
    if (!m_browser.setSearchText(text))
        return;
    if (const std::optional<int> row = m_browser.searchDrillRow()) {
        m_browser.keepOffset();
        // The browser already holds the new text, so a change of category filters by it. That
        // recompute does not follow the list, hence the separate followShown below.
        const Category *current = selectedCategory();
        selectCategory(*row);
        // selectCategory leaves the list alone when All was already selected.
        if (current == selectedCategory())
            recompute(true, true);
        else
            followShown();
        m_browser.setDrilledIn(true);
        emit editSearchRequested();
        return;
    }
    recompute(true, true);
}

void LiveTvWideController::setSort(const QString &name)
{
    // A new order hides no channel, so the info panel need not follow.
    if (m_browser.setSort(name))
        recompute(true);
}

// ---- focus, preview and guide

void LiveTvWideController::setFocused(const LiveChannel &channel)
{
    // The same id and name count as no change and send no signal. Scheduling the preview and guide
    // is left to the callers.
    if (m_focused && m_focused->id == channel.id && m_focused->name == channel.name)
        return;
    m_focused = channel;
    emit focusedChannelChanged();
}

void LiveTvWideController::onChannelFocused(int index)
{
    const auto &shown = m_channelModel.channels();
    if (index < 0 || index >= shown.size())
        return;
    const LiveChannel channel = shown.at(index);
    setFocused(channel);
    schedulePreviewAndEpg(channel);
}

void LiveTvWideController::schedulePreviewAndEpg(const LiveChannel &channel)
{
    m_preview->schedule(channel);
    scheduleEpg(channel);
}

void LiveTvWideController::scheduleEpg(const LiveChannel &channel)
{
    // Each move of the focus restarts the wait. With moves at 0, 200 and 400 ms and a delay of 450
    // ms, one request goes out, at about 850 ms.
    m_epgTimer.cancel();
    // Only another channel's guide is cleared; the same channel's entries stay visible until the
    // new answer replaces them.
    if (m_epgShownFor != channel.id && !m_epgModel.isEmpty()) {
        m_epgModel.clear();
        m_epgShownFor = -1;
    }
    m_epgTimer.start(this, kEpgDelay, [this, channel] { loadEpg(channel); });
}

// Takes the channel by value, since the coroutine's own copy must last through the wait.
QCoro::Task<void> LiveTvWideController::loadEpg(LiveChannel channel)
{
    const auto alive = m_lifetime.guard();
    if (!m_state)
        co_return;
    // Marks the newest request. An answer is dropped if another channel has taken the ownership by
    // the time it arrives.
    m_epgOwner = channel.id;
    QList<EpgEntry> entries;
    bool failed = false;
    try {
        entries = co_await m_state->api().shortEpg(channel.id, kEpgLimit);
    } catch (...) {
        entries.clear();
        failed = true;
    }
    if (!alive || m_epgOwner != channel.id)
        co_return;
    m_epgShownFor = channel.id;
    m_epgModel.setEntries(entries);
    // An empty guide is no guide; a failed one says so instead of staying blank.
    m_epgModel.setFailure(failed ? QStringLiteral("Couldn't load the guide.") : QString());
}

void LiveTvWideController::onPreviewSettingChanged()
{
    if (!m_state)
        return;
    const bool on = m_state->settings().homePreview();
    // Acts only on a real flip of the setting, so a repeated signal does not restart the preview.
    if (on == m_lastPreviewSetting)
        return;
    m_lastPreviewSetting = on;
    // Turning it off is the preview's own to answer.
    if (on && m_focused)
        m_preview->schedule(*m_focused);
}

// ---- opening a channel

void LiveTvWideController::openChannel(int index)
{
    const auto &shown = m_channelModel.channels();
    if (!m_state || index < 0 || index >= shown.size())
        return;
    runOpenChannel(shown.at(index));
}

QCoro::Task<void> LiveTvWideController::runOpenChannel(LiveChannel channel)
{
    const auto alive = m_lifetime.guard();
    // Taken before the search is cleared, so that zapping in the player runs through the list the
    // user opened the channel from.
    const QList<LiveChannel> zapping = m_channelModel.channels();
    const bool searchCleared = !m_browser.trimmedSearch().isEmpty();
    if (searchCleared)
        setSearchText(QString());
    const std::optional<LiveChannel> last = co_await m_launcher.play(m_state, channel, zapping);
    if (!alive)
        co_return;
    if (!last) {
        // The link failed: the preview comes back.
        if (m_active && m_focused)
            schedulePreviewAndEpg(*m_focused);
        co_return;
    }
    // Opening channel 12 and zapping to 15 makes the two ids differ, so the focus has to move.
    // Clearing a search changes the list as well. Otherwise the card is still in place and only
    // the preview and guide restart.
    if (last->id != channel.id || searchCleared)
        returnTo(*last);
    else if (m_active && m_focused)
        schedulePreviewAndEpg(*m_focused);
}

void LiveTvWideController::returnTo(const LiveChannel &channel)
{
    const int index = m_channelModel.indexOf(channel.id);
    // The model's own record is preferred; a channel outside the shown list still fills the info
    // panel.
    setFocused(index >= 0 ? m_channelModel.channels().at(index) : channel);
    if (m_returnId != channel.id) {
        m_returnId = channel.id;
        emit returnIdChanged();
    }
    if (index < 0) {
        if (m_active)
            schedulePreviewAndEpg(*m_focused);
        return;
    }
    // No preview is scheduled here: onChannelFocused does it once the view focuses the card, or
    // returnFocusFailed if the view cannot.
    emit returnToRequested(index);
}

void LiveTvWideController::returnFocusFailed()
{
    if (m_active && m_focused)
        schedulePreviewAndEpg(*m_focused);
}

qreal LiveTvWideController::returnScroll(qreal maxExtent, qreal viewport, int count, int index)
{
    if (count <= 0)
        return 0;
    // maxExtent + viewport is the whole content length. With 900, 300, 12 channels and index 6, a
    // channel takes 100, so the target is 600 - 100 = 500. Index 0 gives -100, clamped to 0, and
    // index 11 gives 1000, clamped to 900.
    const qreal target = (maxExtent + viewport) / count * index - viewport / 3;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    return std::clamp(target, qreal(0), std::max(qreal(0), maxExtent));
}

// ---- favourites and state changes

void LiveTvWideController::toggleFavorite()
{
    if (!m_state || !m_focused)
        return;
    // Copied so that the message names the toggled channel even if m_focused changes meanwhile.
    const LiveChannel channel = *m_focused;
    const bool now = m_browser.toggleFavoriteChannel(channel.id);
    if (!m_state)
        return;
    // Inside Favorites the toggle changes which rows exist; elsewhere it changes only a mark.
    if (m_browser.favoritesSelected())
        recompute();
    else
        m_channelModel.refreshMarks();
    const QString text = (now ? QCoreApplication::translate("LiveTvWide", "★  Added “%1” to Favorites")
                              : QCoreApplication::translate("LiveTvWide", "Removed “%1” from Favorites"))
                             .arg(channel.displayName());
    Navigation &nav = Navigation::instance();
    nav.hideMessage();
    nav.showMessage(text, 1300, true);
}

QList<qint64> LiveTvWideController::recentIds() const
{
    // Without a state or an active service the result is empty.
    const std::optional<QString> service = m_state ? m_state->activeServiceId() : std::nullopt;
    return service ? m_state->recentChannels().ids(*service) : QList<qint64>{};
}

void LiveTvWideController::onStateChanged(bool adultHiddenChanged, bool favoritesChanged)
{
    // A change to the adult filter can add or remove channels in the list, so it is rebuilt;
    // favourites alter the rows only while Favorites is selected.
    if (adultHiddenChanged || (favoritesChanged && m_browser.favoritesSelected()))
        recompute();
    else if (favoritesChanged)
        m_channelModel.refreshMarks();
}
