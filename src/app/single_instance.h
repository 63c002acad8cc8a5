#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

// One running program per user and data folder. The first one listens on a
// local socket only this user can open; a later start hands its arguments to
// it (handOver) and ends. A socket left behind by a crashed program answers
// no one and is replaced by listen().
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `socketPath` from socketPathFor().
    explicit SingleInstance(QString socketPath, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket of the program that keeps its data in `dataDir` (empty: the
    // default folder), in the user's runtime folder.
    static QString socketPathFor(const QString &dataDir);

    // Hands `arguments` to the running program; true once it confirmed them.
    // Blocks up to `timeoutMs`; needs no event loop.
    bool handOver(const QStringList &arguments, int timeoutMs = 3000) const;
    // Starts listening; false when another program already does (or the
    // socket cannot be made).
    bool listen();
    bool isListening() const;

    // At most this many bytes of one message are read.
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;

signals:
    // A later start, with its arguments (possibly none: it only asks for the window).
    void activated(const QStringList &arguments);

private:
    void acceptConnections();

    QString m_path;
    QLocalServer *m_server = nullptr;
};
