#pragma once

#include "downloads/download_manager.h"

#include "core/lifetime.h"
#include "domain/records.h"
#include "downloads/download_records.h"
#include "screens/series/episode_list_model.h"
#include "screens/series/season_list_model.h"
#include "state/app_state.h"
#include "ui/screen_requests.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// One series: its header, its seasons as tabs, the episodes of the chosen
// season, playing an episode and saving one to the PC. Driven by
// SeriesDetailScreen.qml and by tests without drawing.
class SeriesDetailController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(SeriesRequest *request READ request WRITE setRequest NOTIFY requestChanged)
    Q_PROPERTY(QString name READ name NOTIFY requestChanged)
    Q_PROPERTY(QString coverUrl READ coverUrl NOTIFY requestChanged)
    Q_PROPERTY(QString rating READ rating NOTIFY requestChanged)
    Q_PROPERTY(QString plot READ plot NOTIFY requestChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(bool noSeasons READ noSeasons NOTIFY loadedChanged)
    Q_PROPERTY(bool showTabs READ showTabs NOTIFY loadedChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedSeasonChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY selectedSeasonChanged)
    Q_PROPERTY(bool seasonEmpty READ seasonEmpty NOTIFY selectedSeasonChanged)
    Q_PROPERTY(bool opening READ opening NOTIFY openingChanged)
    Q_PROPERTY(SeasonListModel *seasons READ seasons CONSTANT)
    Q_PROPERTY(EpisodeListModel *episodes READ episodes CONSTANT)
    // The row of the shown season the focus starts on (the next to watch).
    Q_PROPERTY(int startRow READ startRow NOTIFY selectedSeasonChanged)

public:
    static constexpr int kFailureMessageMs = 6000;
    static QString notConnectedText();

    explicit SeriesDetailController(QObject *parent = nullptr);
    // Finishes the request: the screen is gone.
    ~SeriesDetailController() override;

    AppState *appState() const { return m_appState; }
    void setAppState(AppState *state);
    SeriesRequest *request() const { return m_request; }
    // The first load starts when both the state and
    // the request are set.
    void setRequest(SeriesRequest *request);

    QString name() const { return m_series.name; }
    QString coverUrl() const { return m_series.coverUrl.value_or(QString()); }
    QString rating() const { return m_series.rating; }
    QString plot() const { return m_series.plot; }
    bool loading() const { return m_loading; }
    QString errorText() const { return m_error.value_or(QString()); }
    bool hasError() const { return m_error.has_value(); }
    bool loaded() const { return m_seasonsByNumber.has_value(); }
    bool noSeasons() const { return loaded() && m_seasonsByNumber->isEmpty(); }
    bool showTabs() const { return loaded() && m_seasonsByNumber->size() >= 2; }
    int selectedRow() const { return m_seasonModel.selectedRow(); }
    std::optional<qint64> selectedSeason() const { return m_selected; }
    QString countText() const;
    bool seasonEmpty() const { return m_selected && m_episodeModel.rowCount() == 0; }
    bool opening() const { return m_opening.has_value(); }
    SeasonListModel *seasons() { return &m_seasonModel; }
    EpisodeListModel *episodes() { return &m_episodeModel; }
    int startRow() const { return m_startRow; }

    // Loads the episode lists (on opening and on Retry).
    Q_INVOKABLE void load();
    // Makes the season of that tab the selected one.
    Q_INVOKABLE void selectSeason(int row);
    // Plays the episode of that row; ignored while another one is opening.
    Q_INVOKABLE void play(int row);
    // Opens the download screen for the episode of that row.
    Q_INVOKABLE void download(int row);
    // Queues every episode of the selected season not saved yet in the
    // background downloads ("Download season").
    Q_INVOKABLE void downloadSeason();
    // The queue it goes to (tests); the shared one otherwise.
    void setDownloadManager(DownloadManager *manager) { m_downloadManager = manager; }

    // What the download screen is opened with for an episode of this series.
    DownloadRequest downloadRequestFor(const Episode &episode) const;
    QString downloadIdFor(const Episode &episode) const;
    // What the progress store keeps of an episode of this series.
    WatchItem watchItemFor(const Episode &episode) const;

    // "Season 2 · Episode 5", with " · " and the episode's own title unless
    // that is empty or just "Episode 5".
    static QString episodeSubtitle(const Episode &episode);
    // "Name · S2E5".
    static QString playerTitle(const QString &seriesName, const Episode &episode);

signals:
    void appStateChanged();
    void requestChanged();
    void loadingChanged();
    void errorChanged();
    void loadedChanged();
    void selectedSeasonChanged();
    void openingChanged();

private:
    void startIfReady();
    QCoro::Task<void> loadTask();
    QCoro::Task<void> playTask(Episode episode);
    QCoro::Task<void> downloadTask(DownloadRequest download);
    void setLoading(bool on);
    void setError(std::optional<QString> error);
    void showSeason(int row);

    QPointer<AppState> m_appState;
    QPointer<SeriesRequest> m_request;
    Series m_series;
    bool m_started = false;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<QMap<qint64, QList<Episode>>> m_seasonsByNumber;
    std::optional<qint64> m_selected;
    std::optional<Episode> m_opening;
    quint64 m_generation = 0;
    int m_startRow = 0;
    SeasonListModel m_seasonModel;
    EpisodeListModel m_episodeModel;
    QPointer<DownloadManager> m_downloadManager;
    Lifetime m_lifetime;
};
