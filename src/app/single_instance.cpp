#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kReply[] = "ok\n";

// The user's runtime folder (XDG_RUNTIME_DIR), or an owner-only folder of
// our own in the temporary folder when there is none.
QString runtimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QFileInfo(xdg).isDir())
        return xdg;
    const QString own = QDir::temp().filePath(QStringLiteral("pelicore-%1").arg(::getuid()));
    QDir().mkpath(own);
    ::chmod(QFile::encodeName(own).constData(), 0700);
    return own;
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent)
    , m_path(std::move(socketPath))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::socketPathFor(const QString &dataDir)
{
    // Programs with other data folders (tests, demos) are other instances.
    const QString folder = dataDir.isEmpty() ? QString() : QFileInfo(dataDir).absoluteFilePath();
    const QByteArray digest = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(runtimeFolder()).filePath(QStringLiteral("pelicore-%1.socket").arg(QString::fromLatin1(digest)));
}

bool SingleInstance::handOver(const QStringList &arguments, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray message = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    message += '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray reply;
    while (!reply.contains('\n') && socket.waitForReadyRead(timeoutMs))
        reply += socket.read(16);
    return reply.startsWith(kReply);
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::listen()
{
    if (isListening())
        return true;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    }
    // Somebody answers there: that one is the running program. (Listening
    // with owner-only access replaces the socket file instead of failing, so
    // this is asked first.)
    QLocalSocket probe;
    probe.connectToServer(m_path);
    if (probe.waitForConnected(1000))
        return false;
    // None, or a socket left by a program that ended without removing it.
    QLocalServer::removeServer(m_path);
    return m_server->listen(m_path);
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<QLocalSocket> guarded(socket);
        // What arrived so far of its one message; freed with the connection.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, guarded, buffer] {
            if (!guarded)
                return;
            *buffer += guarded->read(kMaxMessageBytes + 1 - buffer->size());
            if (buffer->size() > kMaxMessageBytes) {
                guarded->abort();
                return;
            }
            const qsizetype end = buffer->indexOf('\n');
            if (end < 0)
                return;
            const QJsonDocument doc = QJsonDocument::fromJson(buffer->left(end));
            buffer->clear();
            if (!doc.isArray()) {
                guarded->abort();
                return;
            }
            QStringList arguments;
            for (const QJsonValue &value : doc.array())
                arguments << value.toString();
            guarded->write(kReply);
            guarded->flush();
            guarded->disconnectFromServer();
            emit activated(arguments);
        });
    }
}
