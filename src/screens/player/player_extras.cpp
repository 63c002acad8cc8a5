/*
 * Looks after what surrounds playback: track choice, the live buffer, picture mode, speed and
 * stream figures. Engine signals refresh the track rows or are passed on as this object's own, and
 * user actions go to the engine, whose reports then update the tracks. streamOpened has to run for
 * each new stream: it sets the live flag and channel and arms the language preferences, which
 * onTracks applies once tracks are known. Picture mode and speed are held here and given to the
 * engine again at each open.
 */
#include "screens/player/player_extras.h"

#include "screens/player/picture_mode.h"
#include "state/app_state.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcPlayer)

PlayerExtras::PlayerExtras(QObject *parent) : QObject(parent) {}

void PlayerExtras::setEngine(VideoEngine *engine)
{
    // Returning early for the same engine keeps its signals from being connected twice, which
    // would double each notification.
    if (m_engine == engine)
        return;
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (m_engine) {
        connect(m_engine, &VideoEngine::tracksChanged, this, &PlayerExtras::onTracks);
        connect(m_engine, &VideoEngine::bufferChanged, this, &PlayerExtras::bufferChanged);
        // The behind-live figure moves with the position too.
        connect(m_engine, &VideoEngine::stateChanged, this, [this] {
            if (m_live)
                emit bufferChanged();
        });
        connect(m_engine, &VideoEngine::infoChanged, this, &PlayerExtras::infoChanged);
    }
    // Everything is announced again, also for a null engine, so the view does not go on showing
    // the former engine's tracks and figures.
    onTracks();
    emit bufferChanged();
    emit infoChanged();
}

void PlayerExtras::streamOpened(bool live, std::optional<qint64> channelId)
{
    // Zapping from one live channel to another leaves this false; the first open or a change
    // between live and film sets it.
    const bool changed = !m_opened || m_live != live;
    m_opened = true;
    m_live = live;
    // Dropping the channel for anything not live keeps a mode chosen there from being stored as
    // the channel's.
    m_channelId = live ? channelId : std::nullopt;
    // Must be set before the onTracks call at the end, which may already find tracks to apply the
    // preferences to.
    m_preferencesPending = true;
    if (changed)
        emit openedChanged();
    if (!m_engine)
        return;
    // A channel shows the mode kept for it; a film keeps the one of this session.
    if (m_live && m_channelId && m_appState) {
        const QString service = m_appState->activeServiceId().value_or(QString());
        const PictureMode kept = picture_mode::load(m_appState->storage(), service, *m_channelId);
        if (kept != m_pictureMode) {
            m_pictureMode = kept;
            emit pictureModeChanged();
        }
    }
    // Sent even when the mode did not change: setEngine passes on neither mode nor speed, so a new
    // engine first gets them here.
    applyPictureMode();
    // Live plays at its own pace.
    if (m_live && m_speed != 1.0) {
        // The former speed is not remembered, so a film opened after a live channel starts at 1.0
        // too.
        m_speed = 1.0;
        emit speedChanged();
    }
    m_engine->setSpeed(m_speed);
    // The list of the stream before is gone until the new one reports.
    onTracks();
}

void PlayerExtras::onTracks()
{
    m_tracks.setTracks(m_engine ? m_engine->tracks() : QList<MediaTrack>{});
    if (m_preferencesPending)
        applyPreferences();
    emit tracksChanged();
}

// Once per open, when the stream's tracks are first known.
void PlayerExtras::applyPreferences()
{
    if (!m_engine || !m_appState)
        return;
    const QList<MediaTrack> &list = m_engine->tracks();
    // A video track counts as well, so a stream without sound does not leave the preferences
    // pending. An empty list, or one with subtitles alone, waits for a later report.
    const bool anyAudio = std::any_of(list.cbegin(), list.cend(), [](const MediaTrack &t) {
        return t.kind == TrackKind::Audio || t.kind == TrackKind::Video;
    });
    if (!anyAudio)
        return;
    // Cleared before any selectTrack call: if the engine answers with tracksChanged, onTracks runs
    // again and must not repeat the choice over the user's own.
    m_preferencesPending = false;
    const Settings &settings = m_appState->settings();
    const auto selected = [&list](TrackKind kind) {
        for (const MediaTrack &t : list)
            if (t.kind == kind && t.selected)
                return t.id;
        return 0;
    };
    const std::optional<int> audio = track_choice::preferredTrack(list, TrackKind::Audio, settings.audioLanguage());
    // Selecting is skipped when the wanted track already plays.
    if (audio && *audio != selected(TrackKind::Audio))
        m_engine->selectTrack(TrackKind::Audio, *audio);
    const std::optional<int> subtitle
        = track_choice::preferredTrack(list, TrackKind::Subtitle, settings.subtitleLanguage());
    if (subtitle && *subtitle != selected(TrackKind::Subtitle))
        m_engine->selectTrack(TrackKind::Subtitle, *subtitle);
}

bool PlayerExtras::hasTrackChoice() const
{
    int audio = 0;
    for (const TrackListModel::Row &row : m_tracks.rows())
        audio += row.kind == TrackKind::Audio ? 1 : 0;
    // Audio needs two tracks to be a choice, while one subtitle track is enough because it can
    // also be turned off.
    return audio > 1 || hasSubtitles();
}

bool PlayerExtras::hasSubtitles() const
{
    for (const TrackListModel::Row &row : m_tracks.rows())
        if (row.kind == TrackKind::Subtitle && row.trackId > 0)
            return true;
    return false;
}

bool PlayerExtras::subtitlesOn() const
{
    for (const TrackListModel::Row &row : m_tracks.rows())
        if (row.kind == TrackKind::Subtitle && row.trackId > 0 && row.selected)
            return true;
    return false;
}

int PlayerExtras::audioTrack() const
{
    // Reads the engine's own list, not the rows; 0 means no audio track is selected.
    if (m_engine)
        for (const MediaTrack &t : m_engine->tracks())
            if (t.kind == TrackKind::Audio && t.selected)
                return t.id;
    return 0;
}

void PlayerExtras::selectRow(int row)
{
    const TrackListModel::Row *picked = m_tracks.rowAt(row);
    if (!picked || !m_engine)
        return;
    m_engine->selectTrack(picked->kind, picked->trackId);
}

void PlayerExtras::toggleSubtitles()
{
    if (!m_engine || !hasSubtitles())
        return;
    if (subtitlesOn()) {
        m_engine->selectTrack(TrackKind::Subtitle, 0);
        return;
    }
    // On again: the preferred language's track, else the first.
    const QString preferred = m_appState ? m_appState->settings().subtitleLanguage() : QString();
    const std::optional<int> wanted = track_choice::preferredTrack(m_engine->tracks(), TrackKind::Subtitle, preferred);
    // From here 0 means nothing found yet; the rows are then searched in order for the first real
    // subtitle track.
    int id = wanted.value_or(0);
    if (id == 0)
        for (const TrackListModel::Row &r : m_tracks.rows())
            if (r.kind == TrackKind::Subtitle && r.trackId > 0) {
                id = r.trackId;
                break;
            }
    if (id > 0)
        m_engine->selectTrack(TrackKind::Subtitle, id);
}

void PlayerExtras::requestTrackPicker()
{
    if (m_tracks.count() > 0)
        emit trackPickerRequested();
    else
        emit note(QCoreApplication::translate("Player", "This stream has no other audio or subtitles"));
}

// --- live

live_buffer::View PlayerExtras::liveView() const
{
    // The default view has known false and atEdge true, so without a live stream no delay is
    // shown.
    if (!m_engine || !m_live)
        return {};
    return live_buffer::view(m_engine->buffer(), m_engine->state().position.count());
}

QString PlayerExtras::behindLiveText() const
{
    const live_buffer::View v = liveView();
    if (!m_live || !v.known || v.atEdge)
        return QString();
    // 75 400 ms behind becomes 75 s and reads −1:15. Minutes are not carried into hours, so one
    // hour reads −60:00.
    const qint64 total = v.behindMs / 1000;
    return QStringLiteral("−%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

qint64 PlayerExtras::liveSkipTarget(qint64 positionMs, int seconds) const
{
    return live_buffer::skipTarget(m_engine ? m_engine->buffer() : BufferRange{}, positionMs, seconds);
}

bool PlayerExtras::seekToLiveEdge()
{
    if (!m_engine || !m_live)
        return false;
    // Passing the forward cache limit lets edgeTarget refuse a buffer that is at least nine tenths
    // full; false tells the caller that no seek was made.
    const std::optional<qint64> target = live_buffer::edgeTarget(m_engine->buffer(), kForwardCacheBytes);
    if (!target)
        return false;
    m_engine->seek(std::chrono::milliseconds(*target));
    // A seek alone would leave a paused channel standing at the edge.
    m_engine->play();
    return true;
}

// --- picture and speed

QString PlayerExtras::pictureModeText() const
{
    return picture_mode::label(m_pictureMode);
}

void PlayerExtras::applyPictureMode()
{
    if (m_engine)
        m_engine->setPictureMode(m_pictureMode);
}

void PlayerExtras::cyclePictureMode()
{
    // The mode is applied and announced before it is stored, so a failing write cannot hold back
    // the picture. During a film nothing is stored.
    m_pictureMode = picture_mode::next(m_pictureMode);
    applyPictureMode();
    emit pictureModeChanged();
    emit note(pictureModeText());
    if (m_live && m_channelId && m_appState) {
        try {
            picture_mode::save(m_appState->storage(), m_appState->activeServiceId().value_or(QString()), *m_channelId,
                               m_pictureMode);
        } catch (const std::exception &e) {
            // The mode still applies; it is only not kept.
            qCWarning(lcPlayer) << "Picture mode not kept:" << e.what();
        }
    }
}

QString PlayerExtras::speedText() const
{
    // Three significant digits without trailing zeros: 1.25 reads 1.25× and 1.0 reads 1×.
    return QString::number(m_speed, 'g', 3) + QStringLiteral("×");
}

void PlayerExtras::cycleSpeed()
{
    if (!canChangeSpeed() || !m_engine)
        return;
    // Compared with a small tolerance, since exact equality of doubles is fragile.
    const double *at = std::find_if(std::begin(kSpeeds), std::end(kSpeeds),
                                    [this](double s) { return std::abs(s - m_speed) < 1e-6; });
    // Both the last speed and one not in the list lead to the first entry; the end is tested
    // before at + 1 is formed.
    const double *next = at == std::end(kSpeeds) || at + 1 == std::end(kSpeeds) ? std::begin(kSpeeds) : at + 1;
    m_speed = *next;
    m_engine->setSpeed(m_speed);
    emit speedChanged();
    emit note(speedText());
}

void PlayerExtras::toggleInfo()
{
    m_infoVisible = !m_infoVisible;
    emit infoVisibleChanged();
}

QVariantMap PlayerExtras::info() const
{
    QVariantMap map;
    // Without an engine a default StreamInfo fills the map, so the view finds the same keys either
    // way.
    const StreamInfo i = m_engine ? m_engine->info() : StreamInfo{};
    map.insert(QStringLiteral("width"), i.width);
    map.insert(QStringLiteral("height"), i.height);
    // Scaling around the rounding keeps two decimals: 23.976 becomes 23.98.
    map.insert(QStringLiteral("fps"), std::round(i.fps * 100) / 100);
    map.insert(QStringLiteral("videoCodec"), i.videoCodec);
    map.insert(QStringLiteral("audioCodec"), i.audioCodec);
    map.insert(QStringLiteral("videoKbps"), double(i.videoBitrate / 1000));
    map.insert(QStringLiteral("audioKbps"), double(i.audioBitrate / 1000));
    map.insert(QStringLiteral("dropped"), double(i.droppedFrames));
    map.insert(QStringLiteral("bufferSeconds"), std::round(i.cacheSeconds * 10) / 10);
    // Bytes to MiB with one decimal: 5 767 168 bytes give 5.5.
    map.insert(QStringLiteral("bufferMiB"), std::round(double(i.cacheBytes) / (1024.0 * 1024.0) * 10) / 10);
    map.insert(QStringLiteral("hwdec"), i.hwdec);
    return map;
}
