#include "proxy/stream_proxy.h"

#include "core/clock.h"
#include "core/socket_io.h"
#include "domain/address_policy.h"
#include "net/http_request_parser.h"
#include "net/upstream_client.h"
#include "proxy/playlist_rewrite.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include <openssl/rand.h>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcProxy, "pelicore.proxy")

namespace {

constexpr int kAttempts = 6;
constexpr int kMaxRedirects = 6;
constexpr int kEntryCacheMax = 64;
// Playlists are the only bodies held whole, packed or unpacked never more than this.
const playlist_rewrite::Limits kPlaylistLimits;
// A listening socket that ran out of descriptors tries again after this pause.
constexpr int kAcceptRetryMs = 100;
// Per transfer: what the upstream reply may buffer, and the most that is read
// in one go (and so the most that can wait for a slow player), so a slow
// player slows the upstream instead of filling memory.
constexpr qint64 kReplyBufferBytes = 512 * 1024;
constexpr qint64 kChunkBytes = 1024 * 1024;

const QByteArray kUserAgent = QByteArrayLiteral("VLC/3.0.20 LibVLC/3.0.20");

// A failure while handling one request; never shown to anyone.
struct ProxyFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// One wake-up for a coroutine: fires on the first of the watched signals or
// on the time-out. Lives in the coroutine's frame, so the awaited object can
// never disappear while the coroutine waits (watched objects may).
class Wake : public QObject
{
    Q_OBJECT
public:
    // A negative time-out leaves the timer off, and then only the watched signals can end the
    // wait.
    explicit Wake(int timeoutMs = -1)
    {
        m_timer.setSingleShot(true);
        // The flag is set before fire(), and fire() stops the timer, so timedOut() is true only
        // when the timer came before the other signals.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_timedOut = true;
            fire();
        });
        if (timeoutMs >= 0)
            m_timer.start(timeoutMs);
    }

    // A null sender is skipped. The connection has this object as receiver, so it ends by itself
    // when the coroutine's frame goes.
    template<typename Sender, typename Signal>
    void on(Sender *sender, Signal signal)
    {
        if (sender)
            connect(sender, signal, this, &Wake::fire);
    }
    void onGone(QObject *object)
    {
        if (object)
            connect(object, &QObject::destroyed, this, &Wake::fire);
    }

    // A signal may arrive between on() and wait(). Without the test of m_fired the coroutine would
    // then wait for a woke() that has already gone out.
    QCoro::Task<void> wait()
    {
        if (!m_fired)
            co_await qCoro(this, &Wake::woke);
    }
    bool timedOut() const { return m_timedOut; }

public Q_SLOTS:
    // Only the first trigger counts. Flag and timer are settled before woke() is emitted, because
    // a listener can run inside that emit and look at them.
    void fire()
    {
        if (m_fired)
            return;
        m_fired = true;
        m_timer.stop();
        Q_EMIT woke();
    }

Q_SIGNALS:
    void woke();

private:
    QTimer m_timer;
    bool m_fired = false;
    bool m_timedOut = false;
};

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 414: return "URI Too Long";
    case 416: return "Range Not Satisfiable";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    // Upstream codes outside this list are passed on too, and the status line still needs a
    // phrase: 401 becomes "HTTP/1.1 401 Status".
    default: return "Status";
    }
}

QByteArray statusLine(int status)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
}

// A complete answer without a body.
QByteArray emptyAnswer(int status)
{
    // The zero length tells the player that the answer ends with its head, so it does not wait for
    // a body.
    return statusLine(status) + "Content-Length: 0\r\nConnection: close\r\n\r\n";
}

// Gathers the differences of all bytes instead of stopping at the first one, so the time taken
// does not show how much of a guessed token was right. Only a wrong length returns early.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

// First value of `name` in a raw query; values are percent-decoded.
std::optional<QByteArray> queryValue(QByteArrayView query, QByteArrayView name)
{
    // Cuts one pair off the front per round: "u=ab&t=12" gives "u=ab" and leaves "t=12". Keys are
    // compared undecoded. A key without '=' counts as present with an empty value, which differs
    // from the nullopt for a missing key.
    while (!query.isEmpty()) {
        qsizetype amp = query.indexOf('&');
        const QByteArrayView pair = amp < 0 ? query : query.first(amp);
        query = amp < 0 ? QByteArrayView() : query.sliced(amp + 1);
        const qsizetype eq = pair.indexOf('=');
        const QByteArrayView key = eq < 0 ? pair : pair.first(eq);
        if (key == name)
            return QByteArray::fromPercentEncoding(eq < 0 ? QByteArray() : pair.sliced(eq + 1).toByteArray());
    }
    return std::nullopt;
}

// What the first bytes of a connection say before its request line is
// complete: 0 while they may still start "GET /p?", else the status to
// refuse with at once (404 for another request, 400 for what is not HTTP).
int refusalForStart(QByteArrayView start)
{
    static constexpr QByteArrayView kProxyStart("GET /p?");
    const qsizetype n = qMin(start.size(), kProxyStart.size());
    if (start.first(n) == kProxyStart.first(n))
        return 0;
    const char first = start.front();
    return first >= 'A' && first <= 'Z' ? 404 : 400;
}

// Aborting throws away bytes that still wait to be written, so this is for answers that may be cut
// short.
void abortSocket(const QPointer<QTcpSocket> &socket)
{
    if (socket)
        socket->abort();
}

// Ends an answer after its last byte has been handed to the socket. A player
// that stops reading keeps the socket only until the limit.
void closeGracefully(const QPointer<QTcpSocket> &socket, int limitMs)
{
    // A second call on a socket that is already closing stops here, so callers such as serve() may
    // repeat it without starting another timer.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    socket->disconnectFromHost();
    // disconnectFromHost() first lets waiting bytes out, and with none waiting the socket may be
    // closed already, hence the new look at its state. The limit counts from this call, not from
    // the last byte taken. The socket is the timer's context, so the timer dies with it.
    if (socket && socket->state() != QAbstractSocket::UnconnectedState)
        QTimer::singleShot(limitMs, socket, [socket] { abortSocket(socket); });
}

// Whether a master playlist names renditions in playlists of their own
// (audio, subtitles): its first variant alone would play without them.
bool hasRenditionPlaylists(const QByteArray &body)
{
    for (const QByteArray &line : body.split('\n')) {
        const QByteArray tag = line.trimmed();
        if (tag.startsWith("#EXT-X-MEDIA:") && tag.toUpper().contains("URI="))
            return true;
    }
    return false;
}

} // namespace

// One upstream response being read.
struct StreamProxy::Upstream
{
    UpstreamClient::ResponsePtr response;
    QUrl url; // the URL this response came from
    int status = 0;

    QByteArray header(const char *name) const { return response->header(name); }
};

StreamProxy::StreamProxy(QObject *parent)
    : QObject(parent)
    , m_client(new UpstreamClient(this))
{
}

StreamProxy::~StreamProxy()
{
    m_lifetime.end();
    stop();
    const auto sockets = m_sockets;
    m_sockets.clear();
    qDeleteAll(sockets);
    m_client->abortAll();
}

StreamProxy &StreamProxy::instance()
{
    static StreamProxy *proxy = new StreamProxy; // lives for the whole run
    return *proxy;
}

QCoro::Task<void> StreamProxy::start()
{
    if (m_server && m_server->isListening())
        co_return;
    // Binding is synchronous, so there is never a half-started server that a
    // second caller could observe: concurrent callers all see the running one.
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("The stream proxy could not get random bytes for its token.");
    m_token = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex());

    auto *server = new QTcpServer(this);
    server->setListenBacklogSize(512);
    server->setMaxPendingConnections(512);
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        const QString error = server->errorString();
        delete server;
        throw std::runtime_error(
            QStringLiteral("The stream proxy could not listen on 127.0.0.1: %1.").arg(error).toStdString());
    }
    connect(server, &QTcpServer::newConnection, this, &StreamProxy::onNewConnection);
    connect(server, &QTcpServer::acceptError, this, &StreamProxy::onAcceptError);
    m_server = server;
}

void StreamProxy::stop()
{
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    // Aborting emits disconnected, which wakes the handlers and lets serve() delete the socket
    // later. The loop runs on a copy, so changes to the set do not disturb it.
    const auto sockets = m_sockets;
    for (QTcpSocket *socket : sockets)
        socket->abort();
}

void StreamProxy::dropConnections()
{
    // Ends every transfer and forgets every kept connection: what follows
    // starts from fresh connections.
    m_client->abortAll();
}

int StreamProxy::upstreamTransferCount() const
{
    return m_client->activeCount();
}

quint16 StreamProxy::port() const
{
    // Yields 0 while nothing listens, so an address wrapped at that time leads nowhere.
    return m_server && m_server->isListening() ? m_server->serverPort() : 0;
}

bool StreamProxy::isRunning() const
{
    return m_server && m_server->isListening();
}

// The URL-safe alphabet has no '+' or '/', so the value needs no escaping. Its '=' padding may
// stay, because queryValue() splits at the first '=' only: "abcd" is sent as "u=YWJjZA==" and read
// back whole.
QString StreamProxy::wrap(const QString &url) const
{
    const QByteArray u = url.toUtf8().toBase64(QByteArray::Base64UrlEncoding);
    return QStringLiteral("http://127.0.0.1:") + QString::number(port()) + QStringLiteral("/p?u=")
        + QString::fromLatin1(u) + QStringLiteral("&t=") + m_token;
}

bool StreamProxy::isEntryUrl(const QUrl &url)
{
    // A path such as /live/a/b/12.m3u8 matches, also below a leading folder, and goes to
    // serveEntry(). /live/a/b/12.ts does not match and takes the ordinary route in handle().
    static const QRegularExpression pattern(QStringLiteral(R"(/(live|movie|series)/[^/]+/[^/]+/\d+\.m3u8)"));
    return pattern.match(url.path()).hasMatch();
}

bool StreamProxy::isAllowedUpstream(const QUrl &url)
{
    return address_policy::isWebUrl(url);
}

bool StreamProxy::isProxyRequestLine(const QByteArray &method, const QByteArray &target) const
{
    if (method != "GET" || m_token.isEmpty())
        return false;
    const qsizetype q = target.indexOf('?');
    if (q < 0 || QByteArrayView(target).first(q) != "/p")
        return false;
    const QByteArrayView query = QByteArrayView(target).sliced(q + 1);
    const auto t = queryValue(query, "t");
    return queryValue(query, "u") && t && constantTimeEquals(*t, m_token.toLatin1());
}

void StreamProxy::forgetUnproven(QTcpSocket *socket)
{
    m_unproven.removeOne(socket);
}

void StreamProxy::onAcceptError()
{
    // Qt stops listening after an error such as running out of file
    // descriptors; without this the proxy would never accept again.
    if (m_resumeScheduled || !m_server)
        return;
    m_resumeScheduled = true;
    QTimer::singleShot(kAcceptRetryMs, this, [this] {
        m_resumeScheduled = false;
        if (m_server && m_server->isListening())
            m_server->resumeAccepting();
    });
}

void StreamProxy::onNewConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        // Owned by the proxy, not the server, so stop() can end connections
        // while their handlers still finish cleanly.
        socket->setParent(this);
        // Qt stops reading from the connection once this much waits unread,
        // so a sender cannot make the proxy hold more than a request head.
        socket->setReadBufferSize(64 * 1024);
        // The oldest connection that has not shown the token makes room.
        while (!m_unproven.isEmpty() && m_unproven.size() >= qMax(1, m_limits.maxUnprovenConnections))
            m_unproven.takeFirst()->abort();
        m_sockets.insert(socket);
        m_unproven.append(socket);
        connect(socket, &QObject::destroyed, this, [this, socket] {
            m_sockets.remove(socket);
            forgetUnproven(socket);
        });
        serve(QPointer<QTcpSocket>(socket));
    }
}

QCoro::Task<void> StreamProxy::serve(QPointer<QTcpSocket> socket)
{
    // Copied now because m_limits may no longer exist when the coroutine goes on after the wait.
    const int closeLimit = m_limits.stallTimeoutMs;
    try {
        co_await answer(socket);
    } catch (...) {
        // Nobody awaits serve(), so an exception has to end here. Aborting shows the player that
        // the answer is broken.
        abortSocket(socket);
    }
    // Sockets are deleted with the proxy, so one still here means the proxy
    // is too. It goes once closed, never while answer bytes still wait in it.
    if (!socket)
        co_return;
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
    } else {
        // Connected before closing starts, because the close can finish at once and its signal
        // would otherwise be missed.
        connect(socket.data(), &QAbstractSocket::disconnected, socket.data(), &QObject::deleteLater);
        closeGracefully(socket, closeLimit);
    }
}

QCoro::Task<void> StreamProxy::answer(QPointer<QTcpSocket> socket)
{
    const auto alive = m_lifetime.guard();
    HttpRequestParser parser;
    // The whole request head must arrive within the limit (slow senders
    // are dropped); bytes are read only up to what the head may hold.
    Wake deadline(m_limits.requestHeadTimeoutMs);
    // A connection is refused as soon as its first bytes or its request line
    // show it is not a proxy request; one that shows the token no longer
    // counts against the connections waiting to prove themselves.
    bool proven = false;
    QByteArray start;
    auto refuseNow = [&socket](int status) {
        socket->write(emptyAnswer(status));
        closeGracefully(socket, 2000);
    };
    while (socket && socket->state() == QAbstractSocket::ConnectedState) {
        if (socket->bytesAvailable() > 0) {
            const QByteArray bytes = socket->read(qMax<qsizetype>(1, parser.remainingBudget()));
            const HttpRequestParser::State state = parser.feed(bytes);
            if (!proven && state != HttpRequestParser::State::Error) {
                if (!parser.method().isEmpty()) {
                    if (!isProxyRequestLine(parser.method(), parser.target())) {
                        refuseNow(404);
                        co_return;
                    }
                    proven = true;
                    forgetUnproven(socket.data());
                } else {
                    if (start.size() < 8)
                        start += bytes.first(qMin<qsizetype>(bytes.size(), 8 - start.size()));
                    if (const int status = refusalForStart(start)) {
                        refuseNow(status);
                        co_return;
                    }
                }
            }
            if (state != HttpRequestParser::State::Incomplete)
                break;
            continue;
        }
        if (deadline.timedOut())
            break;
        Wake wake;
        wake.on(socket.data(), &QTcpSocket::readyRead);
        wake.on(socket.data(), &QTcpSocket::disconnected);
        wake.onGone(socket.data());
        wake.on(&deadline, &Wake::woke);
        co_await wake.wait();
        if (!alive)
            break;
    }
    if (!socket || !alive)
        co_return;
    if (parser.state() == HttpRequestParser::State::Error) {
        socket->write(emptyAnswer(parser.errorStatus()));
        closeGracefully(socket, 2000);
        co_return;
    }
    if (parser.state() != HttpRequestParser::State::Complete) {
        if (socket->state() == QAbstractSocket::ConnectedState) {
            socket->write(emptyAnswer(408));
            closeGracefully(socket, 2000);
        }
        co_return;
    }
    const QByteArray range = parser.headerCount("Range") > 1 ? QByteArray() : parser.header("Range");
    if (parser.method() != "GET" || parser.headerCount("Range") > 1) {
        socket->write(parser.method() != "GET" ? emptyAnswer(404) : emptyAnswer(400));
        closeGracefully(socket, 2000);
        co_return;
    }
    co_await handle(socket, parser.target(), range);
}

QCoro::Task<void> StreamProxy::handle(QPointer<QTcpSocket> socket, QByteArray target, QByteArray range)
{
    const auto alive = m_lifetime.guard();
    const int closeLimit = m_limits.stallTimeoutMs;
    auto refuse = [&socket, closeLimit] {
        if (socket) {
            socket->write(emptyAnswer(404));
            closeGracefully(socket, closeLimit);
        }
    };

    const qsizetype q = target.indexOf('?');
    const QByteArrayView path = q < 0 ? QByteArrayView(target) : QByteArrayView(target).first(q);
    const QByteArrayView query = q < 0 ? QByteArrayView() : QByteArrayView(target).sliced(q + 1);
    const auto u = queryValue(query, "u");
    const auto t = queryValue(query, "t");
    if (path != "/p" || !u || !t || m_token.isEmpty() || !constantTimeEquals(*t, m_token.toLatin1())) {
        refuse();
        co_return;
    }
    const auto decoded = QByteArray::fromBase64Encoding(*u, QByteArray::Base64UrlEncoding
                                                                | QByteArray::AbortOnBase64DecodingErrors);
    const QUrl upstreamUrl(QString::fromUtf8(decoded.decoded), QUrl::TolerantMode);
    if (!decoded || !isAllowedUpstream(upstreamUrl)) {
        refuse();
        co_return;
    }

    bool headSent = false;
    try {
        if (isEntryUrl(upstreamUrl)) {
            co_await serveEntry(socket, upstreamUrl);
            co_return;
        }
        std::unique_ptr<Upstream> up = co_await openUpstream(upstreamUrl, range, socket);
        if (!alive || !socket || socket->state() != QAbstractSocket::ConnectedState)
            co_return;
        const QString mime = QString::fromLatin1(up->header("Content-Type")).section(u';', 0, 0).trimmed().toLower();
        const QString finalPath = up->url.path().toLower();
        // An error answer is passed on as it is, even for a playlist address: turning
        // it into a 200 would tell the player that a refused stream is fine.
        const bool playlist = up->status < 400
            && (finalPath.endsWith(QLatin1String(".m3u8")) || finalPath.endsWith(QLatin1String(".m3u"))
                || mime.contains(QLatin1String("mpegurl")) || mime.contains(QLatin1String("vnd.apple")));
        if (playlist) {
            const QByteArray body = co_await readWhole(*up);
            if (!alive || !socket)
                co_return;
            const QByteArray text = rewritePlaylist(unpackPlaylist(body), up->url);
            headSent = true;
            writePlaylist(socket, text);
            co_return;
        }
        headSent = true;
        co_await serveBytes(socket, *up);
    } catch (...) {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            co_return;
        if (headSent) {
            socket->abort();
        } else {
            socket->write(emptyAnswer(502));
            closeGracefully(socket, closeLimit);
        }
    }
}

void StreamProxy::writePlaylist(const QPointer<QTcpSocket> &socket, const QByteArray &text)
{
    if (!socket)
        return;
    QByteArray head = statusLine(200);
    head += "Content-Type: application/vnd.apple.mpegurl\r\n";
    head += "Cache-Control: no-cache\r\n";
    // Wrapping changes the size, so the length is that of the rewritten text and not the one the
    // upstream named.
    head += "Content-Length: " + QByteArray::number(text.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    socket->write(text);
    closeGracefully(socket, m_limits.stallTimeoutMs);
}

QCoro::Task<std::unique_ptr<StreamProxy::Upstream>> StreamProxy::openUpstream(QUrl url, QByteArray range,
                                                                               QPointer<QTcpSocket> player)
{
    // No more attempts once the player that asked has gone away.
    auto playerGone = [&player] { return !player || player->state() != QAbstractSocket::ConnectedState; };
    const auto alive = m_lifetime.guard();
    QString last;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        try {
            std::unique_ptr<Upstream> up = co_await redirectWalk(url, range);
            if (up->status != 403 && up->status != 429 && up->status < 500)
                co_return up;
            last = QStringLiteral("HTTP %1").arg(up->status);
        } catch (const ProxyFailure &failure) {
            last = QString::fromUtf8(failure.what());
        }
        if (!alive)
            throw ProxyFailure("The proxy is gone.");
        co_await Clock::current().sleep(std::chrono::milliseconds(attempt * 300));
        if (!alive)
            throw ProxyFailure("The proxy is gone.");
        if (playerGone())
            throw ProxyFailure("The player went away.");
    }
    throw ProxyFailure(QStringLiteral("Upstream failed after %1 attempts: %2").arg(kAttempts).arg(last).toStdString());
}

QCoro::Task<std::unique_ptr<StreamProxy::Upstream>> StreamProxy::redirectWalk(QUrl url, QByteArray range)
{
    const auto alive = m_lifetime.guard();
    for (int request = 0; request < kMaxRedirects; ++request) {
        if (!isAllowedUpstream(url))
            throw ProxyFailure("Redirected to a location that is not http or https.");
        QList<std::pair<QByteArray, QByteArray>> headers{
            {"User-Agent", kUserAgent}, {"Accept", "*/*"}, {"Accept-Encoding", "identity"}};
        if (!range.isEmpty())
            headers.append({"Range", range});

        auto up = std::make_unique<Upstream>();
        up->url = url;
        up->response = m_client->get(url, headers, kReplyBufferBytes);

        const bool gotHead = co_await waitForHead(*up);
        if (!alive)
            throw ProxyFailure("The proxy is gone.");
        if (!gotHead)
            throw ProxyFailure("Timed out waiting for the server.");
        if (!up->response->hasHead())
            throw ProxyFailure(up->response->errorString().toStdString());
        up->status = up->response->status();
        const QByteArray location = up->header("Location");
        if (up->status >= 300 && up->status < 400 && !location.isEmpty()) {
            url = url.resolved(QUrl::fromEncoded(location, QUrl::TolerantMode));
            // The body of a redirect is of no use; closing discards it.
            continue;
        }
        co_return up;
    }
    throw ProxyFailure("Too many redirects");
}

// Returns true once the head is there or the response has ended, which the caller must tell apart,
// and false on time-out. The one deadline spans all rounds, so other wake-ups do not extend it.
QCoro::Task<bool> StreamProxy::waitForHead(Upstream &up)
{
    UpstreamResponse *response = up.response.get();
    Wake deadline(m_limits.connectTimeoutMs);
    for (;;) {
        if (response->hasHead() || response->isFinished())
            co_return true;
        if (deadline.timedOut())
            co_return false;
        Wake wake;
        wake.on(response, &UpstreamResponse::headReceived);
        wake.on(response, &UpstreamResponse::finished);
        wake.onGone(response);
        wake.on(&deadline, &Wake::woke);
        co_await wake.wait();
    }
}

QCoro::Task<QByteArray> StreamProxy::readWhole(Upstream &up)
{
    const int stallLimit = m_limits.stallTimeoutMs;
    UpstreamResponse *response = up.response.get();
    const qint64 cap = kPlaylistLimits.maxInputBytes;
    auto tooLarge = [cap] {
        qCWarning(lcProxy) << "refused a playlist: body over" << cap << "bytes";
        return ProxyFailure("Playlist too large.");
    };
    // A length the server announces is only believed to refuse early.
    bool lengthOk = false;
    if (response->header("Content-Length").toLongLong(&lengthOk) > cap && lengthOk)
        throw tooLarge();
    QByteArray body;
    for (;;) {
        if (response->bytesAvailable() > 0) {
            // Never more than one byte past the cap.
            body += response->read(qMin<qint64>(response->bytesAvailable(), cap + 1 - body.size()));
            if (body.size() > cap)
                throw tooLarge();
            continue;
        }
        if (response->isFinished()) {
            if (response->failed())
                throw ProxyFailure(response->errorString().toStdString());
            co_return body;
        }
        Wake wake(stallLimit);
        wake.on(response, &UpstreamResponse::readyRead);
        wake.on(response, &UpstreamResponse::finished);
        wake.onGone(response);
        co_await wake.wait();
        if (wake.timedOut())
            throw ProxyFailure("No data for too long.");
    }
}

QCoro::Task<void> StreamProxy::serveBytes(QPointer<QTcpSocket> socket, Upstream &up)
{
    const int closeLimit = m_limits.stallTimeoutMs;
    UpstreamResponse *reply = up.response.get();
    QByteArray head = statusLine(up.status);
    // A chunked body is passed on decoded, so a length it also names does not hold.
    const bool chunked = !up.header("Transfer-Encoding").isEmpty();
    // Only these headers are copied, along with the status. Content-Range has to go with a 206 so
    // that the player knows which part it received.
    for (const char *name : {"Content-Type", "Content-Length", "Content-Range"}) {
        const QByteArray value = chunked && qstrcmp(name, "Content-Length") == 0 ? QByteArray() : up.header(name);
        if (!value.isEmpty())
            head += QByteArray(name) + ": " + value + "\r\n";
    }
    const QByteArray acceptRanges = up.header("Accept-Ranges");
    head += "Accept-Ranges: " + (acceptRanges.isEmpty() ? QByteArray("bytes") : acceptRanges) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    // Moves bytes from the upstream reply to the player as they arrive. The
    // stall limit only runs while waiting for the upstream, never while the
    // player is slow to read.
    enum class End { None, Done, Failed };
    // Set by the pump or one of the handlers below and read after the wait. Once it is set the
    // pump does nothing, so late signals cannot add bytes.
    End end = End::None;
    Wake finished;
    QTimer stall;
    stall.setSingleShot(true);
    stall.setInterval(m_limits.stallTimeoutMs);

    // One buffer serves every transfer: the pump never waits while using it.
    if (m_scratch.isEmpty())
        m_scratch = QByteArray(kChunkBytes, Qt::Uninitialized);
    QByteArray &scratch = m_scratch;
    reply->readDirectly();
    auto pump = [&]() {
        if (end != End::None)
            return;
        if (!socket || socket->state() != QAbstractSocket::ConnectedState) {
            end = End::Failed;
            finished.fire();
            return;
        }
        bool moved = false;
        bool playerFull = false;
        for (;;) {
            // Bytes go straight to the connection. What it cannot take at once
            // waits in Qt's buffer, and nothing more is read until Qt has
            // passed that on: a slow player slows the upstream down.
            if (socket->bytesToWrite() > 0) {
                playerFull = true;
                break;
            }
            const qint64 n = reply->read(scratch.data(), scratch.size());
            if (n <= 0)
                break;
            moved = true;
            // Sending directly is allowed only because Qt's buffer is empty here; otherwise these
            // bytes would overtake the waiting ones. If 300 KiB of 1000 KiB are taken, the other
            // 700 go into the buffer and the next round stops as playerFull. A negative result
            // counts as nothing sent.
            const qint64 sent = qMax<qint64>(0, socket_io::sendNow(socket->socketDescriptor(), scratch.constData(), n));
            if (sent < n)
                socket->write(scratch.constData() + sent, n - sent);
        }
        // A finished reply with bytes left does not end the transfer, since the player still has
        // to make room for them. Bytes already in the socket's buffer may remain, because the
        // graceful close lets them out.
        if (reply->isFinished() && reply->bytesAvailable() <= 0) {
            end = reply->failed() ? End::Failed : End::Done;
            stall.stop();
            finished.fire();
            return;
        }
        if (playerFull) {
            // A bytesWritten signal may run the pump without new upstream data. A timer already
            // running is then left alone, or a player that drains its buffer would keep extending
            // the wait for a silent upstream.
            stall.stop(); // waiting for the player
        } else if (moved || !stall.isActive()) {
            stall.start(); // waiting for the upstream
        }
    };

    // Receiver of the connections below. It is declared after the variables they capture, so it is
    // destroyed first and no handler can run on variables that are gone.
    QObject context;
    connect(reply, &UpstreamResponse::readyRead, &context, [&] {
        stall.stop();
        pump();
    });
    connect(reply, &UpstreamResponse::finished, &context, pump);
    // The pump cannot be used here, because it would read from the reply that is being destroyed.
    connect(reply, &QObject::destroyed, &context, [&] {
        end = End::Failed;
        finished.fire();
    });
    // Takes the transfer up again after the pump has stopped for a slow player.
    connect(socket.data(), &QIODevice::bytesWritten, &context, pump);
    connect(socket.data(), &QAbstractSocket::disconnected, &context, pump);
    connect(socket.data(), &QObject::destroyed, &context, [&] {
        end = End::Failed;
        finished.fire();
    });
    connect(&stall, &QTimer::timeout, &context, [&] {
        if (end == End::None) {
            end = End::Failed;
            finished.fire();
        }
    });
    // Bytes may have arrived before the connections were made, and no further signal would
    // announce them. If this run already ends the transfer, the wait below returns at once.
    pump();
    co_await finished.wait();

    if (end == End::Done) {
        closeGracefully(socket, closeLimit);
    } else {
        // A broken transfer must not look complete to the player.
        if (socket)
            socket->abort();
    }
}

QCoro::Task<void> StreamProxy::serveEntry(QPointer<QTcpSocket> socket, QUrl entryUrl)
{
    const auto alive = m_lifetime.guard();
    auto gone = [&] { return !alive || !socket; };

    if (const auto cached = freshEntry(entryUrl)) {
        bool served = false;
        try {
            std::unique_ptr<Upstream> media = co_await openUpstream(*cached, QByteArray(), socket);
            if (gone())
                co_return;
            if (media->status == 200) {
                const QByteArray body = co_await readWhole(*media);
                if (gone())
                    co_return;
                writePlaylist(socket, rewritePlaylist(unpackPlaylist(body), media->url));
                served = true;
            }
        } catch (...) {
        }
        if (gone())
            co_return;
        if (served)
            co_return;
        removeEntry(entryUrl);
    }

    std::unique_ptr<Upstream> up = co_await openUpstream(entryUrl, QByteArray(), socket);
    if (gone())
        co_return;
    QByteArray body = unpackPlaylist(co_await readWhole(*up));
    if (gone())
        co_return;
    QUrl base = up->url;
    // A master with renditions goes to the player whole, rewritten, so it
    // picks the variant and its audio and subtitles itself.
    if (body.contains("EXT-X-STREAM-INF") && !hasRenditionPlaylists(body)) {
        if (const auto firstUri = playlist_rewrite::firstUriLine(body, kPlaylistLimits)) {
            QString media;
            switch (playlist_rewrite::resolve(base, *firstUri, kPlaylistLimits.maxUrlBytes, &media)) {
            case playlist_rewrite::Resolved::Web:
                break;
            case playlist_rewrite::Resolved::NotWeb:
                qCWarning(lcProxy) << "refused a playlist: its first variant is not a web address";
                throw ProxyFailure("The first variant is not a web address.");
            case playlist_rewrite::Resolved::TooLong:
                qCWarning(lcProxy).noquote() << "refused a playlist:" << playlist_rewrite::describe(
                    playlist_rewrite::Refusal::UrlTooLong, kPlaylistLimits);
                throw ProxyFailure("The first variant's address is too long.");
            }
            const QUrl mediaUrl = QUrl::fromEncoded(media.toUtf8());
            storeEntry(entryUrl, mediaUrl);
            up = co_await openUpstream(mediaUrl, QByteArray(), socket);
            if (gone())
                co_return;
            body = unpackPlaylist(co_await readWhole(*up));
            if (gone())
                co_return;
            base = up->url;
        }
    }
    writePlaylist(socket, rewritePlaylist(body, base));
}

QByteArray StreamProxy::rewritePlaylist(const QByteArray &bytes, const QUrl &base) const
{
    playlist_rewrite::Result result = playlist_rewrite::rewrite(
        bytes, base, [this](const QString &url) { return wrap(url); }, kPlaylistLimits);
    if (!result.ok()) {
        // One line, and never the address: it may carry the user's credentials.
        qCWarning(lcProxy).noquote() << "refused a playlist:"
                                     << playlist_rewrite::describe(result.refusal, kPlaylistLimits);
        throw ProxyFailure("Playlist refused.");
    }
    return std::move(result.text);
}

QByteArray StreamProxy::unpackPlaylist(const QByteArray &bytes)
{
    playlist_rewrite::Unpacked unpacked = playlist_rewrite::gunzip(bytes, kPlaylistLimits.maxInputBytes);
    if (unpacked.outcome == playlist_rewrite::Unpack::TooLarge) {
        qCWarning(lcProxy) << "refused a playlist: unpacked over" << kPlaylistLimits.maxInputBytes << "bytes";
        throw ProxyFailure("Playlist too large.");
    }
    return std::move(unpacked.bytes);
}

std::optional<QUrl> StreamProxy::freshEntry(const QUrl &entry) const
{
    const auto it = m_entries.constFind(entry);
    if (it == m_entries.constEnd())
        return std::nullopt;
    // The age is counted from the storing, and use does not renew it. The monotonic clock keeps
    // changes of the system time out of it. A stale entry stays in place until it is replaced or
    // cleared out.
    if (Clock::current().monotonicMs() - it->storedMs >= m_limits.entryFreshMs)
        return std::nullopt;
    return it->mediaUrl;
}

void StreamProxy::removeEntry(const QUrl &entry)
{
    // m_entryOrder has to list the same keys as m_entries, so both are changed together.
    if (m_entries.remove(entry))
        m_entryOrder.removeOne(entry);
}

void StreamProxy::storeEntry(const QUrl &entry, const QUrl &media)
{
    const qint64 now = Clock::current().monotonicMs();
    // With 64 entries stored, the stale ones go first. If that is not enough, the ones stored
    // first follow until 63 are left and the new one fits.
    if (m_entries.size() > kEntryCacheMax - 1) {
        for (auto it = m_entryOrder.begin(); it != m_entryOrder.end();) {
            if (now - m_entries.value(*it).storedMs >= m_limits.entryFreshMs) {
                m_entries.remove(*it);
                it = m_entryOrder.erase(it);
            } else {
                ++it;
            }
        }
        while (m_entries.size() > kEntryCacheMax - 1) {
            m_entries.remove(m_entryOrder.takeFirst());
        }
    }
    // Tested after the clearing, which may have removed this very key. A key that is still there
    // keeps its old place, so the order is that of first storing.
    if (!m_entries.contains(entry))
        m_entryOrder.append(entry);
    m_entries.insert(entry, EntryCacheItem{media, now});
}

#include "stream_proxy.moc"
