#include "live_tv_wide_controller.h"

#include "core/lifetime.h"
#include "domain/parental.h"
#include "providers/backend_exception.h"
#include "ui/controls/pin_dialog.h"
#include "ui/navigation.h"

#include <QMetaObject>

#include <algorithm>
#include <exception>

namespace {

const QString kFavoritesId = QStringLiteral("fav");

} // namespace

LiveTvWideController::LiveTvWideController(QObject *parent)
    : QObject(parent), m_preview(new LivePreview(this)), m_launcher(m_preview)
{
    m_preview->setActive(m_active);
}

LiveTvWideController::~LiveTvWideController()
{
    *m_alive = false;
    m_epgTimer.cancel();
    queueRelock();
}

void LiveTvWideController::setAppState(AppState *state)
{
    if (state == m_state || m_started || !state)
        return;
    m_state = state;
    m_started = true;
    m_categoryModel.setAppState(state);
    QPointer<AppState> guard(state);
    m_channelModel.setFavoriteTest([guard](qint64 id) { return guard && guard->isFavorite(id); });
    m_preview->setAppState(state);
    m_lastPreviewSetting = state->homePreview();
    m_lastAdultHidden = adultHidden();
    m_favoritesRevision = state->favoritesRevision();
    connect(state, &AppState::changed, this, &LiveTvWideController::onStateChanged);
    connect(state, &AppState::homePreviewChanged, this, &LiveTvWideController::onPreviewSettingChanged);
    emit appStateChanged();

    // The remembered sort, shared with the narrow live catalogue.
    const SortMode stored = state->storage().loadSort(QStringLiteral("live"));
    if (stored != m_sort && sortmode::liveModes().contains(stored)) {
        m_sort = stored;
        emit sortModeChanged();
    }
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
        queueRelock();
        m_preview->stop();
        return;
    }
    if (m_focused)
        m_preview->schedule(*m_focused);
    emit focusFirstCardRequested();
}

QStringList LiveTvWideController::sortModes() const
{
    QStringList names;
    for (SortMode mode : sortmode::liveModes())
        names << sortmode::name(mode);
    return names;
}

void LiveTvWideController::setCategoryOffset(qreal offset)
{
    if (qFuzzyCompare(offset + 1, m_categoryOffset + 1))
        return;
    m_categoryOffset = offset;
    emit categoryOffsetChanged();
}

const Category *LiveTvWideController::selectedCategory() const
{
    const auto &list = m_categoryModel.categories();
    return m_selected >= 0 && m_selected < list.size() ? &list.at(m_selected) : nullptr;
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
    auto alive = m_alive;
    const int token = ++m_loadToken;
    m_loading = true;
    m_error.clear();
    emit loadingChanged();
    emit errorChanged();
    QList<Category> loaded;
    QList<LiveChannel> all;
    std::exception_ptr failure;
    try {
        if (!m_state)
            throw ApiNotReady();
        loaded = co_await m_state->api().liveCategories();
        if (!*alive || token != m_loadToken)
            co_return;
        if (!m_state)
            throw ApiNotReady();
        all = co_await m_state->api().liveChannels();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive || token != m_loadToken)
        co_return;
    if (failure) {
        m_error = failureText(failure);
        m_loading = false;
        emit errorChanged();
        emit loadingChanged();
        co_return;
    }
    m_all = all;
    QList<Category> categories{{QString(), QStringLiteral("All Channels"), false},
                               {kFavoritesId, QStringLiteral("★ Favorites"), false}};
    categories += loaded;
    m_categoryModel.setCategories(categories);
    m_adultIds = adultCategoryIds(categories);
    m_selected = -1;
    setSelectedRow(0);
    recompute();
    if (!m_channelModel.channels().isEmpty())
        setFocused(m_channelModel.channels().first());
    m_loading = false;
    emit loadingChanged();
    if (m_active && m_focused) {
        m_preview->schedule(*m_focused);
        emit focusFirstCardRequested();
    }
}

// ---- channels of a category

QList<LiveChannel> LiveTvWideController::channelsFor(const Category &category) const
{
    QList<LiveChannel> list;
    if (category.id == kFavoritesId) {
        if (m_state)
            for (const LiveChannel &c : m_all)
                if (m_state->favoriteChannelIds().contains(c.id))
                    list.append(c);
    } else if (!category.id.isEmpty()) {
        for (const LiveChannel &c : m_all)
            if (c.inCategory(category.id))
                list.append(c);
    } else {
        list = m_all;
    }
    return applySort(hideAdultIn(category, list), m_sort);
}

bool LiveTvWideController::adultHidden() const
{
    return m_state && m_state->adultLock() && !m_state->adultUnlocked();
}

QList<LiveChannel> LiveTvWideController::hideAdultIn(const Category &category, const QList<LiveChannel> &channels) const
{
    if (!adultHidden() || isAdultEntry(category.name, category.censored))
        return channels;
    QList<LiveChannel> kept = channels;
    kept.removeIf([this](const LiveChannel &c) { return isAdultChannel(c, m_adultIds); });
    return kept;
}

void LiveTvWideController::recompute()
{
    const Category *category = selectedCategory();
    QList<LiveChannel> shown = category ? channelsFor(*category) : QList<LiveChannel>();
    const QString needle = m_searchText.toLower();
    if (!needle.isEmpty()) {
        QList<LiveChannel> kept;
        for (const LiveChannel &c : std::as_const(shown))
            if (c.name.toLower().contains(needle))
                kept.append(c);
        shown = kept;
    }
    m_channelModel.setChannels(shown);
}

// ---- categories

void LiveTvWideController::setSelectedRow(int row)
{
    m_categoryModel.setSelected(row);
    if (row == m_selected)
        return;
    m_selected = row;
    emit selectedRowChanged();
}

void LiveTvWideController::selectCategory(int row)
{
    const auto &list = m_categoryModel.categories();
    if (row < 0 || row >= list.size())
        return;
    const Category category = list.at(row);
    if (!isAdultEntry(category.name, category.censored))
        queueRelock();
    const Category *current = selectedCategory();
    if (current && current->id == category.id && current->name == category.name)
        return;
    setSelectedRow(row);
    recompute();
}

void LiveTvWideController::openCategory(int row)
{
    const auto &list = m_categoryModel.categories();
    if (!m_state || row < 0 || row >= list.size())
        return;
    runOpenCategory(list.at(row));
}

QCoro::Task<void> LiveTvWideController::runOpenCategory(Category category)
{
    auto alive = m_alive;
    if (m_state->isLocked(category)) {
        QPointer<AppState> state = m_state;
        const bool unlocked = co_await PinDialog::instance().askPin(
            *state, QLatin1Char('"') + category.name + QStringLiteral("\" is locked by parental control."));
        if (!*alive || !unlocked || !m_state)
            co_return;
    }
    // The list may have been reloaded while the PIN was asked.
    const auto &list = m_categoryModel.categories();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).id == category.id && list.at(i).name == category.name) {
            pickCategory(i, true);
            co_return;
        }
    }
}

void LiveTvWideController::pickCategory(int row, bool drill)
{
    selectCategory(row);
    emit focusFirstCardRequested();
    if (drill && m_state && m_state->classicUi()) {
        m_savedCategoryOffset = m_categoryOffset;
        emit savedCategoryOffsetChanged();
        setDrilledIn(true);
    }
}

void LiveTvWideController::openFavorites()
{
    const auto &list = m_categoryModel.categories();
    if (list.isEmpty())
        return;
    int row = 0;
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).id == kFavoritesId) {
            row = i;
            break;
        }
    }
    pickCategory(row, false);
}

void LiveTvWideController::setDrilledIn(bool on)
{
    if (on == m_drilledIn)
        return;
    m_drilledIn = on;
    emit drilledInChanged();
}

void LiveTvWideController::queueRelock()
{
    // Queued, so the state never notifies while the screen handles an event.
    if (m_state)
        QMetaObject::invokeMethod(m_state.data(), &AppState::relockAdult, Qt::QueuedConnection);
}

bool LiveTvWideController::handleBack(bool categoryListHasFocus)
{
    if (!m_state)
        return false;
    if (!m_state->classicUi()) {
        if (categoryListHasFocus || !selectedCategory())
            return false;
        emit focusCategoryRowRequested();
        return true;
    }
    if (!m_drilledIn)
        return false;
    m_preview->stop();
    undrill();
    return true;
}

void LiveTvWideController::undrill()
{
    queueRelock();
    setDrilledIn(false);
    emit undrilled();
}

// ---- search and sort

void LiveTvWideController::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    if (!text.trimmed().isEmpty() && !m_drilledIn && m_state && m_state->classicUi()
        && !m_categoryModel.categories().isEmpty()) {
        m_savedCategoryOffset = m_categoryOffset;
        emit savedCategoryOffsetChanged();
        const auto &list = m_categoryModel.categories();
        int row = 0;
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).id.isEmpty()) {
                row = i;
                break;
            }
        }
        const Category *current = selectedCategory();
        selectCategory(row);
        // selectCategory leaves the list alone when All was already selected.
        if (current == selectedCategory())
            recompute();
        setDrilledIn(true);
        emit editSearchRequested();
        return;
    }
    recompute();
}

void LiveTvWideController::setSort(const QString &name)
{
    const SortMode mode = sortmode::fromName(name);
    if (!sortmode::liveModes().contains(mode) || mode == m_sort)
        return;
    m_sort = mode;
    emit sortModeChanged();
    recompute();
    if (m_state)
        m_state->storage().saveSort(QStringLiteral("live"), mode);
}

// ---- focus, preview and guide

void LiveTvWideController::setFocused(const LiveChannel &channel)
{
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
    m_epgTimer.cancel();
    if (m_epgShownFor != channel.id && !m_epgModel.isEmpty()) {
        m_epgModel.clear();
        m_epgShownFor = -1;
    }
    m_epgTimer.start(this, kEpgDelay, [this, channel] { loadEpg(channel); });
}

QCoro::Task<void> LiveTvWideController::loadEpg(LiveChannel channel)
{
    auto alive = m_alive;
    if (!m_state)
        co_return;
    m_epgOwner = channel.id;
    QList<EpgEntry> entries;
    try {
        entries = co_await m_state->api().shortEpg(channel.id, kEpgLimit);
    } catch (...) {
        entries.clear();
    }
    if (!*alive || m_epgOwner != channel.id)
        co_return;
    m_epgShownFor = channel.id;
    m_epgModel.setEntries(entries);
}

void LiveTvWideController::onPreviewSettingChanged()
{
    if (!m_state)
        return;
    const bool on = m_state->homePreview();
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
    auto alive = m_alive;
    const QList<LiveChannel> zapping = m_channelModel.channels();
    const bool searchCleared = !m_searchText.trimmed().isEmpty();
    if (searchCleared)
        setSearchText(QString());
    const std::optional<LiveChannel> last = co_await m_launcher.play(m_state, channel, zapping);
    if (!*alive)
        co_return;
    if (!last) {
        // The link failed: the preview comes back.
        if (m_active && m_focused)
            schedulePreviewAndEpg(*m_focused);
        co_return;
    }
    if (last->id != channel.id || searchCleared)
        returnTo(*last);
    else if (m_active && m_focused)
        schedulePreviewAndEpg(*m_focused);
}

void LiveTvWideController::returnTo(const LiveChannel &channel)
{
    const int index = m_channelModel.indexOf(channel.id);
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
    const qreal target = (maxExtent + viewport) / count * index - viewport / 3;
    return std::clamp(target, qreal(0), std::max(qreal(0), maxExtent));
}

// ---- favourites and state changes

void LiveTvWideController::toggleFavorite()
{
    if (!m_state || !m_focused)
        return;
    const LiveChannel channel = *m_focused;
    m_state->toggleFavorite(channel.id);
    if (!m_state)
        return;
    const bool now = m_state->isFavorite(channel.id);
    const Category *category = selectedCategory();
    if (category && category->id == kFavoritesId)
        recompute();
    else
        m_channelModel.refreshMarks();
    m_favoritesRevision = m_state->favoritesRevision();
    const QString text = now ? QStringLiteral("★  Added “") + channel.displayName() + QStringLiteral("” to Favorites")
                             : QStringLiteral("Removed “") + channel.displayName() + QStringLiteral("” from Favorites");
    Navigation &nav = Navigation::instance();
    nav.hideMessage();
    nav.showMessage(text, 1300, true);
}

void LiveTvWideController::onStateChanged()
{
    if (!m_state)
        return;
    m_categoryModel.refreshLocks();
    const bool hidden = adultHidden();
    const int revision = m_state->favoritesRevision();
    const Category *category = selectedCategory();
    const bool favoritesChanged = revision != m_favoritesRevision;
    m_favoritesRevision = revision;
    if (hidden != m_lastAdultHidden || (favoritesChanged && category && category->id == kFavoritesId)) {
        m_lastAdultHidden = hidden;
        recompute();
    } else if (favoritesChanged) {
        m_channelModel.refreshMarks();
    }
}
