/*
 * Offers the current player to the desktop over the D-Bus media player interfaces. Two adaptors
 * translate bus properties and calls into methods of MprisService, which act on the player that
 * MediaSession names. follow() attaches to that player's signals, and each of them leads to
 * sendChanged(), which compares with what was last sent and emits PropertiesChanged by hand.
 * Nothing is sent until registerOnSessionBus() has obtained a name. Player times are in
 * milliseconds and bus times in microseconds, so values are converted on the way in and out.
 */
#include "shell/mpris/mpris_service.h"

#include "core/media_session.h"
#include "screens/player/player_controller.h"
#include "ui/player_request.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QUrl>

namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kBaseName = QStringLiteral("org.mpris.MediaPlayer2.pelicore");

// The desktop fetches the picture itself: only a web address is passed on,
// never one that names a local file or another scheme.
QString pictureAddress(const std::optional<QString> &address)
{
    if (!address)
        return {};
    const QUrl url(*address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url.toString(QUrl::FullyEncoded);
}

// org.mpris.MediaPlayer2
class RootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    // The object passed as parent must be the one registered on the bus, since QtDBus looks for
    // adaptors among its direct children. It also owns the adaptor.
    RootAdaptor(MprisService *service, QObject *object) : QDBusAbstractAdaptor(object), m_service(service) {}
    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Pelicore"); }
    QString desktopEntry() const { return QStringLiteral("org.pelicore.Pelicore"); }
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }
public slots:
    void Raise() { m_service->raise(); }
    void Quit() { m_service->quit(); }

private:
    MprisService *m_service;
};

// org.mpris.MediaPlayer2.Player
class PlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoNext)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPlay)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    PlayerAdaptor(MprisService *service, QObject *object) : QDBusAbstractAdaptor(object), m_service(service) {}
    QString playbackStatus() const { return m_service->playbackStatus(); }
    // Speed is fixed: minimum and maximum read this same value, and the setter accepts a write
    // from the bus but drops it. Volume works the same way.
    double rate() const { return 1.0; }
    void setRate(double) {}
    QVariantMap metadata() const { return m_service->metadata(); }
    double volume() const { return 1.0; }
    void setVolume(double) {}
    qlonglong position() const { return m_service->positionMicroseconds(); }
    bool canGoNext() const { return m_service->canGoNext(); }
    bool canPlay() const { return m_service->canPlay(); }
    bool canSeek() const { return m_service->canSeek(); }
    bool canControl() const { return m_service->canControl(); }
public slots:
    void Next() { m_service->next(); }
    void Previous() { m_service->previous(); }
    void Pause() { m_service->pause(); }
    void PlayPause() { m_service->playPause(); }
    void Stop() { m_service->stop(); }
    void Play() { m_service->play(); }
    void Seek(qlonglong offset) { m_service->seek(offset); }
    void SetPosition(const QDBusObjectPath &track, qlonglong position) { m_service->setPosition(track.path(), position); }
    void OpenUri(const QString &) {} // no address from the bus is opened

private:
    MprisService *m_service;
};

// Channel 42 gives a path ending in /42. A player without a channel, or one whose id is not
// positive, gives 0, since a minus sign is not allowed in an object path.
QString trackId(const PlayerController *player)
{
    // One id per opened stream or channel; a D-Bus object path.
    const qint64 channel = player->channel() ? player->channel()->id : 0;
    return QStringLiteral("/org/pelicore/track/%1").arg(channel > 0 ? channel : 0);
}

} // namespace

MprisService::MprisService(QObject *parent)
    : QObject(parent)
{
    // Created without keeping a pointer: as children of this object they are deleted with it, so
    // their pointer back to the service does not outlive it.
    new RootAdaptor(this, this);
    new PlayerAdaptor(this, this);
    connect(&MediaSession::instance(), &MediaSession::changed, this, &MprisService::follow);
    // Picks up a player that was already current before this object connected.
    follow();
}

MprisService::~MprisService()
{
    // An empty name means registration did not succeed or was not tried, so there is nothing to
    // take back.
    if (!m_serviceName.isEmpty()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(kObjectPath);
        bus.unregisterService(m_serviceName);
    }
}

bool MprisService::registerOnSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The object goes up before the name, so a client that reacts to the name appearing finds the
    // object in place.
    if (!bus.registerObject(kObjectPath, this))
        return false;
    // The plain name is taken by one process at a time. A second instance with process id 4321
    // falls back to the same name ending in ".instance4321". Whichever succeeds is kept for the
    // destructor and tells sendChanged() that it may send.
    for (const QString &name : {kBaseName, kBaseName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid())}) {
        if (bus.registerService(name)) {
            m_serviceName = name;
            return true;
        }
    }
    // Neither name could be had, so the object is withdrawn and a later call can start afresh.
    bus.unregisterObject(kObjectPath);
    return false;
}

// A player that has closed counts as none, even while it is still the current session. The methods
// below go through here, so they report "Stopped" or do nothing in that case.
PlayerController *MprisService::player() const
{
    return m_player && !m_player->closed() ? m_player.data() : nullptr;
}

void MprisService::follow()
{
    // Connections to the previous player go first; otherwise its signals would still cause
    // updates, and following the same player twice would double them.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    // The cast gives null when the session is empty or held by another kind of object, and the
    // service then reports no player.
    m_player = qobject_cast<PlayerController *>(MediaSession::instance().current());
    if (m_player) {
        const auto all = [this] { sendChanged(); };
        // The loop needs one common type for the listed member pointers, so a signal added here
        // must have the same signature as the others.
        for (auto signal : {&PlayerController::titleChanged, &PlayerController::nowTitleChanged,
                            &PlayerController::channelChanged, &PlayerController::playingChanged,
                            &PlayerController::durationChanged, &PlayerController::liveModeChanged,
                            &PlayerController::startedChanged, &PlayerController::closedChanged})
            m_connections << connect(m_player, signal, this, all);
    }
    // Sent for a change of player too, including to none, so the desktop does not go on showing
    // the old title.
    sendChanged();
}

QString MprisService::playbackStatus() const
{
    const PlayerController *p = player();
    if (!p)
        return QStringLiteral("Stopped");
    // Whatever is open but not playing counts as paused, which includes a stream that has yet to
    // start.
    return p->playing() ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QVariantMap MprisService::metadata() const
{
    const PlayerController *p = player();
    if (!p)
        return {};
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId(p))));
    if (p->hasChannel()) {
        // Live TV: the programme on now as the title, the channel beside it.
        const QString now = p->liveMode() && !p->guide().isEmpty() ? p->guide().first().title : QString();
        // Without a current programme, or when watching something other than the live stream, the
        // channel's name stands in as the title.
        map.insert(QStringLiteral("xesam:title"), now.isEmpty() ? p->channel()->name : now);
        map.insert(QStringLiteral("xesam:album"), p->channel()->name);
        map.insert(QStringLiteral("xesam:artist"), QStringList{p->channel()->name});
        const QString art = pictureAddress(p->channel()->logoUrl);
        if (!art.isEmpty())
            map.insert(QStringLiteral("mpris:artUrl"), art);
    } else {
        map.insert(QStringLiteral("xesam:title"), p->title());
    }
    // Length is left out for live streams and while the duration is unknown. 90 000 ms is sent as
    // 90 000 000.
    if (p->duration() > 0 && !p->liveMode())
        map.insert(QStringLiteral("mpris:length"), qlonglong(p->duration()) * 1000);
    return map;
}

qint64 MprisService::positionMicroseconds() const
{
    const PlayerController *p = player();
    return p ? p->position() * 1000 : 0;
}

bool MprisService::canControl() const
{
    return player() != nullptr;
}

bool MprisService::canPlay() const
{
    return player() != nullptr;
}

bool MprisService::canGoNext() const
{
    const PlayerController *p = player();
    return p && p->hasChannel();
}

bool MprisService::canSeek() const
{
    const PlayerController *p = player();
    // Requiring a positive duration also gives seek() a valid range to clamp to.
    return p && !p->hasChannel() && p->duration() > 0;
}

void MprisService::play()
{
    // The player offers a toggle, so play and pause first check the present state; a repeated Play
    // would otherwise pause.
    if (PlayerController *p = player(); p && !p->playing())
        p->togglePlayPause();
}

void MprisService::pause()
{
    if (PlayerController *p = player(); p && p->playing())
        p->togglePlayPause();
}

void MprisService::playPause()
{
    if (PlayerController *p = player())
        p->togglePlayPause();
}

void MprisService::stop()
{
    if (PlayerController *p = player())
        p->close();
}

void MprisService::next()
{
    if (canGoNext())
        player()->zap(+1);
}

void MprisService::previous()
{
    // Stepping back has the same condition as stepping forward: a channel must be open.
    if (canGoNext())
        player()->zap(-1);
}

void MprisService::seek(qint64 offsetMicroseconds)
{
    if (!canSeek())
        return;
    PlayerController *p = player();
    // The offset is relative and the result is held within the stream. At 5 000 ms, an offset of
    // -10 000 000 gives 5 000 - 10 000 = -5 000, which becomes 0. Parts of a millisecond are cut
    // off.
    const qint64 target = std::clamp(p->position() + offsetMicroseconds / 1000, qint64(0), p->duration());
    p->releaseDrag(double(target));
}

void MprisService::setPosition(const QString &track, qint64 positionMicroseconds)
{
    // A request naming another track is ignored. canSeek() comes first because it establishes that
    // player() is not null before trackId() reads from it.
    if (!canSeek() || track != trackId(player()))
        return;
    const qint64 target = positionMicroseconds / 1000;
    // Unlike seek(), an absolute position outside the stream is dropped and not moved to the
    // nearest end.
    if (target < 0 || target > player()->duration())
        return;
    player()->releaseDrag(double(target));
}

void MprisService::raise()
{
    if (m_raise)
        m_raise();
}

void MprisService::quit()
{
    // A handler, when set, takes over quitting completely; otherwise the application's event loop
    // is told to end.
    if (m_quit)
        m_quit();
    else
        QCoreApplication::quit();
}

void MprisService::sendChanged()
{
    // Returning before the comparison leaves the remembered values untouched, so the first update
    // after registration carries everything that differs from the initial empty ones.
    if (m_serviceName.isEmpty())
        return;
    // Only what changed, as the desktop's widgets expect.
    QVariantMap changed;
    const QVariantMap meta = metadata();
    if (meta != m_sentMetadata) {
        m_sentMetadata = meta;
        changed.insert(QStringLiteral("Metadata"), meta);
    }
    const QString status = playbackStatus();
    if (status != m_sentStatus) {
        m_sentStatus = status;
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    if (changed.isEmpty())
        return;
    // The abilities depend on the same player and go along with each update without being
    // compared. Position is not included; clients read that property when they need it.
    changed.insert(QStringLiteral("CanGoNext"), canGoNext());
    changed.insert(QStringLiteral("CanGoPrevious"), canGoNext());
    changed.insert(QStringLiteral("CanSeek"), canSeek());
    changed.insert(QStringLiteral("CanControl"), canControl());
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The arguments must keep this order and these types: the interface concerned, the new values,
    // then the names of properties changed without a value. The last list is empty because the
    // values are sent along.
    signal << kPlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

#include "mpris_service.moc"
