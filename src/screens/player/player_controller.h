#pragma once

#include "core/connection_budget.h"
#include "domain/records.h"
#include "player/video_engine.h"
#include "core/clock_timer.h"
#include "core/lifetime.h"
#include "state/app_state.h"
#include "ui/player_request.h"
#include "screens/player/next_part.h"
#include "screens/player/player_extras.h"
#include "screens/player/stall_watch.h"
#include "screens/player/watch_session.h"

#include <QHash>

#include <array>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class CatchupController;
class DownloadManager;
class Recordings;
class IptvBackend;
class UpstreamClient;

// The full-screen player: one engine for the screen's life, a start timer
// with one automatic re-open, plain explanations of engine errors (refined by
// probing the URL), the controls' visibility, and for live TV zapping,
// channel-number entry, the now-playing line, catch-up and the way back to
// live. Driven by PlayerScreen.qml and by tests without drawing.
class PlayerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(PlayerRequest *request READ request WRITE setRequest NOTIFY requestChanged)
    Q_PROPERTY(QObject *engine READ engineObject NOTIFY engineChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString nowTitle READ nowTitle NOTIFY nowTitleChanged)
    Q_PROPERTY(bool liveMode READ liveMode NOTIFY liveModeChanged)
    Q_PROPERTY(bool hasChannel READ hasChannel NOTIFY channelChanged)
    Q_PROPERTY(bool hasArchive READ hasArchive NOTIFY channelChanged)
    Q_PROPERTY(double channelNumber READ channelNumberValue NOTIFY channelChanged)
    Q_PROPERTY(bool favorite READ favorite NOTIFY favoriteChanged)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool reconnecting READ reconnecting NOTIFY reconnectingChanged)
    Q_PROPERTY(int stallAttempts READ stallAttempts NOTIFY stallAttemptsChanged)
    Q_PROPERTY(int stallAttemptLimit READ stallAttemptLimit CONSTANT)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(double position READ positionValue NOTIFY positionChanged)
    Q_PROPERTY(double duration READ durationValue NOTIFY durationChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY positionChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY durationChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY positionChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY fullScreenChanged)
    Q_PROPERTY(bool switching READ switching NOTIFY switchingChanged)
    Q_PROPERTY(QString numberBox READ numberBox NOTIFY numberBoxChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(QString floatingMessage READ floatingMessage NOTIFY floatingMessageChanged)
    Q_PROPERTY(bool closed READ closed NOTIFY closedChanged)
    Q_PROPERTY(bool offersPauseDownload READ offersPauseDownload NOTIFY errorChanged)
    Q_PROPERTY(bool canRecord READ canRecord NOTIFY liveModeChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY recordingChanged)
    Q_PROPERTY(PlayerExtras *extras READ extras CONSTANT)
    Q_PROPERTY(WatchSession *watch READ watch CONSTANT)

public:
    // The unit is part of the type: 12'000 is twelve seconds, and a plain integer does not convert
    // to a duration implicitly.
    static constexpr std::chrono::milliseconds kStartTime{12'000};
    static constexpr std::chrono::milliseconds kHideTime{4000};
    static constexpr std::chrono::milliseconds kSeekRetry{700};
    static constexpr std::chrono::milliseconds kNumberCommit{1800};
    static constexpr std::chrono::milliseconds kNumberNote{1600};
    static constexpr std::chrono::milliseconds kFloatingMessage{2000};
    static constexpr std::chrono::milliseconds kProbeHeadLimit{8000};
    static constexpr int kProbeRedirects = 5;

    static QString notStartedText();
    static QString forbiddenText();
    static QString notFoundText();
    static QString catchupFailedText();
    static QString stalledText();

    using EngineFactory = std::function<VideoEngine *(bool libmpvMode, QObject *parent)>;
    // Replaces how engines are made (tests); an empty function restores it.
    static void setEngineFactory(EngineFactory factory);

    // The default argument lets QML create the type, since it constructs elements without
    // arguments.
    explicit PlayerController(QObject *parent = nullptr);
    ~PlayerController() override;

    AppState *appState() const { return m_appState; }
    void setAppState(AppState *state);
    PlayerRequest *request() const { return m_request; }
    // The player opens when both the state and the request are set, and
    // finishes the request when it closes.
    void setRequest(PlayerRequest *request);

    VideoEngine *engine() const { return m_engine; }
    // Tracks, live buffer, picture, speed and stream information.
    PlayerExtras *extras() const { return m_extras; }
    QObject *engineObject() const { return m_engine; }
    bool libmpvMode() const { return m_libmpvMode; }
    QString url() const { return m_source.url; }
    bool playsLocalFile() const { return m_localFile; }
    QString title() const { return m_title; }
    QString nowTitle() const;
    bool liveMode() const { return m_liveMode; }
    bool hasChannel() const { return m_channel.has_value(); }
    const std::optional<LiveChannel> &channel() const { return m_channel; }
    bool hasArchive() const { return m_channel && m_channel->hasArchive; }
    qint64 channelNumber() const { return m_channel ? m_channel->number : 0; }
    bool favorite() const;
    bool started() const { return m_started; }
    bool loading() const { return !m_started && !m_error; }
    bool reconnecting() const { return m_reconnecting; }
    int autoRetries() const { return m_autoRetries; }
    bool playing() const { return m_playing; }
    qint64 position() const { return m_dragValue.value_or(m_positionMs); }
    qint64 duration() const { return m_durationMs; }
    // The numbers as QML reads them.
    double positionValue() const { return double(position()); }
    double durationValue() const { return double(m_durationMs); }
    double channelNumberValue() const { return double(channelNumber()); }
    QString positionText() const { return formatTime(position()); }
    QString durationText() const { return formatTime(m_durationMs); }
    bool dragging() const { return m_dragValue.has_value(); }
    bool controlsVisible() const { return m_controlsVisible; }
    bool fullScreen() const { return m_fullScreen; }
    bool switching() const { return m_switching; }
    QString digits() const { return m_digits; }
    QString numberNote() const { return m_numberNote.value_or(QString()); }
    QString numberBox() const;
    QString errorText() const { return m_error.value_or(QString()); }
    bool hasError() const { return m_error.has_value(); }
    QString floatingMessage() const { return m_floatingMessage; }
    bool closed() const { return m_closed; }
    // The line was full because of downloads: the error offers to pause one.
    bool offersPauseDownload() const { return m_offersPauseDownload; }
    // A live channel plays: the Record control and key work.
    bool canRecord() const { return m_liveMode && m_channel.has_value(); }
    // A recording this player started is running.
    bool recording() const;
    QString recordingId() const { return m_recordingId; }
    // The lengths the Record choice offers, in minutes; 0 records until stopped.
    static constexpr std::array<int, 4> kRecordLengths{0, 30, 60, 120};
    // Holds a connection of the budget while a stream is open.
    bool holdsConnection() const { return m_ticket != nullptr; }
    const QList<EpgEntry> &guide() const { return m_guide; }
    // A URL probe is running.
    bool probing() const { return m_probeClient != nullptr; }
    // Attempts made to bring a stalled stream back since it last played.
    int stallAttempts() const { return m_stallAttempts; }
    static int stallAttemptLimit() { return stall::kAttempts; }

    // m:ss, or h:mm:ss from an hour.
    static QString formatTime(qint64 ms);
    // The plain explanation of an engine error text.
    static QString friendlyError(const QString &raw);

    // --- actions
    Q_INVOKABLE void togglePlayPause();
    Q_INVOKABLE void skip(int seconds);
    // Tapping the picture.
    Q_INVOKABLE void toggleControls();
    Q_INVOKABLE void showControls();
    // Every control action restarts the hide timer.
    Q_INVOKABLE void touch() { startHideTimer(); }
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void toggleFullScreen();
    // The LIVE badge: reopen the live stream at its edge.
    Q_INVOKABLE void jumpToLiveEdge();
    // GO LIVE: from a catch-up programme back to the channel.
    Q_INVOKABLE void goLive();
    Q_INVOKABLE void retry();
    // The queue a refused stream may pause (the program's own by default; tests).
    void setDownloadManager(DownloadManager *manager) { m_downloads = manager; }
    // The recordings Record starts (the program's own by default; tests).
    void setRecordings(Recordings *recordings);
    // The Record control or key: asks for a length, or stops the running recording.
    Q_INVOKABLE void requestRecord();
    // Records the live channel now, for `minutes` (0: until stopped).
    Q_INVOKABLE void record(int minutes);
    Q_INVOKABLE void stopRecording();
    // Pauses one download and plays as soon as its connection is free.
    Q_INVOKABLE void pauseDownloadForRoom();
    Q_INVOKABLE void close();
    Q_INVOKABLE void zap(int delta);
    Q_INVOKABLE void addDigit(int digit);
    Q_INVOKABLE void commitNumber();
    Q_INVOKABLE void dragTo(double positionMs);
    Q_INVOKABLE void releaseDrag(double positionMs);
    // The Catch-up button: asks the view to open the sheet for the channel.
    Q_INVOKABLE void openCatchup();
    // Prepares a sheet for the current channel.
    Q_INVOKABLE void prepareCatchup(CatchupController *sheet);
    // The sheet returned the programme in `row`.
    Q_INVOKABLE void playCatchupFrom(CatchupController *sheet, int row);
    void playCatchup(const EpgEntry &programme);
    // The question before resuming, and where titles stop.
    WatchSession *watch() { return &m_watch; }
    // The last-channel key: back to the channel before this one (and again: here).
    Q_INVOKABLE void previousChannel();
    // A key at the screen root; true when it was used.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat = false);

signals:
    void appStateChanged();
    void requestChanged();
    void engineChanged();
    void titleChanged();
    void nowTitleChanged();
    void liveModeChanged();
    void channelChanged();
    void favoriteChanged();
    void startedChanged();
    void loadingChanged();
    void reconnectingChanged();
    void stallAttemptsChanged();
    void playingChanged();
    void positionChanged();
    void durationChanged();
    void controlsVisibleChanged();
    void fullScreenChanged();
    void switchingChanged();
    void numberBoxChanged();
    void errorChanged();
    void floatingMessageChanged();
    void closedChanged();
    // The view moves the focus: to the screen root, or to play/pause after the next frame.
    void focusRootRequested();
    void focusPlayPauseRequested();
    void catchupRequested();
    // The view shows the choice of recording lengths.
    void recordChoiceRequested();
    void recordingChanged();

private:
    void openScreen();
    void openStream();
    // A ticket of the connection budget, or the refusal shown as the error.
    bool takeConnection();
    void onEngineState();
    void handleEngineError(const QString &raw);
    void onStartTimer();
    void onHideTimer();
    void startHideTimer();
    void cancelHideTimer() { m_hideTimer.cancel(); }
    QCoro::Task<void> probe(QString url);
    QCoro::Task<std::optional<int>> probeStatus(QUrl url, QList<std::pair<QByteArray, QByteArray>> headers);
    QCoro::Task<void> zapTask(int delta);
    QCoro::Task<void> commitTask(QString digits);
    QCoro::Task<void> playChannel(LiveChannel channel);
    QCoro::Task<void> loadGuide();
    QCoro::Task<void> catchupTask(EpgEntry programme);
    QCoro::Task<std::optional<QList<LiveChannel>>> allChannels();
    // A playing stream stopped: fresh link, reopen, at most a few times.
    void onStall();
    void watchForStall(const VideoState &state);
    QCoro::Task<void> recover(quint64 generation);
    void endRecovery();
    QHash<QString, QString> streamHeaders() const;
    // The connected client, or null without one.
    IptvBackend *api() const;
    void resetPlayback();
    // A film (not live) that played to its end: the player has let the file
    // go, so Play and −10 s open it again.
    bool atEnd() const;
    void replayFrom(qint64 positionMs);

    // QML bindings re-evaluate only on the notify signal, so writing a backing member without
    // emitting it leaves the view showing the old value.
    void setTitle(const QString &title);
    void setChannel(const std::optional<LiveChannel> &channel);
    void setLiveMode(bool on);
    void setStarted(bool on);
    void setReconnecting(bool on);
    void setError(const std::optional<QString> &error);
    void setControlsVisible(bool on);
    void setSwitching(bool on);
    void setGuide(const QList<EpgEntry> &guide);
    void setDigits(const QString &digits);
    void setNumberNote(const std::optional<QString> &note);
    void setFloatingMessage(const QString &message);
    void setPosition(qint64 ms);
    void setDuration(qint64 ms);

    QPointer<AppState> m_appState;
    QPointer<PlayerRequest> m_request;
    VideoEngine *m_engine = nullptr;
    UpstreamClient *m_probeClient = nullptr;
    std::optional<QString> m_lastEngineError;
    bool m_opened = false;
    bool m_closed = false;
    bool m_libmpvMode = false;
    // What plays now, and the live stream "Go live" returns to.
    StreamSource m_source;
    // m_source is a saved file or one the user named, not a stream address.
    bool m_localFile = false;
    StreamSource m_liveSource;
    QString m_title;
    QString m_argumentTitle;
    std::optional<LiveChannel> m_channel;
    QList<LiveChannel> m_channels;
    bool m_liveMode = false;
    bool m_started = false;
    bool m_reconnecting = false;
    int m_autoRetries = 0;
    bool m_playing = false;
    qint64 m_positionMs = 0;
    qint64 m_durationMs = 0;
    // Where to seek once a replay of an ended film shows its picture.
    std::optional<qint64> m_replayAtMs;
    std::optional<qint64> m_dragValue;
    bool m_controlsVisible = true;
    bool m_fullScreen = false;
    QList<EpgEntry> m_guide;
    bool m_switching = false;
    QString m_digits;
    std::optional<QString> m_numberNote;
    std::optional<QString> m_error;
    QString m_floatingMessage;
    // The connection this stream holds; kept across zapping, dropped on close.
    ConnectionBudget::TicketPtr m_ticket;
    bool m_offersPauseDownload = false;
    DownloadManager *m_downloads = nullptr;
    Recordings *m_recordings = nullptr;
    QString m_recordingId;
    QMetaObject::Connection m_roomWatch;
    ClockTimer m_startTimer;
    ClockTimer m_hideTimer;
    ClockTimer m_retryTimer;
    ClockTimer m_numberTimer;
    ClockTimer m_floatingTimer;
    StallWatch m_stallWatch{stall::kLimit, [this] { onStall(); }};
    ClockTimer m_stallPause;
    NextPart m_nextPart;
    int m_stallAttempts = 0;
    bool m_recovering = false;
    bool m_recoveringLink = false; // a fresh link is being asked for
    quint64 m_recoveryGeneration = 0;
    bool m_userPaused = false;
    // Where a film or a recording stood when it stalled; it resumes there.
    std::optional<qint64> m_resumeAtMs;
    // The recording playing now, so a stall can ask for its link again.
    std::optional<EpgEntry> m_programme;
    PlayerExtras *m_extras;
    WatchSession m_watch;
    std::optional<LiveChannel> m_previousChannel;
    Lifetime m_lifetime;
};
