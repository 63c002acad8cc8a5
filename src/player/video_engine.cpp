#include "player/video_engine.h"

#include "player/mpv_engine.h"

#include "domain/address_policy.h"

#include <QDir>
#include <QFileInfo>

VideoEngine::VideoEngine(QObject *parent)
    : QObject(parent)
{
}

VideoEngine::~VideoEngine() = default;

void VideoEngine::open(const QString &url, const QHash<QString, QString> &headers)
{
    const std::optional<QString> address = address_policy::streamAddress(url);
    m_addressRefused = !address;
    forgetStream();
    if (address) {
        openAddress(*address, headers);
        return;
    }
    // Nothing of the refused address reaches the player, and what played
    // before does not play on under the message. The error comes as a
    // change of its own, so a second refusal is reported again.
    stop();
    updateState({.playing = false, .hasVideo = false, .clearError = true});
    updateState({.error = address_policy::refusedStreamSentence()});
}

void VideoEngine::openLocalFile(const QString &path)
{
    m_addressRefused = false;
    forgetStream();
    openFile(localFileTarget(path));
}

QString VideoEngine::localFileTarget(const QString &path)
{
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void VideoEngine::setState(const VideoState &state)
{
    // An equal state emits nothing, so repeated identical updates cost bindings no work.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

// What was known of the stream before: a new one reports its own.
void VideoEngine::forgetStream()
{
    setTracks({});
    setBuffer({});
}

void VideoEngine::selectTrack(TrackKind, int) {}
void VideoEngine::setPictureMode(PictureMode) {}
void VideoEngine::setSpeed(double) {}
bool VideoEngine::startNextOpenAt(std::chrono::milliseconds) { return false; }

void VideoEngine::setTracks(const QList<MediaTrack> &tracks)
{
    if (tracks == m_tracks)
        return;
    m_tracks = tracks;
    emit tracksChanged();
}

void VideoEngine::setBuffer(const BufferRange &buffer)
{
    if (buffer == m_buffer)
        return;
    m_buffer = buffer;
    emit bufferChanged();
}

void VideoEngine::setInfo(const StreamInfo &info)
{
    if (info == m_info)
        return;
    m_info = info;
    emit infoChanged();
}

VideoEngine *createVideoEngine(bool libmpvMode, std::function<QString(const QString &)> wrapUrl,
                               QObject *parent)
{
    Q_UNUSED(libmpvMode);
    auto *engine = new MpvEngine(parent);
    engine->setUrlWrapper(std::move(wrapUrl));
    return engine;
}
