/*
 * Serves scripted HTTP answers on a loopback port from inside the test process. Bytes from a
 * connection collect in m_buffers until a full request head is there; the request is then recorded
 * and handed to answer, which picks a response by path or asks the handler, and writes it with the
 * faults the script asks for. m_buffers also tells which connections are live: its entry goes when
 * the socket disconnects, and the reading code checks it before going on. Everything runs on the
 * event loop, so a test must keep that turning while its client waits.
 */
#include "support/fake_http_server.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

bool hasHeaderIn(const QList<std::pair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Parses "bytes=a-b" / "bytes=a-" / "bytes=-n" against `size`; false when unusable.
bool parseRange(const QByteArray &value, qint64 size, qint64 *from, qint64 *to)
{
    if (!value.startsWith("bytes="))
        return false;
    const QByteArray spec = value.mid(6).trimmed();
    const qsizetype dash = spec.indexOf('-');
    // A list of several ranges is refused, as only one part can be sent.
    if (dash < 0 || spec.contains(','))
        return false;
    const QByteArray a = spec.left(dash).trimmed();
    const QByteArray b = spec.mid(dash + 1).trimmed();
    bool ok = true;
    if (a.isEmpty()) {
        // The suffix form asks for the last n bytes: with size 100, "bytes=-30" gives 70 to 99,
        // and "bytes=-200" is cut to 0 to 99.
        const qint64 n = b.toLongLong(&ok);
        if (!ok || n <= 0)
            return false;
        *from = qMax<qint64>(0, size - n);
        *to = size - 1;
    } else {
        *from = a.toLongLong(&ok);
        // After a valid start the end is optional and capped at the last byte: with size 100,
        // "bytes=90-500" gives 90 to 99.
        if (!ok)
            return false;
        *to = b.isEmpty() ? size - 1 : qMin(b.toLongLong(&ok), size - 1);
        if (!ok)
            return false;
    }
    // Refuses a start past the end, such as "bytes=100-" with size 100, and any range on an empty
    // body.
    return *from <= *to && *from < size;
}

} // namespace

QByteArray FakeRequest::path() const
{
    const qsizetype q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

QByteArray FakeRequest::rawQuery() const
{
    const qsizetype q = target.indexOf('?');
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

QUrlQuery FakeRequest::query() const
{
    QByteArray raw = rawQuery();
    // QUrlQuery leaves a plus sign alone, while form encoding means a space by it. Replacing it in
    // the raw text keeps an encoded %2B a real plus.
    raw.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(raw));
}

// Returns the first match, ignoring case. A missing header and an empty one look the same here;
// hasHeader tells them apart.
QByteArray FakeRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

bool FakeRequest::hasHeader(const QByteArray &name) const
{
    return hasHeaderIn(headers, name);
}

FakeResponse FakeResponse::json(const QByteArray &body, int status)
{
    FakeResponse r;
    r.status = status;
    r.headers = {{"Content-Type", "application/json"}};
    r.body = body;
    return r;
}

FakeResponse FakeResponse::text(const QByteArray &body, int status, const QByteArray &contentType)
{
    FakeResponse r;
    r.status = status;
    r.headers = {{"Content-Type", contentType}};
    r.body = body;
    return r;
}

FakeResponse FakeResponse::redirect(const QByteArray &location, int status)
{
    FakeResponse r;
    r.status = status;
    r.headers = {{"Location", location}};
    return r;
}

FakeHttpServer::FakeHttpServer(QObject *parent)
    : QObject(parent)
{
    m_handler = [](const FakeRequest &) { return FakeResponse::text("not found", 404); };
    connect(&m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onConnection);
    // Port 0 lets the system pick a free port, so several servers can run side by side; port()
    // reports the choice.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("fake server could not listen");
}

FakeHttpServer::~FakeHttpServer()
{
    dropAll();
}

quint16 FakeHttpServer::port() const
{
    return m_server.serverPort();
}

QString FakeHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QUrl FakeHttpServer::url(const QString &pathAndQuery) const
{
    return QUrl(baseUrl() + pathAndQuery);
}

// Ignores the query: /a?x=1 and /a?x=2 both count for /a.
int FakeHttpServer::requestCount(const QByteArray &path) const
{
    int n = 0;
    for (const FakeRequest &r : requests) {
        if (r.path() == path)
            ++n;
    }
    return n;
}

void FakeHttpServer::dropAll()
{
    // Works on a copy of the keys, because abort() emits disconnected, whose handler removes the
    // entry from m_buffers during the loop.
    const auto sockets = m_buffers.keys();
    for (QTcpSocket *s : sockets)
        s->abort();
}

void FakeHttpServer::onConnection()
{
    // One newConnection signal can stand for several waiting clients, so the queue is drained.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            // The socket is still emitting this signal, so it must not be deleted on the spot.
            socket->deleteLater();
        });
    }
}

void FakeHttpServer::onReadyRead(QTcpSocket *socket)
{
    if (!m_buffers.contains(socket))
        return;
    // Becomes null if the socket is deleted while a request is being answered.
    QPointer<QTcpSocket> alive(socket);
    QByteArray buffer = m_buffers.value(socket) + socket->readAll();
    // Requests carry no body here (GET/HEAD); answer each complete head in turn.
    for (;;) {
        // A blank line ends the head. An incomplete head goes back into m_buffers and is continued
        // on the next readyRead.
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            // Answering may have closed the connection and dropped its buffer.
            if (alive && m_buffers.contains(socket))
                m_buffers[socket] = buffer;
            return;
        }
        const QByteArray head = buffer.left(end);
        buffer.remove(0, end + 4);
        const QList<QByteArray> lines = head.split('\n');
        FakeRequest request;
        // "GET /a?x=1 HTTP/1.1" gives the method GET and the target /a?x=1. value() yields an
        // empty text for a missing part.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        // Recorded before it is answered, so delayed or stalled requests are counted too.
        requests.append(request);
        answer(alive, request);
        if (!alive || !m_buffers.contains(socket))
            return;
    }
}

void FakeHttpServer::answer(QPointer<QTcpSocket> socket, const FakeRequest &request)
{
    // A route for the path wins; the handler is called only when there is none.
    FakeResponse response = m_routes.contains(request.path()) ? m_routes.value(request.path()) : m_handler(request);

    // Captures copies, because a delayed send runs after the caller's request is gone.
    auto send = [socket, request, response]() mutable {
        if (!socket)
            return;
        QByteArray body = response.body;
        int status = response.status;
        auto headers = response.headers;
        const QByteArray range = request.header("Range");
        qint64 from = 0, to = 0;
        if (status == 200 && response.honourRange && !range.isEmpty()) {
            if (parseRange(range, body.size(), &from, &to)) {
                // For bytes 10 to 19 of 100 this reads "bytes 10-19/100". Both ends are inclusive,
                // hence the + 1 in the cut below.
                const QByteArray contentRange = "bytes " + QByteArray::number(from) + '-' + QByteArray::number(to)
                    + '/' + QByteArray::number(body.size());
                headers.append(std::pair<QByteArray, QByteArray>("Content-Range", contentRange));
                body = body.mid(from, to - from + 1);
                status = 206;
            } else {
                // An unusable range gets 416 and the full size, with no body.
                headers.append(std::pair<QByteArray, QByteArray>("Content-Range", "bytes */" + QByteArray::number(body.size())));
                body.clear();
                status = 416;
            }
        }
        if (response.honourRange && !hasHeaderIn(headers, "Accept-Ranges"))
            headers.append(std::pair<QByteArray, QByteArray>("Accept-Ranges", "bytes"));

        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
        for (const auto &h : headers)
            head += h.first + ": " + h.second + "\r\n";
        // Taken after the range cut, so it is the length of the part sent. A scripted
        // Content-Length wins, which lets a test announce a different one.
        if (!response.noContentLength && !hasHeaderIn(headers, "Content-Length"))
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        if (response.noContentLength)
            head += "Connection: close\r\n";
        head += "\r\n";
        socket->write(head);
        // HEAD gets the same headers, including the length, but no body.
        if (request.method == "HEAD")
            return;

        if (response.stall) {
            socket->write(body.left(response.stallAfterBytes));
            return; // keep the connection open, send nothing more
        }
        if (response.closeEarly) {
            // Half the body goes out under headers already written for all of it, so the client
            // sees a transfer cut short.
            socket->write(body.left(body.size() / 2));
            socket->flush();
            socket->disconnectFromHost();
            return;
        }
        if (response.chunkBytes > 0 && body.size() > response.chunkBytes) {
            // Shared, because the timer callback keeps advancing it after send has returned. The
            // timer is a child of the socket and dies with it.
            auto offset = std::make_shared<qint64>(0);
            auto timer = new QTimer(socket);
            timer->setInterval(0);
            QObject::connect(timer, &QTimer::timeout, socket, [socket, body, offset, timer, response]() {
                if (!socket)
                    return;
                // Let the peer read before writing more, so memory stays bounded.
                if (socket->bytesToWrite() > 4 * response.chunkBytes)
                    return;
                // The last piece may be shorter: 10 bytes in chunks of 4 go out as 4, 4 and 2, and
                // the offset ends at 12, which is why the check below uses >=.
                socket->write(body.mid(*offset, response.chunkBytes));
                *offset += response.chunkBytes;
                if (*offset >= body.size()) {
                    timer->stop();
                    timer->deleteLater();
                    if (response.noContentLength)
                        socket->disconnectFromHost();
                }
            });
            timer->start();
            return;
        }
        socket->write(body);
        // Closing marks the end of a body without a length. disconnectFromHost first lets the
        // pending bytes go out.
        if (response.noContentLength)
            socket->disconnectFromHost();
    };

    // With this as the timer's context, a delayed answer is dropped if the server is destroyed
    // first; a closed client is caught by the socket check in send.
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, this, send);
    else
        send();
}
