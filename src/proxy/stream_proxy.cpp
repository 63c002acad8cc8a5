/*
 * Runs a small HTTP server on the loopback address that fetches upstream streams for a player and
 * rewrites playlists so that the addresses in them lead back through the proxy. start() has to
 * succeed before wrap() gives a usable address, because the port and token come from it. A
 * connection passes through serve(), answer() and handle(), which then chooses between
 * serveEntry(), a rewritten playlist and the plain byte transfer of serveBytes(). The handlers are
 * coroutines that can outlive the proxy or the player's socket, so they test m_alive and the
 * guarded socket after waits before going on.
 */
#include "proxy/stream_proxy.h"

#include "core/clock.h"
#include "core/socket_io.h"
#include "net/http_request_parser.h"
#include "net/upstream_client.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include <openssl/rand.h>
#include <zlib.h>

#include <stdexcept>

namespace {

constexpr int kAttempts = 6;
// Counts the requests of one walk, the first included, so at most five redirects can still lead to
// a final answer.
constexpr int kMaxRedirects = 6;
// storeEntry() makes room down to 63 before it inserts, so the cache holds 64 entries at most.
constexpr int kEntryCacheMax = 64;
// Playlists are the only bodies held whole; anything bigger is not a playlist.
constexpr qint64 kPlaylistMaxBytes = 32 * 1024 * 1024;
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
    , m_alive(std::make_shared<bool>(true))
{
}

// The flag goes false before anything else, because aborting sockets in stop() can wake waiting
// coroutines, and those have to see that the proxy is going.
StreamProxy::~StreamProxy()
{
    *m_alive = false;
    stop();
    // Deleting a socket runs its destroyed handler, which removes it from m_sockets. Working on a
    // copy keeps that from changing the list being deleted.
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
    // A call while the server listens changes neither port nor token, so addresses wrapped earlier
    // keep working.
    if (m_server && m_server->isListening())
        co_return;
    // Binding is synchronous, so there is never a half-started server that a
    // second caller could observe: concurrent callers all see the running one.
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("The stream proxy could not get random bytes for its token.");
    // The 16 bytes become 32 hex characters, which wrap() can put into a query without escaping. A
    // new start makes a new token, so addresses wrapped before a stop are refused afterwards.
    m_token = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex());

    auto *server = new QTcpServer(this);
    server->setListenBacklogSize(512);
    server->setMaxPendingConnections(512);
    // Port 0 lets the system choose a free port, which port() reports later. Listening on loopback
    // keeps the server out of reach of other machines.
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        const QString error = server->errorString();
        delete server;
        throw std::runtime_error(
            QStringLiteral("The stream proxy could not listen on 127.0.0.1: %1.").arg(error).toStdString());
    }
    connect(server, &QTcpServer::newConnection, this, &StreamProxy::onNewConnection);
    // Set only after listening has succeeded, so a failed start leaves no server behind that
    // port() or isRunning() could look at.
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

// Applied to the address a player asks for and again to each redirect target, so a redirect cannot
// lead to another scheme such as file.
bool StreamProxy::isAllowedUpstream(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void StreamProxy::onNewConnection()
{
    // One newConnection signal can stand for several waiting connections, so the queue is emptied
    // here.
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
        m_sockets.insert(socket);
        // By the time destroyed arrives the socket is no longer usable as such, so its pointer
        // serves only as the key to remove.
        connect(socket, &QObject::destroyed, this, [this, socket] { m_sockets.remove(socket); });
        // The task is not awaited: serve() runs up to its first wait and then goes on by itself,
        // while the loop takes the next connection.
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
    // The weak pointer can be read even after the proxy is deleted. Either an expired pointer or a
    // false flag means that members must not be touched.
    const std::weak_ptr<bool> alive = m_alive;
    HttpRequestParser parser;
    // The whole request head must arrive within the limit (slow senders
    // are dropped); bytes are read only up to what the head may hold.
    Wake deadline(m_limits.requestHeadTimeoutMs);
    while (socket && socket->state() == QAbstractSocket::ConnectedState) {
        if (socket->bytesAvailable() > 0) {
            // At least one byte is asked for even when the budget is used up. A read of zero bytes
            // would leave bytesAvailable() unchanged and the loop would spin.
            const QByteArray bytes = socket->read(qMax<qsizetype>(1, parser.remainingBudget()));
            if (parser.feed(bytes) != HttpRequestParser::State::Incomplete)
                break;
            continue;
        }
        if (deadline.timedOut())
            break;
        // A Wake fires once, so each round needs a new one. The conditions were tested just above
        // without a wait in between, so no signal is lost before it is connected.
        Wake wake;
        wake.on(socket.data(), &QTcpSocket::readyRead);
        wake.on(socket.data(), &QTcpSocket::disconnected);
        wake.onGone(socket.data());
        wake.on(&deadline, &Wake::woke);
        co_await wake.wait();
        if (alive.expired() || !*alive.lock())
            break;
    }
    if (!socket || alive.expired() || !*alive.lock())
        co_return;
    if (parser.state() == HttpRequestParser::State::Error) {
        socket->write(emptyAnswer(parser.errorStatus()));
        closeGracefully(socket, 2000);
        co_return;
    }
    if (parser.state() != HttpRequestParser::State::Complete) {
        // An unfinished head on an open connection means the time ran out, which is answered with
        // 408. A player that has hung up gets nothing.
        if (socket->state() == QAbstractSocket::ConnectedState) {
            socket->write(emptyAnswer(408));
            closeGracefully(socket, 2000);
        }
        co_return;
    }
    const QByteArray range = parser.headerCount("Range") > 1 ? QByteArray() : parser.header("Range");
    // Two Range headers leave open which one counts, so the request is refused with 400 instead of
    // passing one on. For a method other than GET the 404 takes precedence.
    if (parser.method() != "GET" || parser.headerCount("Range") > 1) {
        socket->write(parser.method() != "GET" ? emptyAnswer(404) : emptyAnswer(400));
        closeGracefully(socket, 2000);
        co_return;
    }
    co_await handle(socket, parser.target(), range);
}

QCoro::Task<void> StreamProxy::handle(QPointer<QTcpSocket> socket, QByteArray target, QByteArray range)
{
    const std::weak_ptr<bool> alive = m_alive;
    const int closeLimit = m_limits.stallTimeoutMs;
    // A wrong path, a missing value, a wrong token and a bad address get the same 404, so the
    // answer does not tell which test failed.
    auto refuse = [&socket, closeLimit] {
        if (socket) {
            socket->write(emptyAnswer(404));
            closeGracefully(socket, closeLimit);
        }
    };

    const qsizetype q = target.indexOf('?');
    // Path and query are views into target. They stay valid across the waits because the coroutine
    // holds target by value.
    const QByteArrayView path = q < 0 ? QByteArrayView(target) : QByteArrayView(target).first(q);
    const QByteArrayView query = q < 0 ? QByteArrayView() : QByteArrayView(target).sliced(q + 1);
    const auto u = queryValue(query, "u");
    const auto t = queryValue(query, "t");
    // An empty token would equal an empty t, so it is refused by a test of its own.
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

    // Decides how a failure is reported below. Before the head is sent a 502 is still possible;
    // afterwards only a cut connection can show the player that something went wrong.
    bool headSent = false;
    try {
        if (isEntryUrl(upstreamUrl)) {
            // The player's Range is not passed on here, since an entry is answered with a whole
            // rewritten playlist.
            co_await serveEntry(socket, upstreamUrl);
            co_return;
        }
        std::unique_ptr<Upstream> up = co_await openUpstream(upstreamUrl, range, socket);
        if (alive.expired() || !*alive.lock() || !socket || socket->state() != QAbstractSocket::ConnectedState)
            co_return;
        // Parameters and letter case are removed, so "Application/X-mpegURL; charset=utf-8" is
        // compared as "application/x-mpegurl".
        const QString mime = QString::fromLatin1(up->header("Content-Type")).section(u';', 0, 0).trimmed().toLower();
        // The path after redirects counts, so an address without a playlist ending is still
        // recognised when it leads to one.
        const QString finalPath = up->url.path().toLower();
        // An error answer is passed on as it is, even for a playlist address: turning
        // it into a 200 would tell the player that a refused stream is fine.
        const bool playlist = up->status < 400
            && (finalPath.endsWith(QLatin1String(".m3u8")) || finalPath.endsWith(QLatin1String(".m3u"))
                || mime.contains(QLatin1String("mpegurl")) || mime.contains(QLatin1String("vnd.apple")));
        if (playlist) {
            const QByteArray body = co_await readWhole(*up);
            if (alive.expired() || !*alive.lock() || !socket)
                co_return;
            // Relative references have to be resolved against the address after redirects, not the
            // one the player asked for.
            const QByteArray text = rewritePlaylist(maybeGunzip(body), up->url);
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
    const std::weak_ptr<bool> alive = m_alive;
    QString last;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        try {
            std::unique_ptr<Upstream> up = co_await redirectWalk(url, range);
            // 403 and 429 are tried again like server errors. Other answers, such as 404 or 416,
            // go back to the caller at once.
            if (up->status != 403 && up->status != 429 && up->status < 500)
                co_return up;
            last = QStringLiteral("HTTP %1").arg(up->status);
        } catch (const ProxyFailure &failure) {
            // The text is only kept here. C++ allows no co_await inside a catch block, so the
            // pause follows after it.
            last = QString::fromUtf8(failure.what());
        }
        if (alive.expired() || !*alive.lock())
            throw ProxyFailure("The proxy is gone.");
        // The pause grows with the attempts: 300, 600, up to 1800 ms, together 6.3 s when all six
        // fail. The player is looked at after it, so one that left meanwhile causes no further
        // request.
        co_await Clock::current().sleep(std::chrono::milliseconds(attempt * 300));
        if (alive.expired() || !*alive.lock())
            throw ProxyFailure("The proxy is gone.");
        if (playerGone())
            throw ProxyFailure("The player went away.");
    }
    throw ProxyFailure(QStringLiteral("Upstream failed after %1 attempts: %2").arg(kAttempts).arg(last).toStdString());
}

QCoro::Task<std::unique_ptr<StreamProxy::Upstream>> StreamProxy::redirectWalk(QUrl url, QByteArray range)
{
    const std::weak_ptr<bool> alive = m_alive;
    for (int request = 0; request < kMaxRedirects; ++request) {
        if (!isAllowedUpstream(url))
            throw ProxyFailure("Redirected to a location that is not http or https.");
        // Asking for "identity" keeps the body uncompressed, so that lengths and byte ranges match
        // what is passed on. Range is repeated on each hop, because the last server is the one
        // that has to honour it.
        QList<std::pair<QByteArray, QByteArray>> headers{
            {"User-Agent", kUserAgent}, {"Accept", "*/*"}, {"Accept-Encoding", "identity"}};
        if (!range.isEmpty())
            headers.append({"Range", range});

        auto up = std::make_unique<Upstream>();
        up->url = url;
        up->response = m_client->get(url, headers, kReplyBufferBytes);

        const bool gotHead = co_await waitForHead(*up);
        if (alive.expired() || !*alive.lock())
            throw ProxyFailure("The proxy is gone.");
        if (!gotHead)
            throw ProxyFailure("Timed out waiting for the server.");
        // waitForHead() also returns true when the response ended early. Without a head that was a
        // failed connection, and there is no status to read.
        if (!up->response->hasHead())
            throw ProxyFailure(up->response->errorString().toStdString());
        up->status = up->response->status();
        const QByteArray location = up->header("Location");
        // A 3xx without Location, such as 304, is returned as an ordinary answer. A relative
        // Location is resolved against the current address: "/c" seen at /a/b leads to /c on the
        // same host.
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
    QByteArray body;
    for (;;) {
        if (response->bytesAvailable() > 0) {
            body += response->read(response->bytesAvailable());
            // Tested after each read, so an endless stream that looks like a playlist is given up
            // instead of filling memory.
            if (body.size() > kPlaylistMaxBytes)
                throw ProxyFailure("Playlist too large.");
            continue;
        }
        // Looked at only when no bytes wait, so data that came together with the end is not lost.
        // A failed response throws, so that half a playlist is not served as a whole one.
        if (response->isFinished()) {
            if (response->failed())
                throw ProxyFailure(response->errorString().toStdString());
            co_return body;
        }
        // The limit starts anew in each round, so it bounds the silence between two arrivals and
        // not the whole download.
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

// Answers an entry address with the media playlist behind it. The media address is remembered for
// a while, so a player that reloads the entry costs one upstream playlist request instead of two.
QCoro::Task<void> StreamProxy::serveEntry(QPointer<QTcpSocket> socket, QUrl entryUrl)
{
    const std::weak_ptr<bool> alive = m_alive;
    auto gone = [&] { return alive.expired() || !*alive.lock() || !socket; };

    if (const auto cached = freshEntry(entryUrl)) {
        bool served = false;
        try {
            std::unique_ptr<Upstream> media = co_await openUpstream(*cached, QByteArray(), socket);
            if (gone())
                co_return;
            // Any other status counts as a failed shortcut, like an exception, and leads to the
            // full route below.
            if (media->status == 200) {
                const QByteArray body = co_await readWhole(*media);
                if (gone())
                    co_return;
                writePlaylist(socket, rewritePlaylist(maybeGunzip(body), media->url));
                served = true;
            }
        } catch (...) {
        }
        // The attempt may have thrown because the player or the proxy is gone, so this has to be
        // tested before removeEntry() touches members.
        if (gone())
            co_return;
        if (served)
            co_return;
        // The remembered address no longer works, so it is dropped and the entry itself is asked
        // for a new one.
        removeEntry(entryUrl);
    }

    std::unique_ptr<Upstream> up = co_await openUpstream(entryUrl, QByteArray(), socket);
    if (gone())
        co_return;
    QByteArray body = maybeGunzip(co_await readWhole(*up));
    if (gone())
        co_return;
    QUrl base = up->url;
    const QString text = QString::fromUtf8(body);
    // This tag marks a list of variants. An entry without it is already a media playlist, which is
    // rewritten as it is and not remembered.
    if (text.contains(QLatin1String("EXT-X-STREAM-INF"))) {
        QString firstUri;
        for (const QString &line : splitLines(text)) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty() && !trimmed.startsWith(u'#')) {
                // The first line that is neither empty nor a tag is the address of the first
                // variant. The player is given that one and does not see the others.
                firstUri = trimmed;
                break;
            }
        }
        if (!firstUri.isEmpty()) {
            const QUrl mediaUrl = base.resolved(QUrl(firstUri, QUrl::TolerantMode));
            // Stored before it has been fetched. If the fetch fails, the next request tries this
            // address, drops it and starts again from the entry.
            storeEntry(entryUrl, mediaUrl);
            up = co_await openUpstream(mediaUrl, QByteArray(), socket);
            if (gone())
                co_return;
            body = maybeGunzip(co_await readWhole(*up));
            if (gone())
                co_return;
            base = up->url;
        }
    }
    writePlaylist(socket, rewritePlaylist(body, base));
}

QStringList StreamProxy::splitLines(const QString &text)
{
    // Lines end at LF, CR or CR LF; a final line without an end counts too.
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || c == u'\r') {
            lines.append(text.mid(start, i - start));
            // CR LF is one line end: "a\r\nb" adds "a" at the CR, skips the LF and leaves "b" for
            // the end. Without the skip an empty line would appear between them.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// Plain lines are addresses and are wrapped whole; in '#' lines only the quoted URI values are
// replaced. With a base path of /a/i.m3u8, "k.bin" is wrapped as /a/k.bin, while an absolute
// address keeps its own host.
QByteArray StreamProxy::rewritePlaylist(const QByteArray &bytes, const QUrl &base) const
{
    static const QRegularExpression uriAttribute(QStringLiteral(R"re(URI="([^"]+)")re"));
    auto proxied = [&](const QString &ref) {
        const QUrl resolved = base.resolved(QUrl(ref, QUrl::TolerantMode));
        return wrap(resolved.toString(QUrl::FullyEncoded));
    };

    QStringDecoder decoder(QStringDecoder::Utf8); // malformed bytes become U+FFFD
    const QString text = decoder(bytes);
    QString out;
    out.reserve(text.size() * 2);
    for (const QString &raw : splitLines(text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            // stays empty
        } else if (line.startsWith(u'#')) {
            if (line.contains(QLatin1String("URI=\""))) {
                QString rewritten;
                // End of the last match. The text between matches is copied from here, and the
                // rest of the line after the loop, so other attributes keep their place.
                qsizetype last = 0;
                auto it = uriAttribute.globalMatch(line);
                while (it.hasNext()) {
                    const auto m = it.next();
                    rewritten += QStringView(line).mid(last, m.capturedStart() - last);
                    rewritten += QStringLiteral("URI=\"") + proxied(m.captured(1)) + u'"';
                    last = m.capturedEnd();
                }
                rewritten += QStringView(line).mid(last);
                out += rewritten;
            } else {
                out += line;
            }
        } else {
            out += proxied(line);
        }
        // Each line ends with LF, whichever line end the source used.
        out += u'\n';
    }
    return out.toUtf8();
}

QByteArray StreamProxy::maybeGunzip(const QByteArray &bytes)
{
    // Compression is recognised by the two leading gzip bytes and not by a header, so it is also
    // found when the server does not announce it. Other data is returned unchanged.
    if (bytes.size() <= 5 || static_cast<unsigned char>(bytes.at(0)) != 0x1F
        || static_cast<unsigned char>(bytes.at(1)) != 0x8B)
        return bytes;
    z_stream stream{};
    // Adding 16 makes zlib expect a gzip header and trailer instead of its own format.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return bytes;
    QByteArray out;
    char buffer[64 * 1024];
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    // The size fits the narrower type, because the bodies come from readWhole(), which stops at 32
    // MiB.
    stream.avail_in = uInt(bytes.size());
    int result = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            break;
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        // A small body can unpack to a very large one, so the limit applies to the output too. The
        // error code makes the return below give back the original bytes.
        if (out.size() > kPlaylistMaxBytes) {
            result = Z_DATA_ERROR;
            break;
        }
    } while (result != Z_STREAM_END && (stream.avail_in > 0 || stream.avail_out == 0));
    inflateEnd(&stream);
    // Only a stream that reached its end counts. Cut off or damaged data comes back as it was, not
    // as half a text.
    return result == Z_STREAM_END ? out : bytes;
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
