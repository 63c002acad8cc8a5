#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A picture host on 127.0.0.1 whose answer never ends: after the head it
// keeps writing a PNG-looking body for as long as the client reads. The
// head may announce a length (which it then does not keep to), send the
// body chunked, or say nothing about it.
class EndlessPictureServer : public QObject
{
public:
    enum class Framing { NoLength, Chunked, AnnouncedLength };

    explicit EndlessPictureServer(Framing framing, qint64 announced = 0, QObject *parent = nullptr)
        : QObject(parent), m_framing(framing), m_announced(announced)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &EndlessPictureServer::onConnection);
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QUrl url(const QString &path = QStringLiteral("/poster.png")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    qint64 bytesSent() const { return m_sent; }
    int connections() const { return m_connections; }
    bool clientGone() const { return m_gone; }

private:
    static constexpr qint64 kChunk = 64 * 1024;

    void onConnection()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++m_connections;
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                m_request += socket->readAll();
                if (m_started || !m_request.contains("\r\n\r\n"))
                    return;
                m_started = true;
                QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
                if (m_framing == Framing::Chunked)
                    head += "Transfer-Encoding: chunked\r\n";
                else if (m_framing == Framing::AnnouncedLength)
                    head += "Content-Length: " + QByteArray::number(m_announced) + "\r\n";
                else
                    head += "Connection: close\r\n";
                socket->write(head + "\r\n");
                feed(socket);
            });
            connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { feed(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                m_gone = true;
                socket->deleteLater();
            });
        }
    }

    // Keeps a little queued, so the body only grows as fast as it is read.
    void feed(QTcpSocket *socket)
    {
        if (!m_started || socket->state() != QAbstractSocket::ConnectedState)
            return;
        while (socket->bytesToWrite() < 4 * kChunk) {
            QByteArray piece(kChunk, '\x89');
            if (m_framing == Framing::Chunked)
                piece = QByteArray::number(kChunk, 16) + "\r\n" + piece + "\r\n";
            socket->write(piece);
            m_sent += kChunk;
        }
    }

    QTcpServer m_server;
    Framing m_framing;
    qint64 m_announced;
    QByteArray m_request;
    bool m_started = false;
    qint64 m_sent = 0;
    int m_connections = 0;
    bool m_gone = false;
};
