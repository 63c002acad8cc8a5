#pragma once

#include "core/lifetime.h"
#include "domain/records.h"
#include "screens/catalog/catalog_item_list_model.h"
#include "screens/home/continue_watching_model.h"
#include "ui/browser/content_filter.h"
#include "ui/channel_launcher.h"
#include "ui/video/live_preview.h"

#include <QObject>
#include <QPointer>
#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include "state/app_state.h"

// The Home tab: the favourite channels of the connected service, one of them
// large (the hero) with its live preview behind it, the first 40 in a rail.
class HomeFeedController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    // The Home tab is on show.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(int count READ count NOTIFY channelsChanged)
    // The rail: at most 40 tiles.
    Q_PROPERTY(CatalogItemListModel *rail READ rail CONSTANT)
    // Logo tiles when any channel of the rail has a logo, else name tiles.
    Q_PROPERTY(bool logoTiles READ logoTiles NOTIFY channelsChanged)
    Q_PROPERTY(bool hasHero READ hasHero NOTIFY heroChanged)
    Q_PROPERTY(QString heroName READ heroName NOTIFY heroChanged)
    Q_PROPERTY(int heroNumber READ heroNumber NOTIFY heroChanged)
    Q_PROPERTY(QString heroLogo READ heroLogo NOTIFY heroChanged)
    Q_PROPERTY(LivePreview *preview READ preview CONSTANT)
    // "Continue watching": titles stopped part way.
    Q_PROPERTY(ContinueWatchingModel *continueWatching READ continueWatching CONSTANT)
    // "Recently watched": the channels played last, newest first.
    Q_PROPERTY(CatalogItemListModel *recentRail READ recentRail CONSTANT)
    Q_PROPERTY(int recentCount READ recentCount NOTIFY recentChanged)
public:
    static constexpr int kRailLimit = 40;

    explicit HomeFeedController(QObject *parent = nullptr);
    ~HomeFeedController() override;

    AppState *appState() const { return m_state; }
    void setAppState(AppState *state);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    int count() const { return int(m_channels.size()); }
    CatalogItemListModel *rail() const { return m_rail; }
    bool logoTiles() const { return m_logoTiles; }
    bool hasHero() const { return m_hero.has_value(); }
    QString heroName() const;
    int heroNumber() const { return m_hero ? int(m_hero->number) : 0; }
    QString heroLogo() const;
    LivePreview *preview() const { return m_preview; }
    ContinueWatchingModel *continueWatching() const { return m_continue; }
    CatalogItemListModel *recentRail() const { return m_recent; }
    int recentCount() const { return m_recent->rowCount(); }
    const QList<LiveChannel> &channels() const { return m_channels; }
    const std::optional<LiveChannel> &hero() const { return m_hero; }

    // Loads the favourites (again).
    Q_INVOKABLE void load();
    // Focus rested on the rail's tile `row`: it becomes the hero and its preview is scheduled.
    Q_INVOKABLE void onChannelFocused(int row);
    // Plays the rail's channel `row`, or the hero, full screen.
    Q_INVOKABLE void openChannel(int row);
    Q_INVOKABLE void openHero();
    // Opens the title of the Continue watching rail's `row` (the player asks where to start).
    Q_INVOKABLE void openContinue(int row);
    // Takes the title of that row off the rail (its place is forgotten).
    Q_INVOKABLE void removeContinue(int row);
    Q_INVOKABLE void openRecent(int row);

signals:
    void appStateChanged();
    void activeChanged();
    void loadingChanged();
    void errorChanged();
    void channelsChanged();
    void heroChanged();
    void recentChanged();
    // Once laid out, the view focuses the Play button.
    void focusPlayRequested();

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runOpen(LiveChannel channel);
    void setLoading(bool loading);
    void setError(const QString &error);
    void setHero(const std::optional<LiveChannel> &hero);
    void leave();
    void refreshContinue();
    void refreshRecent();
    QCoro::Task<void> runOpenContinue(WatchEntry entry);

    QPointer<AppState> m_state;
    bool m_active = false;
    bool m_loading = true;
    QString m_error;
    QList<LiveChannel> m_channels;
    std::optional<LiveChannel> m_hero;
    bool m_logoTiles = false;
    CatalogItemListModel *m_rail;
    ContinueWatchingModel *m_continue;
    CatalogItemListModel *m_recent;
    QList<LiveChannel> m_all;
    QList<LiveChannel> m_recentChannels;
    ContentFilter m_filter;
    LivePreview *m_preview;
    ChannelLauncher m_launcher;
    quint64 m_loadGeneration = 0;
    Lifetime m_lifetime;
};
