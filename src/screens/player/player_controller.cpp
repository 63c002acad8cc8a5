#include "screens/player/player_controller.h"

#include "core/desktop_window.h"
#include "core/keep_awake.h"
#include "core/media_session.h"
#include "domain/address_policy.h"
#include "downloads/download_manager.h"
#include "downloads/recordings.h"
#include "net/upstream_client.h"
#include "providers/backend_exception.h"
#include "proxy/stream_proxy.h"
#include "screens/player/catchup_controller.h"
#include "state/app_state.h"
#include "ui/download_sources.h"
#include "ui/player_request.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cmath>
#include <coroutine>
#include <utility>

Q_LOGGING_CATEGORY(lcPlayer, "pelicore.player", QtInfoMsg)

QString PlayerController::notStartedText()
{
    return QCoreApplication::translate("Player",
    "This did not start.\n\nNo video arrived before the timeout. The line may be in use on another device, "
    "or the video server is not responding from this network. Tap Retry.");
}

QString PlayerController::forbiddenText()
{
    return QCoreApplication::translate("Player",
    "The video server refused this stream (403).\n\nThe link was minted for a different device or has expired. "
    "Tap Retry.");
}

QString PlayerController::notFoundText()
{
    return QCoreApplication::translate("Player",
    "The video server has no file for this title (404).\n\nThat is a gap in the provider catalogue, not a fault "
    "here.");
}

QString PlayerController::catchupFailedText()
{
    return QCoreApplication::translate("Player", "Couldn't load catch-up. Tap Retry.");
}

QString PlayerController::stalledText()
{
    return QCoreApplication::translate("Player",
    "The stream stopped and did not come back.\n\nThe video server stopped sending; a fresh link did not help. "
    "Tap Retry.");
}


namespace {

PlayerController::EngineFactory &engineFactory()
{
    static PlayerController::EngineFactory factory;
    return factory;
}

VideoEngine *makeEngine(bool libmpvMode, QObject *parent)
{
    if (engineFactory())
        return engineFactory()(libmpvMode, parent);
    return createVideoEngine(
        libmpvMode, [](const QString &url) { return StreamProxy::instance().wrap(url); }, parent);
}

QString unreachableText(const QString &host)
{
    return QCoreApplication::translate("Player", "Could not reach %1.\n\nThe portal accepted this title and handed back a valid link, so the subscription "
                         "is fine — the video server itself is not responding from this network. Live TV uses "
                         "a different server and may still work.\n\nIf the same title plays on another "
                         "connection, this network is blocking the video server.")
        .arg(host.isEmpty() ? QCoreApplication::translate("Player", "the stream server") : host);
}

// Resumes the awaiting coroutine when the response has its head or ended.
struct HeadOrEnd
{
    UpstreamResponse *response;
    QMetaObject::Connection head, end;
    bool await_ready() const { return response->hasHead() || response->isFinished(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto resume = [this, handle] {
            QObject::disconnect(head);
            QObject::disconnect(end);
            handle.resume();
        };
        head = QObject::connect(response, &UpstreamResponse::headReceived, response, resume);
        end = QObject::connect(response, &UpstreamResponse::finished, response, resume);
    }
    void await_resume() const {}
};

QCoro::Task<void> abortWithoutHead(QPointer<UpstreamResponse> response, std::chrono::milliseconds limit)
{
    try {
        co_await Clock::current().sleep(limit);
    } catch (...) {
        co_return;
    }
    if (response && !response->hasHead())
        response->abort();
}

} // namespace

void PlayerController::setEngineFactory(EngineFactory factory)
{
    engineFactory() = std::move(factory);
}

PlayerController::PlayerController(QObject *parent)
    : QObject(parent)
    , m_extras(new PlayerExtras(this))
{
    connect(m_extras, &PlayerExtras::note, this, &PlayerController::setFloatingMessage);
    // The desktop's media keys and controls act on the newest player.
    MediaSession::instance().setCurrent(this);
}

PlayerController::~PlayerController()
{
    m_lifetime.end();
    // Gone without Back (the screen was destroyed): still release everything.
    blockSignals(true);
    close();
}

void PlayerController::setAppState(AppState *state)
{
    if (m_appState == state)
        return;
    if (m_appState)
        disconnect(&m_appState->favorites(), nullptr, this, nullptr);
    m_appState = state;
    if (m_appState)
        connect(&m_appState->favorites(), &Favorites::favoritesRevisionChanged, this, &PlayerController::favoriteChanged);
    emit appStateChanged();
    emit favoriteChanged();
    openScreen();
}

void PlayerController::setRequest(PlayerRequest *request)
{
    if (m_request == request || m_opened)
        return;
    // Not ours to own: finished when the player closes, it goes by itself.
    m_request = request;
    emit requestChanged();
    openScreen();
}

void PlayerController::openScreen()
{
    if (m_opened || m_closed || !m_appState || !m_request)
        return;
    m_opened = true;
    m_source = m_liveSource = m_request->source();
    m_localFile = m_request->isLocalFile() && !m_request->channel();
    m_argumentTitle = m_request->title();
    m_channels = m_request->channels();
    setTitle(m_request->title());
    setChannel(m_request->channel());
    setLiveMode(m_channel.has_value());

    const QString pref = m_appState->settings().playerPref();
    if (pref == QLatin1String("native"))
        m_libmpvMode = false;
    else if (pref == QLatin1String("libmpv"))
        m_libmpvMode = true;
    else
        m_libmpvMode = !m_channel.has_value();

    m_engine = makeEngine(m_libmpvMode, this);
    connect(m_engine, &VideoEngine::stateChanged, this, &PlayerController::onEngineState);
    m_extras->setAppState(m_appState);
    m_extras->setEngine(m_engine);
    emit engineChanged();
    KeepAwake::instance().hold(QStringLiteral("player"));
    const bool asked = m_watch.begin(
        m_appState, m_request->watchItem(),
        [this](std::optional<qint64> at) {
            m_replayAtMs = at;
            // An engine that starts there itself needs no seek after the
            // first picture (and shows nothing of the beginning).
            if (at && m_engine && m_engine->startNextOpenAt(std::chrono::milliseconds(*at)))
                m_replayAtMs.reset();
            openStream();
        },
        [this] { close(); }, &PlayerController::formatTime);
    if (m_channel)
        m_watch.channelPlayed(*m_channel);
    if (!asked)
        openStream();
    loadGuide();
    startHideTimer();
}

QHash<QString, QString> PlayerController::streamHeaders() const
{
    // The headers the stream now playing was handed out with.
    QHash<QString, QString> headers;
    if (!m_libmpvMode)
        return headers;
    for (auto it = m_source.headers.begin(); it != m_source.headers.end(); ++it)
        headers.insert(it.key(), it.value());
    return headers;
}

void PlayerController::openStream()
{
    if (m_closed || !m_engine)
        return;
    setStarted(false);
    m_retryTimer.cancel();
    setError(std::nullopt);
    m_lastEngineError.reset();
    StreamProxy::instance().dropConnections();
    m_stallWatch.disarm();
    m_userPaused = false;
    if (!m_localFile && !takeConnection())
        return;
    if (m_localFile)
        m_engine->openLocalFile(m_source.url);
    else
        m_engine->open(m_source.url, streamHeaders());
    if (m_engine)
        m_extras->streamOpened(m_liveMode, m_channel ? std::optional<qint64>(m_channel->id) : std::nullopt);
    // A refused address was never opened: nothing to wait for or retry.
    if (!m_closed && m_engine && !m_engine->addressRefused())
        m_startTimer.start(this, kStartTime, [this] { onStartTimer(); });
}

bool PlayerController::takeConnection()
{
    if (m_ticket)
        return true;
    ConnectionBudget &budget = ConnectionBudget::instance();
    m_ticket = budget.tryAcquire(ConnectionUse::watching);
    if (m_ticket)
        return true;
    // Never a silent failure: the sentence, and a way out when downloads hold the line.
    m_offersPauseDownload = budget.inUse(ConnectionUse::download) + budget.inUse(ConnectionUse::recording) > 0;
    setError(budget.refusal(ConnectionUse::watching));
    return false;
}

void PlayerController::setRecordings(Recordings *recordings)
{
    if (m_recordings == recordings)
        return;
    if (m_recordings)
        disconnect(m_recordings, nullptr, this, nullptr);
    m_recordings = recordings;
    if (m_recordings)
        connect(m_recordings, &Recordings::changed, this, &PlayerController::recordingChanged);
}

bool PlayerController::recording() const
{
    return !m_recordingId.isEmpty() && m_recordings && m_recordings->isRecording(m_recordingId);
}

void PlayerController::requestRecord()
{
    if (m_closed || !canRecord())
        return;
    if (recording())
        stopRecording();
    else
        emit recordChoiceRequested();
}

void PlayerController::record(int minutes)
{
    if (m_closed || !canRecord() || recording() || minutes < 0)
        return;
    if (!m_recordings)
        setRecordings(&Recordings::instance());
    const LiveChannel channel = *m_channel;
    ScheduledRecording about;
    about.serviceId = m_appState ? m_appState->activeServiceId().value_or(QString()) : QString();
    about.channelName = channel.name;
    about.source = download_sources::forLive(channel);
    // The link is asked again from the service when the recording starts and
    // after every drop, not the one playing now (it may have expired).
    LinkProvider link = download_sources::resolveLive(m_appState, about);
    if (!link)
        return;
    std::optional<std::chrono::seconds> length;
    if (minutes > 0)
        length = std::chrono::minutes(minutes);
    m_recordingId = m_recordings->recordNow(channel.name, nowTitle(), std::move(link), length, about.serviceId);
    setFloatingMessage(QStringLiteral("Recording"));
    emit recordingChanged();
}

void PlayerController::stopRecording()
{
    if (!recording())
        return;
    m_recordings->stop(m_recordingId);
    setFloatingMessage(QCoreApplication::translate("Player", "Recording stopped; it is kept in Downloads"));
    emit recordingChanged();
}

void PlayerController::pauseDownloadForRoom()
{
    DownloadManager &downloads = m_downloads ? *m_downloads : DownloadManager::instance();
    if (m_closed || m_ticket || !downloads.pauseOneForRoom())
        return;
    disconnect(m_roomWatch);
    // The paused download gives its connection back when its job has stopped.
    m_roomWatch = connect(&ConnectionBudget::instance(), &ConnectionBudget::changed, this, [this] {
        if (m_closed || m_ticket || !ConnectionBudget::instance().hasRoom())
            return;
        disconnect(m_roomWatch);
        retry();
    });
    if (ConnectionBudget::instance().hasRoom()) {
        disconnect(m_roomWatch);
        retry();
    }
}

void PlayerController::onStartTimer()
{
    if (m_closed || m_started || m_error)
        return;
    if (m_autoRetries >= 1) {
        setError(notStartedText());
        setReconnecting(false);
        return;
    }
    ++m_autoRetries;
    setReconnecting(true);
    openStream();
}

void PlayerController::onEngineState()
{
    if (m_closed || !m_engine)
        return;
    const VideoState s = m_engine->state();
    if (s.hasVideo && !m_started) {
        setStarted(true);
        m_startTimer.cancel();
        startHideTimer();
        if (m_replayAtMs) {
            const qint64 at = *std::exchange(m_replayAtMs, std::nullopt);
            m_engine->seek(std::chrono::milliseconds(at));
        }
    }
    if ((s.hasVideo || s.position.count() > 0) && !m_recovering) {
        m_startTimer.cancel();
        setReconnecting(false);
    }
    // Each error the engine reports is handled once, not again with every
    // later change of the state that still carries it.
    if (s.error != m_lastEngineError) {
        m_lastEngineError = s.error;
        if (s.error)
            handleEngineError(*s.error);
    }
    if (m_closed)
        return;
    if (m_playing != s.playing) {
        m_playing = s.playing;
        emit playingChanged();
    }
    setDuration(s.duration.count());
    if (!m_dragValue)
        setPosition(s.position.count());
    if (atEnd())
        m_watch.stopped(m_positionMs, m_durationMs);
    watchForStall(s);
    if (m_closed)
        return;
    if (m_started && !m_recovering)
        setReconnecting(false);
}

void PlayerController::watchForStall(const VideoState &s)
{
    // A saved file cannot stall; a paused stream is not expected to move.
    if (m_localFile || m_userPaused || m_error || (!m_started && !m_recovering))
        return;
    // A film or recording that ended stops too: only a live stream is
    // expected to go on after its player stopped.
    if (!m_liveMode && !s.playing && !m_recovering) {
        m_stallWatch.disarm();
        // A recording kept in several files goes on with the next one.
        if (m_programme && (s.duration.count() <= 0 || s.position >= s.duration - std::chrono::seconds(3)))
            m_nextPart.ask(api(), m_source, [this, ended = m_source.url](StreamSource next) {
                if (m_closed || m_liveMode || !m_programme || m_source.url != ended)
                    return;
                m_source = std::move(next);
                resetPlayback();
                openStream();
            });
        return;
    }
    if (!m_stallWatch.armed() && !m_recovering)
        m_stallWatch.arm(this);
    const bool moved = m_stallWatch.progress(s.position.count());
    if (m_recovering && m_started && moved) {
        // Pictures again: a film or recording goes back to where it stood.
        if (m_resumeAtMs && *m_resumeAtMs > 0 && m_engine)
            m_engine->seek(std::chrono::milliseconds(*m_resumeAtMs));
        qCInfo(lcPlayer) << "Stream resumed after" << m_stallAttempts << "attempt(s)";
        m_resumeAtMs.reset();
        m_recovering = false;
        m_stallAttempts = 0;
        emit stallAttemptsChanged();
        setReconnecting(false);
    }
}

void PlayerController::onStall()
{
    if (m_closed || !m_engine || m_localFile)
        return;
    m_startTimer.cancel();
    if (m_stallAttempts >= stall::kAttempts) {
        qCInfo(lcPlayer) << "Stream did not come back; giving up";
        endRecovery();
        StreamProxy::instance().dropConnections();
        m_engine->stop();
        setError(stalledText());
        return;
    }
    if (!m_recovering && !m_liveMode && m_positionMs > 0)
        m_resumeAtMs = m_positionMs;
    const std::chrono::milliseconds pause = stall::kPauses[m_stallAttempts];
    ++m_stallAttempts;
    emit stallAttemptsChanged();
    m_recovering = true;
    setReconnecting(true);
    qCInfo(lcPlayer) << "Stream stalled; attempt" << m_stallAttempts << "after" << pause.count() << "ms";
    const quint64 generation = ++m_recoveryGeneration;
    if (pause.count() == 0)
        recover(generation);
    else
        m_stallPause.start(this, pause, [this, generation] { recover(generation); });
}

QCoro::Task<void> PlayerController::recover(quint64 generation)
{
    const auto alive = m_lifetime.guard();
    if (m_closed || generation != m_recoveryGeneration)
        co_return;
    // A fresh link: temporary links of a portal expire, tokens in them too.
    std::optional<StreamSource> fresh;
    m_recoveringLink = true;
    try {
        IptvBackend *client = api();
        if (client && m_channel && m_liveMode)
            fresh = co_await client->liveUrl(*m_channel);
        else if (client && m_channel && m_programme && !m_nextPart.isLaterPart(m_source.url))
            fresh = co_await client->catchupUrl(*m_channel, *m_programme);
    } catch (const std::exception &e) {
        qCInfo(lcPlayer) << "Fresh link failed:" << e.what();
    } catch (...) {
    }
    if (!alive)
        co_return;
    m_recoveringLink = false;
    if (m_closed || generation != m_recoveryGeneration)
        co_return;
    if (fresh) {
        m_source = *fresh;
        if (m_liveMode)
            m_liveSource = *fresh;
    }
    openStream();
    // The stall watch, not the start timer, decides about this open.
    m_startTimer.cancel();
    m_stallWatch.arm(this);
}

void PlayerController::endRecovery()
{
    ++m_recoveryGeneration;
    m_stallPause.cancel();
    m_stallWatch.disarm();
    const bool was = m_recovering;
    m_recovering = false;
    if (m_stallAttempts != 0) {
        m_stallAttempts = 0;
        emit stallAttemptsChanged();
    }
    m_resumeAtMs.reset();
    if (was)
        setReconnecting(false);
}

void PlayerController::handleEngineError(const QString &raw)
{
    if (m_engine && m_engine->addressRefused()) {
        // Shown as it is: not an unreachable server, nothing to probe or retry.
        m_startTimer.cancel();
        m_retryTimer.cancel();
        setError(raw);
        setReconnecting(false);
        return;
    }
    const QString lower = raw.toLower();
    if (lower.contains(QLatin1String("seek"))) {
        if (m_started)
            return;
        if (m_autoRetries == 0 && !m_reconnecting) {
            ++m_autoRetries;
            setReconnecting(true);
            m_retryTimer.start(this, kSeekRetry, [this] {
                if (!m_closed && !m_started)
                    openStream();
            });
        } else if (!m_error) {
            setError(notStartedText());
            setReconnecting(false);
        }
        return;
    }
    if (m_error)
        return;
    if (!m_localFile && (m_recovering || (m_started && (m_liveMode || m_programme)))) {
        // A stream that played and broke (an expired link, a server gone) is
        // brought back like a stalled one; the sentence comes when that fails.
        qCInfo(lcPlayer) << "Playing stream failed:" << raw;
        m_stallWatch.disarm();
        if (!m_stallPause.isActive() && !m_recoveringLink)
            onStall();
        return;
    }
    setError(friendlyError(raw));
    setReconnecting(false);
    // Any open failure of a web address: the server's own status says more.
    if (m_source.url.startsWith(QLatin1String("http")) && !m_localFile)
        probe(m_source.url);
}

QString PlayerController::friendlyError(const QString &raw)
{
    // It names no server, though it says "network".
    if (raw == address_policy::refusedStreamSentence())
        return raw;
    const QString e = raw.toLower();
    static const QRegularExpression hostPattern(QStringLiteral("https?://([^/:]+)"));
    const QRegularExpressionMatch match = hostPattern.match(e);
    const QString host = match.hasMatch() ? match.captured(1) : QString();
    static const char *const unreachable[] = {"failed to open", "connection reset", "connection refused",
                                              "timed out", "timeout", "unreachable", "network"};
    for (const char *word : unreachable)
        if (e.contains(QLatin1String(word)))
            return unreachableText(host);
    if (e.contains(QLatin1String("403")) || e.contains(QLatin1String("forbidden")))
        return forbiddenText();
    if (e.contains(QLatin1String("404")) || e.contains(QLatin1String("not found")))
        return notFoundText();
    return raw;
}

QCoro::Task<void> PlayerController::probe(QString url)
{
    if (!url.startsWith(QLatin1String("http")))
        co_return;
    const auto alive = m_lifetime.guard();
    QList<std::pair<QByteArray, QByteArray>> headers;
    for (auto [name, value] : streamHeaders().asKeyValueRange())
        headers.append({name.toUtf8(), value.toUtf8()});
    std::optional<int> status;
    try {
        status = co_await probeStatus(QUrl(url), headers);
    } catch (...) {
        co_return;
    }
    if (!alive || m_closed || !status || !m_error || m_source.url != url)
        co_return;
    if (*status == 403)
        setError(forbiddenText());
    else if (*status == 404)
        setError(notFoundText());
    else if (*status >= 500)
        setError(QCoreApplication::translate("Player", "The video server is failing (%1).\n\nThat is the provider's server, not this "
                                "device or network. Try again in a little while.")
                     .arg(*status));
}

QCoro::Task<std::optional<int>> PlayerController::probeStatus(QUrl url,
                                                              QList<std::pair<QByteArray, QByteArray>> headers)
{
    // The probe's own client, so dropping the proxy's connections never ends
    // it. Deleted after its responses, which are deleted later too.
    std::unique_ptr<UpstreamClient, void (*)(UpstreamClient *)> owned(new UpstreamClient,
                                                                       [](UpstreamClient *c) { c->deleteLater(); });
    UpstreamClient &client = *owned;
    m_probeClient = &client;
    const auto alive = m_lifetime.guard();
    std::optional<int> result;
    for (int hop = 0; hop <= kProbeRedirects; ++hop) {
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            break;
        UpstreamClient::ResponsePtr response = client.get(url, headers, 64 * 1024);
        abortWithoutHead(QPointer<UpstreamResponse>(response.get()), kProbeHeadLimit);
        co_await HeadOrEnd{response.get(), {}, {}};
        if (!response->hasHead())
            break;
        const int status = response->status();
        const QByteArray location = response->header("Location");
        response->abort();
        if (status >= 300 && status < 400 && !location.isEmpty()) {
            url = url.resolved(QUrl::fromEncoded(location));
            continue;
        }
        result = status;
        break;
    }
    if (alive && m_probeClient == &client)
        m_probeClient = nullptr;
    co_return result;
}

void PlayerController::startHideTimer()
{
    if (m_closed)
        return;
    m_hideTimer.start(this, kHideTime, [this] { onHideTimer(); });
}

void PlayerController::onHideTimer()
{
    if (m_closed || !m_started || m_error || m_reconnecting)
        return;
    setControlsVisible(false);
    emit focusRootRequested();
}

void PlayerController::toggleControls()
{
    if (m_controlsVisible) {
        setControlsVisible(false);
        emit focusRootRequested();
    } else {
        showControls();
    }
}

void PlayerController::showControls()
{
    setControlsVisible(true);
    startHideTimer();
    emit focusPlayPauseRequested();
}

void PlayerController::togglePlayPause()
{
    if (atEnd()) {
        replayFrom(0);
        return;
    }
    if (m_engine && !m_closed) {
        // Paused by the user: no pictures are expected, so nothing stalls.
        m_userPaused = m_engine->state().playing;
        if (m_userPaused)
            m_stallWatch.disarm();
        m_engine->playOrPause();
    }
    startHideTimer();
}

bool PlayerController::atEnd() const
{
    return m_engine && !m_closed && !m_liveMode && m_started && !m_playing && m_durationMs > 0
        && m_positionMs >= m_durationMs - 1000;
}

void PlayerController::replayFrom(qint64 positionMs)
{
    m_autoRetries = 0;
    m_replayAtMs = positionMs > 0 ? std::optional<qint64>(positionMs) : std::nullopt;
    openStream();
    startHideTimer();
}

void PlayerController::skip(int seconds)
{
    if (!m_engine || m_closed)
        return;
    if (m_liveMode) {
        // Within what the engine kept of the channel.
        m_engine->seek(std::chrono::milliseconds(m_extras->liveSkipTarget(m_positionMs, seconds)));
        startHideTimer();
        return;
    }
    qint64 target = std::max<qint64>(0, m_positionMs + qint64(seconds) * 1000);
    if (m_durationMs > 0)
        target = std::min(target, m_durationMs);
    if (seconds < 0 && atEnd()) {
        replayFrom(target);
        return;
    }
    m_engine->seek(std::chrono::milliseconds(target));
    startHideTimer();
}

void PlayerController::dragTo(double positionMs)
{
    m_dragValue = std::llround(positionMs);
    emit positionChanged();
    startHideTimer();
}

void PlayerController::releaseDrag(double positionMs)
{
    if (m_engine && !m_closed)
        m_engine->seek(std::chrono::milliseconds(std::llround(positionMs)));
    m_dragValue.reset();
    emit positionChanged();
}

bool PlayerController::favorite() const
{
    return m_appState && m_channel && m_appState->favorites().isFavorite(m_channel->id);
}

void PlayerController::toggleFavorite()
{
    if (m_appState && m_channel)
        m_appState->favorites().toggleFavorite(m_channel->id);
    emit favoriteChanged();
    startHideTimer();
}

void PlayerController::toggleFullScreen()
{
    m_fullScreen = !m_fullScreen;
    DesktopWindow::instance().setFullscreen(m_fullScreen);
    emit fullScreenChanged();
    startHideTimer();
}

void PlayerController::resetPlayback()
{
    m_autoRetries = 0;
    setPosition(0);
    setDuration(0);
}

void PlayerController::jumpToLiveEdge()
{
    if (m_closed)
        return;
    // Still receiving: the edge is in the buffer. Otherwise open it again.
    if (!m_recovering && !m_error && m_extras->seekToLiveEdge()) {
        m_userPaused = false;
        startHideTimer();
        return;
    }
    endRecovery();
    m_autoRetries = 0;
    openStream();
    startHideTimer();
}

void PlayerController::goLive()
{
    if (m_closed)
        return;
    endRecovery();
    m_programme.reset();
    m_source = m_liveSource;
    setTitle(m_channel ? m_channel->name : m_argumentTitle);
    setLiveMode(true);
    resetPlayback();
    setControlsVisible(true);
    openStream();
    startHideTimer();
}

void PlayerController::retry()
{
    if (m_closed)
        return;
    endRecovery();
    m_autoRetries = 0;
    setError(std::nullopt);
    setReconnecting(false);
    openStream();
}

void PlayerController::close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_fullScreen) {
        DesktopWindow::instance().setFullscreen(false);
        m_fullScreen = false;
        emit fullScreenChanged();
    }
    if (m_opened)
        KeepAwake::instance().release(QStringLiteral("player"));
    m_startTimer.cancel();
    m_hideTimer.cancel();
    m_retryTimer.cancel();
    m_stallPause.cancel();
    m_stallWatch.disarm();
    m_numberTimer.cancel();
    m_floatingTimer.cancel();
    // Where it stopped, once it showed a picture and stood where it was asked to.
    if (m_started && !m_liveMode && !m_replayAtMs)
        m_watch.stopped(m_positionMs, m_durationMs);
    if (VideoEngine *engine = std::exchange(m_engine, nullptr)) {
        disconnect(engine, nullptr, this, nullptr);
        m_extras->setEngine(nullptr);
        emit engineChanged();
        engine->dispose();
        engine->deleteLater();
    }
    if (m_probeClient)
        m_probeClient->abortAll();
    if (m_opened)
        StreamProxy::instance().dropConnections();
    disconnect(m_roomWatch);
    m_ticket.reset();
    emit closedChanged();
    if (m_request)
        m_request->finish();
}

// --- live TV

IptvBackend *PlayerController::api() const
{
    return m_appState && m_appState->hasApi() ? &m_appState->api() : nullptr;
}

QCoro::Task<std::optional<QList<LiveChannel>>> PlayerController::allChannels()
{
    IptvBackend *client = api();
    if (!client)
        co_return std::nullopt;
    try {
        co_return co_await client->liveChannels();
    } catch (...) {
        co_return std::nullopt;
    }
}

void PlayerController::zap(int delta)
{
    if (!m_channel || m_switching || m_closed)
        return;
    zapTask(delta);
}

QCoro::Task<void> PlayerController::zapTask(int delta)
{
    const auto alive = m_lifetime.guard();
    QList<LiveChannel> list = m_channels;
    if (list.isEmpty()) {
        const auto all = co_await allChannels();
        if (!alive || m_closed || !all || all->isEmpty())
            co_return;
        list = *all;
    }
    if (!m_channel)
        co_return;
    qsizetype at = 0;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).id == m_channel->id) {
            at = i;
            break;
        }
    const qsizetype n = list.size();
    const qsizetype next = ((at + delta) % n + n) % n;
    co_await playChannel(list.at(next));
}

void PlayerController::previousChannel()
{
    if (!m_previousChannel || !m_channel || m_switching || m_closed)
        return;
    playChannel(*m_previousChannel);
}

void PlayerController::addDigit(int digit)
{
    if (m_closed || digit < 0 || digit > 9)
        return;
    m_numberTimer.cancel();
    setNumberNote(std::nullopt);
    QString digits = m_digits + QString::number(digit);
    if (digits.size() > 4)
        digits = digits.right(4);
    setDigits(digits);
    m_numberTimer.start(this, kNumberCommit, [this] { commitNumber(); });
}

void PlayerController::commitNumber()
{
    if (m_closed || m_digits.isEmpty())
        return;
    m_numberTimer.cancel();
    const QString digits = m_digits;
    setDigits(QString());
    commitTask(digits);
}

QCoro::Task<void> PlayerController::commitTask(QString digits)
{
    const auto alive = m_lifetime.guard();
    const qint64 number = digits.toLongLong();
    std::optional<LiveChannel> match;
    for (const LiveChannel &c : std::as_const(m_channels))
        if (c.number == number) {
            match = c;
            break;
        }
    if (!match) {
        const auto all = co_await allChannels();
        if (!alive || m_closed)
            co_return;
        if (all)
            for (const LiveChannel &c : *all)
                if (c.number == number) {
                    match = c;
                    break;
                }
    }
    if (match) {
        co_await playChannel(*match);
        co_return;
    }
    setNumberNote(QCoreApplication::translate("Player", "No channel %1").arg(number));
    m_numberTimer.start(this, kNumberNote, [this] { setNumberNote(std::nullopt); });
}

QCoro::Task<void> PlayerController::playChannel(LiveChannel channel)
{
    if (m_switching || m_closed)
        co_return;
    const auto alive = m_lifetime.guard();
    const std::optional<LiveChannel> previous = m_channel;
    const QString previousTitle = m_title;
    setSwitching(true);
    setChannel(channel);
    setTitle(channel.name);
    setControlsVisible(true);
    setGuide({});
    cancelHideTimer();

    std::optional<StreamSource> source;
    try {
        if (IptvBackend *client = api())
            source = co_await client->liveUrl(channel);
    } catch (const std::exception &e) {
        qCInfo(lcPlayer) << "Channel link failed:" << e.what();
    } catch (...) {
    }
    if (!alive)
        co_return;
    if (m_closed) {
        setSwitching(false);
        co_return;
    }
    if (source) {
        endRecovery();
        m_programme.reset();
        m_source = m_liveSource = *source;
        m_localFile = false;
        setLiveMode(true);
        resetPlayback();
        setReconnecting(true);
        openStream();
        loadGuide();
        startHideTimer();
        if (previous && previous->id != channel.id)
            m_previousChannel = previous;
        m_watch.channelPlayed(channel);
        if (m_request)
            m_request->notePlayed(channel);
    } else {
        setChannel(previous);
        setTitle(previousTitle);
        loadGuide();
        setFloatingMessage(QCoreApplication::translate("Player", "Couldn't switch to %1 — check the connection").arg(channel.name));
        startHideTimer();
    }
    if (alive)
        setSwitching(false);
}

QCoro::Task<void> PlayerController::loadGuide()
{
    IptvBackend *client = api();
    if (!m_channel || !client || m_closed)
        co_return;
    const auto alive = m_lifetime.guard();
    const qint64 id = m_channel->id;
    try {
        QList<EpgEntry> entries = co_await client->shortEpg(id);
        if (alive && !m_closed && m_channel && m_channel->id == id)
            setGuide(entries);
    } catch (...) {
    }
}

void PlayerController::openCatchup()
{
    startHideTimer();
    if (hasArchive() && !m_closed)
        emit catchupRequested();
}

void PlayerController::prepareCatchup(CatchupController *sheet)
{
    if (!sheet || !m_channel)
        return;
    sheet->setAppState(m_appState);
    sheet->setChannel(*m_channel);
    sheet->load();
}

void PlayerController::playCatchupFrom(CatchupController *sheet, int row)
{
    if (!sheet)
        return;
    if (const std::optional<EpgEntry> entry = sheet->entryAt(row))
        playCatchup(*entry);
}

void PlayerController::playCatchup(const EpgEntry &programme)
{
    if (m_closed || m_switching || !m_channel)
        return;
    catchupTask(programme);
}

QCoro::Task<void> PlayerController::catchupTask(EpgEntry programme)
{
    const auto alive = m_lifetime.guard();
    const LiveChannel channel = *m_channel;
    setSwitching(true);
    cancelHideTimer();
    // Titled at once, before its link arrives.
    std::unique_ptr<PlayerRequest> catchup(PlayerRequest::forCatchup({}, channel, programme, nullptr));
    setTitle(catchup->title());
    setControlsVisible(true);
    setReconnecting(true);
    std::optional<StreamSource> source;
    try {
        if (IptvBackend *client = api())
            source = co_await client->catchupUrl(channel, programme);
    } catch (const std::exception &e) {
        qCInfo(lcPlayer) << "Catch-up link failed:" << e.what();
    } catch (...) {
    }
    if (!alive)
        co_return;
    if (m_closed) {
        setSwitching(false);
        co_return;
    }
    if (source) {
        endRecovery();
        m_programme = programme;
        m_source = *source;
        m_localFile = false;
        setLiveMode(false);
        resetPlayback();
        openStream();
        startHideTimer();
    } else {
        setError(catchupFailedText());
        setReconnecting(false);
    }
    setSwitching(false);
}

bool PlayerController::handleKey(int key, bool autoRepeat)
{
    if (m_closed)
        return false;
    const bool live = m_liveMode && m_channel;
    switch (key) {
    case Qt::Key_Back:
        return false;
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_ChannelUp:
    case Qt::Key_PageUp:
    case Qt::Key_Up:
        if (live) {
            zap(+1);
            return true;
        }
        break;
    case Qt::Key_ChannelDown:
    case Qt::Key_PageDown:
    case Qt::Key_Down:
        if (live) {
            zap(-1);
            return true;
        }
        break;
    // The remote's last-channel key, and Backspace on a keyboard.
    case Qt::Key_LastNumberRedial:
    case Qt::Key_Backspace:
        if (live && !autoRepeat) {
            previousChannel();
            return true;
        }
        break;
    case Qt::Key_MediaRecord:
    case Qt::Key_R:
        if (live && !autoRepeat) {
            requestRecord();
            return true;
        }
        break;
    case Qt::Key_T:
    case Qt::Key_AudioCycleTrack:
    case Qt::Key_Subtitle:
        if (!autoRepeat) {
            m_extras->requestTrackPicker();
            startHideTimer();
            return true;
        }
        break;
    case Qt::Key_Z:
    case Qt::Key_Zoom:
        if (!autoRepeat) {
            m_extras->cyclePictureMode();
            return true;
        }
        break;
    case Qt::Key_I:
    case Qt::Key_Info:
        if (!autoRepeat) {
            m_extras->toggleInfo();
            return true;
        }
        break;
    case Qt::Key_X:
        if (!autoRepeat && m_extras->canChangeSpeed()) {
            m_extras->cycleSpeed();
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        if (live && !m_digits.isEmpty()) {
            commitNumber();
            return true;
        }
        break;
    default:
        if (key >= Qt::Key_0 && key <= Qt::Key_9 && live) {
            addDigit(key - Qt::Key_0);
            return true;
        }
        break;
    }
    if (!autoRepeat && !m_controlsVisible && !m_error) {
        showControls();
        return true;
    }
    return false;
}

// --- values

QString PlayerController::nowTitle() const
{
    if (!m_liveMode || m_guide.isEmpty() || m_guide.first().title.isEmpty())
        return QString();
    return tr("Now: %1").arg(m_guide.first().title);
}

QString PlayerController::numberBox() const
{
    if (m_numberNote)
        return *m_numberNote;
    if (!m_digits.isEmpty())
        return tr("CH %1").arg(m_digits);
    return QString();
}

QString PlayerController::formatTime(qint64 ms)
{
    const qint64 total = std::max<qint64>(0, ms) / 1000;
    const qint64 h = total / 3600, m = (total / 60) % 60, s = total % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

void PlayerController::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged();
}

void PlayerController::setChannel(const std::optional<LiveChannel> &channel)
{
    m_channel = channel;
    emit channelChanged();
    emit favoriteChanged();
}

void PlayerController::setLiveMode(bool on)
{
    if (m_liveMode == on)
        return;
    m_liveMode = on;
    emit liveModeChanged();
    emit nowTitleChanged();
}

void PlayerController::setStarted(bool on)
{
    if (m_started == on)
        return;
    m_started = on;
    emit startedChanged();
    emit loadingChanged();
}

void PlayerController::setReconnecting(bool on)
{
    if (m_reconnecting == on)
        return;
    m_reconnecting = on;
    emit reconnectingChanged();
}

void PlayerController::setError(const std::optional<QString> &error)
{
    if (!error)
        m_offersPauseDownload = false;
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
    emit loadingChanged();
}

void PlayerController::setControlsVisible(bool on)
{
    if (m_controlsVisible == on)
        return;
    m_controlsVisible = on;
    emit controlsVisibleChanged();
}

void PlayerController::setSwitching(bool on)
{
    if (m_switching == on)
        return;
    m_switching = on;
    emit switchingChanged();
}

void PlayerController::setGuide(const QList<EpgEntry> &guide)
{
    m_guide = guide;
    emit nowTitleChanged();
}

void PlayerController::setDigits(const QString &digits)
{
    if (m_digits == digits)
        return;
    m_digits = digits;
    emit numberBoxChanged();
}

void PlayerController::setNumberNote(const std::optional<QString> &note)
{
    if (m_numberNote == note)
        return;
    m_numberNote = note;
    emit numberBoxChanged();
}

void PlayerController::setFloatingMessage(const QString &message)
{
    m_floatingMessage = message;
    emit floatingMessageChanged();
    if (!message.isEmpty())
        m_floatingTimer.start(this, kFloatingMessage, [this] { setFloatingMessage(QString()); });
}

void PlayerController::setPosition(qint64 ms)
{
    if (m_positionMs == ms)
        return;
    m_positionMs = ms;
    emit positionChanged();
}

void PlayerController::setDuration(qint64 ms)
{
    if (m_durationMs == ms)
        return;
    m_durationMs = ms;
    emit durationChanged();
}
