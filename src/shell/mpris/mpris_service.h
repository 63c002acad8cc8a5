#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class PlayerController;

// The desktop's media controls and the keyboard's media keys
// (org.mpris.MediaPlayer2.pelicore on the session bus): play, pause, stop,
// next and previous channel, seeking, and what plays (title, channel or film,
// picture, length, position) with the playback status. It acts on
// MediaSession's current player; without one it reports "Stopped".
class MprisService : public QObject
{
    Q_OBJECT
public:
    explicit MprisService(QObject *parent = nullptr);
    ~MprisService() override;

    // Registers on the session bus; false without one. A second program
    // (another data folder) takes a name of its own, ".instance<pid>".
    bool registerOnSessionBus();
    QString serviceName() const { return m_serviceName; }

    // What Raise does (the program brings its window to the front) and Quit.
    void setRaise(std::function<void()> raise) { m_raise = std::move(raise); }
    void setQuit(std::function<void()> quit) { m_quit = std::move(quit); }

    // --- what the two bus interfaces read and call
    PlayerController *player() const;
    QString playbackStatus() const;
    QVariantMap metadata() const;
    qint64 positionMicroseconds() const;
    bool canControl() const;
    bool canPlay() const;
    bool canGoNext() const;
    bool canSeek() const;
    void play();
    void pause();
    void playPause();
    void stop();
    void next();
    void previous();
    void seek(qint64 offsetMicroseconds);
    void setPosition(const QString &trackId, qint64 positionMicroseconds);
    void raise();
    void quit();

private:
    void follow();
    void sendChanged();

    QPointer<PlayerController> m_player;
    QList<QMetaObject::Connection> m_connections;
    QString m_serviceName;
    std::function<void()> m_raise;
    std::function<void()> m_quit;
    QVariantMap m_sentMetadata;
    QString m_sentStatus;
};
