#pragma once

#include "core/lifetime.h"
#include "player/video_engine.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <functional>
#include <optional>

struct mpv_handle;
struct mpv_node;
struct mpv_event_property;

// One libmpv player. The handle is created on first use; libmpv's threads only
// wake this object up, and its events are read and turned into signals on the
// UI thread. Observed values are kept as they arrive, never fetched by
// blocking calls. Making a player starts loading libmpv in the background
// (MpvLibrary); handle() waits for that load when it is still running.
class MpvPlayer : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // "libmpv" draws through a render context (the video item); "null" for
        // engines that never show a picture (tests, tools).
        QByteArray videoOutput = "libmpv";
        // Empty: libmpv's own choice.
        QByteArray audioOutput;
    };

    explicit MpvPlayer(const Options &options, QObject *parent = nullptr);
    ~MpvPlayer() override;

    // The handle, created and initialised on first call; nullptr when libmpv
    // cannot be started or after destroy().
    mpv_handle *handle();
    bool created() const { return m_handle != nullptr; }
    // Why handle() gave nullptr: one sentence for the user.
    QString failure() const;

    bool setPropertyString(const char *name, const QByteArray &value);
    bool setPropertyDouble(const char *name, double value);
    bool setPropertyFlag(const char *name, bool value);
    // Sets a string-list property from `values` (an empty list clears it).
    bool setPropertyStringList(const char *name, const QList<QByteArray> &values);
    bool command(const QList<QByteArray> &args);
    // Blocking read, for diagnostics and tests only.
    std::optional<QByteArray> propertyString(const char *name);

    void destroy();

signals:
    void playingChanged(bool playing);
    void positionChanged(std::chrono::milliseconds position);
    void durationChanged(std::chrono::milliseconds duration);
    void bufferingChanged(bool buffering);
    void videoWidthChanged(qint64 width);
    void errorReported(const QString &error);
    void tracksReported(const QList<MediaTrack> &tracks);
    void bufferReported(const BufferRange &buffer);
    void infoReported(const StreamInfo &info);

private:
    static void onWakeup(void *ctx);
    void drainEvents();
    void updatePlaying();
    void readTracks(const mpv_node *node);
    void readCacheState(const mpv_node *node);
    void readInfo(uint64_t id, const mpv_event_property *prop);

    Options m_options;
    StreamInfo m_info;
    mpv_handle *m_handle = nullptr;
    bool m_failed = false;
    std::atomic<bool> m_drainQueued{false};

    bool m_fileActive = false;
    bool m_paused = false;
    bool m_eof = false;
    bool m_hadVideo = false;
    bool m_playing = false;
    int64_t m_dropped = 0;
    int64_t m_decoderDropped = 0;
    Lifetime m_lifetime;
};

// The libmpv video engine. Until libmpv has finished loading (it loads on a
// worker thread from the engine's construction) the engine never waits for it:
// an open is kept and made once it is loaded, the fit and volume are applied
// then, and play, pause and seek do nothing, as nothing can be playing yet.
class MpvEngine : public VideoEngine
{
    Q_OBJECT
public:
    using Options = MpvPlayer::Options;
    // Turns a network URL into the address the engine reads it from (the
    // stream proxy's); handed in by whoever makes the engine.
    using UrlWrapper = std::function<QString(const QString &url)>;

    explicit MpvEngine(QObject *parent = nullptr);
    explicit MpvEngine(const Options &options, QObject *parent = nullptr);
    ~MpvEngine() override;

    void play() override;
    void playOrPause() override;
    void seek(std::chrono::milliseconds position) override;
    void setVolume(double level) override;
    void stop() override;
    void dispose() override;
    void selectTrack(TrackKind kind, int id) override;
    void setPictureMode(PictureMode mode) override;
    void setSpeed(double speed) override;
    bool startNextOpenAt(std::chrono::milliseconds position) override;

    // Network streams opened without headers are read through this; without
    // one they are read directly.
    void setUrlWrapper(UrlWrapper wrap) { m_wrapUrl = std::move(wrap); }

    // The libmpv handle the video item binds its render context to; created on
    // first use. nullptr after dispose, while libmpv is still loading (see
    // playerReady) and when it cannot be used.
    mpv_handle *mpvHandle();
    // False while libmpv is still loading for this engine.
    bool libraryReady() const { return !m_waitingForLibrary; }
    // The picture's scaling on the video surface.
    void setFit(VideoFit fit);
    // A video surface is bound to this engine (or no longer). While one is
    // bound but cannot draw yet, opens wait for it: libmpv gives up the video
    // of a file that starts without its render context.
    void setViewAttached(bool attached);
    void setViewReady();
    bool disposed() const { return m_disposed; }

    // For tests and diagnostics.
    MpvPlayer *player() const { return m_player; }

    // The options libavformat gets for every stream: segments without a
    // media extension are read (the stream proxy names them /p?u=…), and
    // whatever a stream opens inside itself (variants, keys, segments) may
    // only use network protocols, never a local file.
    static const QByteArray kLavfOptions;

signals:
    // Emitted at the start of dispose, while the handle is still valid: a
    // video item lets go of it here.
    void disposing();
    // libmpv has finished loading after this engine was made: mpvHandle() now
    // answers for good. Emitted before a kept open is made.
    void playerReady();


protected:
    void openAddress(const QString &address, const QHash<QString, QString> &headers) override;
    void openFile(const QString &path) override;
    // Every property write goes through here (decode mode, one-time options).
    virtual bool writeOption(const char *name, const QByteArray &value);
    // Hands libmpv the media with the header lines for its requests.
    virtual void loadMedia(const QString &target, const QList<QByteArray> &headerLines);

private:
    void preparePlayer();
    void applyPicture();
    void flushPendingLoad();
    void onLibraryLoaded();

    MpvPlayer *m_player;
    UrlWrapper m_wrapUrl;
    QList<QMetaObject::Connection> m_subscriptions;
    bool m_configured = false;
    std::optional<bool> m_appliedDecodeMode;
    bool m_disposed = false;
    bool m_viewAttached = false;
    bool m_viewReady = false;
    struct Load
    {
        QString target;
        QList<QByteArray> headerLines;
        bool localFile = false;
        std::optional<std::chrono::milliseconds> start;
    };
    struct KeptOpen
    {
        QString address;
        QHash<QString, QString> headers;
        bool localFile = false;
    };
    // Prepares the player for an open; false (with the error set) when it
    // cannot be used.
    bool beginOpen(const KeptOpen &open);
    void queueLoad(Load load);

    std::optional<Load> m_pendingLoad;

    std::optional<std::chrono::milliseconds> m_nextStart;
    bool m_waitingForLibrary = false;
    std::optional<KeptOpen> m_openAfterLoad;
    std::optional<VideoFit> m_fit;
    std::optional<PictureMode> m_pictureMode;
    std::optional<double> m_speed;
    std::optional<double> m_volume;
    Lifetime m_lifetime;
};
