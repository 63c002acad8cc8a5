#pragma once

#include "core/software_decoding.h"
#include "player/media_tracks.h"
#include "player/video_state.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

// How the picture fills its surface.
enum class VideoFit { Contain, Cover };


// The base of the video engines: it owns the observable playback state that
// screens subscribe to. Everything runs on the UI thread.
class VideoEngine : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool playing READ playing NOTIFY stateChanged)
    Q_PROPERTY(qint64 position READ positionMs NOTIFY stateChanged)
    Q_PROPERTY(qint64 duration READ durationMs NOTIFY stateChanged)
    Q_PROPERTY(bool hasVideo READ hasVideo NOTIFY stateChanged)
    Q_PROPERTY(bool buffering READ buffering NOTIFY stateChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY stateChanged)
public:
    explicit VideoEngine(QObject *parent = nullptr);
    ~VideoEngine() override;

    const VideoState &state() const { return m_state; }

    // Opens a stream named by a service. Only a network address the address
    // policy accepts is opened (trimmed); anything else is refused before the
    // player sees it: what played stops and the state ends with the policy's
    // sentence as its error. Failures never throw: they arrive as the
    // state's error.
    void open(const QString &url, const QHash<QString, QString> &headers = {});
    // Opens a local file that the program saved or the user named himself,
    // always as a plain file (an absolute path), never as a protocol.
    void openLocalFile(const QString &path);
    // Whether the last open was refused by the address policy.
    bool addressRefused() const { return m_addressRefused; }
    // How a local path is handed to the player: absolute and cleaned, so
    // that no part of it can read as a protocol ("av://x" names a file).
    static QString localFileTarget(const QString &path);
    Q_INVOKABLE virtual void play() = 0;
    Q_INVOKABLE virtual void playOrPause() = 0;
    virtual void seek(std::chrono::milliseconds position) = 0;
    // `level` 0..1; 1 is full volume.
    Q_INVOKABLE virtual void setVolume(double level) = 0;
    Q_INVOKABLE virtual void stop() = 0;
    // After dispose no other method may be called.
    virtual void dispose() = 0;

    // Tracks, picture and speed. The base does nothing: an engine without
    // them shows the stream as it comes.
    // Selects a track of `kind` by its id; 0 turns subtitles off.
    virtual void selectTrack(TrackKind kind, int id);
    virtual void setPictureMode(PictureMode mode);
    // 1.0 is normal speed.
    virtual void setSpeed(double speed);
    // Where the next open begins (a film resumed). True when the engine
    // starts there itself, so nothing of the beginning shows first; the base
    // cannot, and the caller seeks once the picture shows.
    virtual bool startNextOpenAt(std::chrono::milliseconds position);
    const QList<MediaTrack> &tracks() const { return m_tracks; }
    const BufferRange &buffer() const { return m_buffer; }
    const StreamInfo &info() const { return m_info; }

    Q_INVOKABLE void openUrl(const QString &url) { open(url); }
    Q_INVOKABLE void seekTo(qint64 positionMs) { seek(std::chrono::milliseconds(positionMs)); }

    bool playing() const { return m_state.playing; }
    qint64 positionMs() const { return m_state.position.count(); }
    qint64 durationMs() const { return m_state.duration.count(); }
    bool hasVideo() const { return m_state.hasVideo; }
    bool buffering() const { return m_state.buffering; }
    QString errorText() const { return m_state.error.value_or(QString()); }

signals:
    void stateChanged();
    void tracksChanged();
    void bufferChanged();
    void infoChanged();

protected:
    // An address the policy accepted (network scheme, trimmed).
    virtual void openAddress(const QString &address, const QHash<QString, QString> &headers) = 0;
    // An absolute local path (localFileTarget).
    virtual void openFile(const QString &path) = 0;

    // Replaces the state and notifies when something changed.
    void setState(const VideoState &state);
    void updateState(const VideoStateChange &change) { setState(m_state.copyWith(change)); }
    // Each notifies when the value changed.
    void setTracks(const QList<MediaTrack> &tracks);
    void setBuffer(const BufferRange &buffer);
    void setInfo(const StreamInfo &info);

private:
    void forgetStream();

    VideoState m_state;
    QList<MediaTrack> m_tracks;
    BufferRange m_buffer;
    StreamInfo m_info;
    bool m_addressRefused = false;
};

// Creates the engine for a screen. The libmpv mode is the caller's choice of
// how network streams are opened; it does not change the kind of engine.
// `wrapUrl` turns a network URL opened without headers into the stream
// proxy's address for it.
VideoEngine *createVideoEngine(bool libmpvMode, std::function<QString(const QString &)> wrapUrl,
                               QObject *parent = nullptr);
