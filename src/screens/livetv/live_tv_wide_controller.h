#pragma once

#include "channel_list_model.h"
#include "epg_entry_list_model.h"
#include "core/clock_timer.h"
#include "core/lifetime.h"
#include "domain/sort.h"
#include "state/app_state.h"
#include "ui/browser/category_browser.h"
#include "ui/channel_launcher.h"
#include "ui/video/live_preview.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

// The live TV browser of wide windows: categories (a CategoryBrowser), the
// selected category's channels (one whole list loaded once and filtered here), the focused
// channel's info and short guide, its live preview once focus rests on it,
// and opening a channel into the player with the shown list for zapping.
class LiveTvWideController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(CategoryListModel *categories READ categories CONSTANT)
    Q_PROPERTY(ChannelListModel *channels READ channels CONSTANT)
    Q_PROPERTY(EpgEntryListModel *epg READ epg CONSTANT)
    Q_PROPERTY(LivePreview *preview READ preview CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)
    Q_PROPERTY(bool drilledIn READ drilledIn NOTIFY drilledInChanged)
    // Written by the view while the category list scrolls; kept on drilling in.
    Q_PROPERTY(qreal categoryOffset READ categoryOffset WRITE setCategoryOffset NOTIFY categoryOffsetChanged)
    Q_PROPERTY(qreal savedCategoryOffset READ savedCategoryOffset NOTIFY savedCategoryOffsetChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString sortMode READ sortMode NOTIFY sortModeChanged)
    Q_PROPERTY(QStringList sortModes READ sortModes CONSTANT)
    // The focused channel, shown in the info panel.
    Q_PROPERTY(bool hasFocusedChannel READ hasFocusedChannel NOTIFY focusedChannelChanged)
    Q_PROPERTY(qint64 focusedChannelId READ focusedChannelId NOTIFY focusedChannelChanged)
    Q_PROPERTY(QString focusedName READ focusedName NOTIFY focusedChannelChanged)
    Q_PROPERTY(qint64 focusedNumber READ focusedNumber NOTIFY focusedChannelChanged)
    // The channel whose card takes the focus back after playback, or -1.
    Q_PROPERTY(qint64 returnId READ returnId NOTIFY returnIdChanged)

public:
    static constexpr std::chrono::milliseconds kEpgDelay{450};
    static constexpr int kEpgLimit = 6;

    explicit LiveTvWideController(QObject *parent = nullptr);
    ~LiveTvWideController() override;

    AppState *appState() const { return m_state; }
    // Starts the screen: restores the sort and loads.
    void setAppState(AppState *state);
    bool active() const { return m_active; }
    void setActive(bool active);
    CategoryListModel *categories() { return m_browser.model(); }
    ChannelListModel *channels() { return &m_channelModel; }
    EpgEntryListModel *epg() { return &m_epgModel; }
    LivePreview *preview() { return m_preview; }

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    int selectedRow() const { return m_browser.selectedRow(); }
    bool drilledIn() const { return m_browser.drilledIn(); }
    qreal categoryOffset() const { return m_browser.categoryOffset(); }
    void setCategoryOffset(qreal offset) { m_browser.setCategoryOffset(offset); }
    qreal savedCategoryOffset() const { return m_browser.savedCategoryOffset(); }
    QString searchText() const { return m_browser.searchText(); }
    void setSearchText(const QString &text);
    QString sortMode() const { return m_browser.sortMode(); }
    QStringList sortModes() const { return m_browser.sortModes(); }
    bool hasFocusedChannel() const { return m_focused.has_value(); }
    qint64 focusedChannelId() const { return m_focused ? m_focused->id : -1; }
    QString focusedName() const { return m_focused ? m_focused->displayName() : QString(); }
    qint64 focusedNumber() const { return m_focused ? m_focused->number : 0; }
    qint64 returnId() const { return m_returnId; }
    // The id of the channel the shown guide belongs to, or -1.
    qint64 epgOwner() const { return m_epgOwner; }

    // The channels watched last on the service in use, newest first.
    QList<qint64> recentIds() const;
    // The channels a category holds, after the adult filter and the sort.
    QList<LiveChannel> channelsFor(const Category &category) const;

    // Where to scroll a list of `count` channels so that `index` sits about
    // a third into the view.
    Q_INVOKABLE static qreal returnScroll(qreal maxExtent, qreal viewport, int count, int index);

    Q_INVOKABLE void load();
    // Selects a category without the PIN (keys, tests).
    Q_INVOKABLE void selectCategory(int row);
    // A category row's select key, click or Right arrow: asks the PIN for a
    // locked category, selects it, and in the classic layout drills in.
    Q_INVOKABLE void openCategory(int row);
    Q_INVOKABLE void setSort(const QString &name);
    // A channel card gained focus.
    Q_INVOKABLE void onChannelFocused(int index);
    Q_INVOKABLE void openChannel(int index);
    // The Red key: the focused channel's favourite mark, said in a message.
    Q_INVOKABLE void toggleFavorite();
    // The Yellow key: selects Favorites without the PIN and without drilling in.
    Q_INVOKABLE void openFavorites();
    // Back inside the screen; true when it was used here.
    Q_INVOKABLE bool handleBack(bool categoryListHasFocus);
    Q_INVOKABLE void undrill();
    // The view could not focus the card of the channel to return to.
    Q_INVOKABLE void returnFocusFailed();

signals:
    void appStateChanged();
    void activeChanged();
    void loadingChanged();
    void errorChanged();
    void selectedRowChanged();
    void drilledInChanged();
    void categoryOffsetChanged();
    void savedCategoryOffsetChanged();
    void searchTextChanged();
    void sortModeChanged();
    void focusedChannelChanged();
    void returnIdChanged();
    // Requests to the view, each to be carried out once laid out.
    void focusFirstCardRequested();
    void focusCategoryRowRequested();
    void editSearchRequested();
    // Scroll the category list back to savedCategoryOffset, then focus the selected row.
    void undrilled();
    // Scroll the channel list or rail with returnScroll, then focus the card at `index`.
    void returnToRequested(int index);

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runOpenChannel(LiveChannel channel);
    QCoro::Task<void> loadEpg(LiveChannel channel);
    void pickCategory(int row, bool drill);
    void scheduleEpg(const LiveChannel &channel);
    void schedulePreviewAndEpg(const LiveChannel &channel);
    void returnTo(const LiveChannel &channel);
    // The shown channels again; with `mayDefer`, a big list is worked out on
    // a worker and only the newest request's answer is shown.
    // With `follow`, the info panel then follows the shown list (a search).
    void recompute(bool mayDefer = false, bool follow = false);
    QCoro::Task<void> recomputeOffUi(int token, bool follow, std::function<QList<LiveChannel>()> work);
    // When the focused channel is no longer shown: the first shown one takes
    // its place (guide, preview), or nothing when the list is empty.
    void followShown();
    void setFocused(const LiveChannel &channel);
    const Category *selectedCategory() const { return m_browser.selected(); }
    void onStateChanged(bool adultHiddenChanged, bool favoritesChanged);
    void onPreviewSettingChanged();

    QPointer<AppState> m_state;
    CategoryBrowser m_browser;
    ChannelListModel m_channelModel;
    EpgEntryListModel m_epgModel;
    LivePreview *m_preview = nullptr;
    ChannelLauncher m_launcher;
    bool m_active = true;
    bool m_started = false;

    bool m_loading = true;
    QString m_error;
    int m_loadToken = 0;
    int m_shownToken = 0;
    QList<LiveChannel> m_all;

    std::optional<LiveChannel> m_focused;
    qint64 m_returnId = -1;
    ClockTimer m_epgTimer;
    qint64 m_epgOwner = -1;
    qint64 m_epgShownFor = -1;
    bool m_lastPreviewSetting = true;
    Lifetime m_lifetime;
};
