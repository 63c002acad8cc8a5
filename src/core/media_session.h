#pragma once

#include <QObject>
#include <QPointer>

// The player the desktop's media controls act on: the newest full-screen
// player that is still open. The player registers itself when it is made;
// whoever offers media controls (the MPRIS service) follows `changed`.
class MediaSession : public QObject
{
    Q_OBJECT
public:
    static MediaSession &instance();

    QObject *current() const { return m_current; }
    // `player` becomes the current one until it is destroyed or another comes.
    void setCurrent(QObject *player);

signals:
    void changed();

private:
    QPointer<QObject> m_current;
};
