#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

class QTcpSocket;

// A scripted HTTP/1.1 server on 127.0.0.1 for tests. Each request is answered
// by the handler; every request is recorded (raw request line with the query
// exactly as sent, and the headers in the order they arrived).
struct FakeRequest
{
    QByteArray method;
    QByteArray target;                                 // raw path?query as sent
    QList<std::pair<QByteArray, QByteArray>> headers;  // in arrival order
    QByteArray path() const;                           // target before '?'
    QByteArray rawQuery() const;                       // target after '?', undecoded
    QUrlQuery query() const;                           // decoded (form: '+' is a space)
    QByteArray header(const QByteArray &name) const;   // case-insensitive; empty when absent
    bool hasHeader(const QByteArray &name) const;
};

struct FakeResponse
{
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;  // e.g. {"Content-Type", "application/json"}
    QByteArray body;
    int delayMs = 0;          // wait before sending anything
    bool stall = false;       // send the head (and `stallAfterBytes` of the body), then nothing
    qint64 stallAfterBytes = 0;
    bool closeEarly = false;  // announce the full length, send half the body, close
    bool honourRange = true;  // answer Range requests with 206 from `body`
    bool noContentLength = false;
    int chunkBytes = 0;       // >0: write the body in pieces of this size, one per event-loop turn

    static FakeResponse json(const QByteArray &body, int status = 200);
    static FakeResponse text(const QByteArray &body, int status = 200,
                             const QByteArray &contentType = "text/plain");
    static FakeResponse redirect(const QByteArray &location, int status = 302);
};

class FakeHttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<FakeResponse(const FakeRequest &)>;

    explicit FakeHttpServer(QObject *parent = nullptr);
    ~FakeHttpServer() override;

    // Answers every request with `handler`; the default answers 404.
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Serves fixed bodies by path (exact match on the path before '?');
    // other paths fall through to the handler.
    void route(const QByteArray &path, const FakeResponse &response) { m_routes.insert(path, response); }

    quint16 port() const;
    QUrl url(const QString &pathAndQuery = QString()) const; // http://127.0.0.1:PORT + path
    QString baseUrl() const;                                 // http://127.0.0.1:PORT

    QList<FakeRequest> requests;
    int requestCount(const QByteArray &path) const;
    // Closes every open client connection at once.
    void dropAll();

private:
    void onConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QPointer<QTcpSocket> socket, const FakeRequest &request);

    QTcpServer m_server;
    Handler m_handler;
    QMap<QByteArray, FakeResponse> m_routes;
    QMap<QTcpSocket *, QByteArray> m_buffers;
};
