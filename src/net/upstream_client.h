#pragma once

#include "net/http_response_parser.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <utility>

class QSocketNotifier;
class QTcpSocket;
class UpstreamClient;

// One GET request and its response, read over a plain or TLS connection of
// the client's own. Bytes are taken from the connection only as fast as the
// reader takes them (the connection's buffer is bounded), and a body with a
// length moves from the socket to the reader without another copy.
// Lives on the thread of its client; delete it with deleteLater().
class UpstreamResponse : public QObject
{
    Q_OBJECT
public:
    ~UpstreamResponse() override;

    QUrl url() const { return m_url; }
    bool hasHead() const { return m_headSeen; }
    int status() const { return m_parser.status(); }
    QByteArray header(QByteArrayView name) const { return m_parser.header(name); }

    // Body bytes that can be read now.
    qint64 bytesAvailable() const;
    QByteArray read(qint64 maxSize);
    qint64 read(char *data, qint64 maxSize);
    // The whole body has been read, or the response failed.
    bool isFinished() const { return m_finished; }
    bool failed() const { return m_failed; }
    QString errorString() const { return m_error; }

    // From now on the body is read straight from a plain connection into the
    // reader's buffer, without passing through Qt's socket buffer (the
    // response takes the connection over from its Qt socket). For bodies with
    // a length or ending at the close; does nothing otherwise.
    void readDirectly();

    // Closes the connection; the response fails with "Aborted.".
    void abort();

Q_SIGNALS:
    void headReceived();
    void readyRead();
    // Sent once, on the next event-loop turn after the response ended.
    void finished();

private:
    friend class UpstreamClient;
    UpstreamResponse(UpstreamClient *client, QUrl url, QByteArray request, QString origin, qint64 bufferBytes);

    void connectSocket(QTcpSocket *socket, bool reused);
    void sendRequest();
    void onReadable();
    void onRawReadable();
    qint64 readRaw(char *data, qint64 maxSize);
    void onClosed();
    void onSocketError();
    void decodeBuffered();
    qint64 rawLeft() const;
    void complete();
    void fail(const QString &why);
    void endOnNextTurn();
    void releaseSocket(bool reusable);

    QPointer<UpstreamClient> m_client;
    QUrl m_url;
    QByteArray m_request;
    QString m_origin;
    qint64 m_bufferBytes;
    QTcpSocket *m_socket = nullptr;
    bool m_reused = false;
    qintptr m_raw = -1;                 // the connection once taken over from Qt
    QSocketNotifier *m_rawNotifier = nullptr;
    bool m_retried = false;
    qint64 m_received = 0;     // raw bytes received on this connection for this request
    HttpResponseParser m_parser;
    QByteArray m_body;         // decoded body bytes waiting for the reader
    bool m_headSeen = false;
    bool m_closed = false;     // the server closed the connection
    bool m_finished = false;
    bool m_failed = false;
    bool m_endQueued = false;
    QString m_error;
};

// The proxy's upstream client: plain HTTP/1.1 GETs over connections it keeps
// open between requests to the same server (as players ask for segment after
// segment). Certificates of https servers are checked as usual.
class UpstreamClient : public QObject
{
    Q_OBJECT
public:
    struct Deleter
    {
        void operator()(UpstreamResponse *response) const;
    };
    using ResponsePtr = std::unique_ptr<UpstreamResponse, Deleter>;

    explicit UpstreamClient(QObject *parent = nullptr);
    ~UpstreamClient() override;

    // Starts a GET of an absolute http or https URL with these extra headers
    // (Host is added). `bufferBytes` bounds what is read ahead of the reader.
    ResponsePtr get(const QUrl &url, const QList<std::pair<QByteArray, QByteArray>> &headers,
                    qint64 bufferBytes);

    // Ends every response in progress and closes every kept connection.
    void abortAll();

    int activeCount() const { return int(m_active.size()); }
    int idleCount() const;

private:
    friend class UpstreamResponse;
    struct Idle
    {
        QTcpSocket *socket;
        qint64 sinceMs;
    };

    QTcpSocket *takeIdle(const QString &origin);
    void keepIdle(const QString &origin, QTcpSocket *socket);
    void dropIdle(QTcpSocket *socket);
    void sweepIdle();
    QTcpSocket *newSocket(const QUrl &url);

    QSet<UpstreamResponse *> m_active;
    QHash<QString, QList<Idle>> m_idle;
    QTimer m_sweep;
};
