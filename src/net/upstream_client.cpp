/*
 * Runs HTTP GET requests over Qt sockets and keeps finished connections for later requests to the
 * same server. UpstreamClient::get() builds the request text, then hands the response either a
 * kept socket or a new one. The response feeds incoming bytes to its HttpResponseParser until the
 * head is complete, then passes the body on at the reader's pace, so the bounded buffers hold the
 * server back. Each response ends once, through complete() or fail(); both release the connection
 * and queue finished(). A connection goes back to the client only after a cleanly completed
 * response, and it waits there until it is taken, times out or makes a sound.
 */
#include "net/upstream_client.h"

#include "core/clock.h"
#include "core/socket_io.h"

#include <QSocketNotifier>
#include <QSslSocket>
#include <QTcpSocket>

#include <limits>

namespace {

// Kept connections: a few per server, closed after a short idle time (servers
// close theirs too, and a dead one costs a retry).
constexpr int kIdlePerOrigin = 4;
constexpr int kIdleTotal = 32;
// Checked by a 5 second timer and before each reuse, so an unused connection is closed between
// about 15 and 20 seconds after it was kept.
constexpr qint64 kIdleMs = 15'000;
constexpr qint64 kHeadReadBytes = 16 * 1024;

// Header names, header values, the target and the host are pasted into the request as text, so a
// line break in one of them would start a new header line. An empty part passes.
bool isSafeHeaderPart(QByteArrayView s)
{
    for (char c : s) {
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    }
    return true;
}

bool isHttps(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// The key under which connections are kept. The port is always written out, so an https URL
// without a port and one naming 443 share connections. User name, path and query are not part of
// it.
QString originOf(const QUrl &url)
{
    return url.scheme().toLower() + QLatin1String("://") + url.host().toLower() + u':'
        + QString::number(url.port(isHttps(url) ? 443 : 80));
}

} // namespace

// ---------------------------------------------------------------------------

UpstreamResponse::UpstreamResponse(UpstreamClient *client, QUrl url, QByteArray request, QString origin,
                                   qint64 bufferBytes)
    : m_client(client)
    , m_url(std::move(url))
    , m_request(std::move(request))
    , m_origin(std::move(origin))
    , m_bufferBytes(qMax<qint64>(bufferBytes, 16 * 1024))
{
}

// The socket is disconnected from this object before abort(), because abort() emits disconnected()
// and would otherwise call onClosed() during destruction.
UpstreamResponse::~UpstreamResponse()
{
    if (m_client)
        m_client->m_active.remove(this);
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    socket_io::closeDescriptor(m_raw);
}

// Used for the first attempt and again for the retry in onClosed(). Resetting m_received matters
// there: a count of zero is what shows that the server has answered nothing on this connection.
void UpstreamResponse::connectSocket(QTcpSocket *socket, bool reused)
{
    m_socket = socket;
    m_reused = reused;
    m_received = 0;
    // A kept socket still belongs to the client and a new one to nobody; from here on the response
    // owns it.
    socket->setParent(this);
    // Qt stops reading from the server once this much waits unread.
    socket->setReadBufferSize(m_bufferBytes);
    connect(socket, &QIODevice::readyRead, this, &UpstreamResponse::onReadable);
    connect(socket, &QAbstractSocket::disconnected, this, &UpstreamResponse::onClosed);
    connect(socket, &QAbstractSocket::errorOccurred, this, &UpstreamResponse::onSocketError);
    // A kept socket is already connected and will not emit connected() or encrypted() again, so
    // the request goes out at once.
    if (reused) {
        sendRequest();
        return;
    }
    if (auto *tls = qobject_cast<QSslSocket *>(socket)) {
        // The request waits for encrypted() rather than connected(), so it is written only after
        // the TLS handshake has finished.
        connect(tls, &QSslSocket::encrypted, this, &UpstreamResponse::sendRequest);
        tls->connectToHostEncrypted(m_url.host(), quint16(m_url.port(443)));
    } else {
        connect(socket, &QAbstractSocket::connected, this, &UpstreamResponse::sendRequest);
        socket->connectToHost(m_url.host(), quint16(m_url.port(80)));
    }
}

void UpstreamResponse::sendRequest()
{
    if (m_socket && !m_finished)
        m_socket->write(m_request);
}

// How many more body bytes may be taken directly from the connection. It is -1 before the head is
// complete and after the end; a body that runs until the server closes has no known length and
// gives the largest qint64, so callers can use qMin() without a special case.
qint64 UpstreamResponse::rawLeft() const
{
    if (!m_headSeen || m_finished)
        return -1;
    if (m_parser.framing() == HttpResponseParser::Framing::UntilClose)
        return std::numeric_limits<qint64>::max();
    return m_parser.rawBodyLeft();
}

// Bytes past the end of the body are not counted: with 100 body bytes left and 150 waiting in the
// socket, the socket adds 100. After completion only what is still in m_body counts.
qint64 UpstreamResponse::bytesAvailable() const
{
    qint64 n = m_body.size();
    const qint64 left = rawLeft();
    if (left > 0 && m_socket)
        n += qMin(left, m_socket->bytesAvailable());
    else if (left > 0 && m_raw >= 0)
        n += qMin(left, socket_io::pendingBytes(m_raw));
    return n;
}

// Moves a plain connection from Qt's socket to a descriptor of its own, so later reads skip Qt's
// buffer. TLS is excluded because the descriptor carries encrypted bytes, and chunked bodies
// because their framing must be decoded on the way. Where the move is not possible nothing changes
// and reading goes on through the Qt socket.
void UpstreamResponse::readDirectly()
{
    if (m_raw >= 0 || !m_socket || m_finished || qobject_cast<QSslSocket *>(m_socket)
        || m_socket->state() != QAbstractSocket::ConnectedState
        || (m_parser.framing() != HttpResponseParser::Framing::Length
            && m_parser.framing() != HttpResponseParser::Framing::UntilClose))
        return;
    const qintptr raw = socket_io::duplicate(m_socket->socketDescriptor());
    if (raw < 0)
        return; // stays with Qt's buffered reading
    // What Qt has already read comes before anything on the connection.
    const qint64 left = rawLeft();
    const QByteArray buffered = m_socket->read(qMin(left, m_socket->bytesAvailable()));
    m_received += buffered.size();
    m_body += buffered;
    // These bytes bypass feedBody(), so the parser has to be told about them or its remaining
    // length would be too high.
    if (m_parser.framing() == HttpResponseParser::Framing::Length)
        m_parser.takeRaw(buffered.size());
    if (m_socket->bytesAvailable() > 0)
        m_closed = true; // more than the response: the connection is not reusable
    // Qt's socket lets go of its descriptor; ours keeps the connection open.
    QTcpSocket *qt = std::exchange(m_socket, nullptr);
    qt->disconnect(this);
    qt->abort();
    qt->deleteLater();
    // Set before complete(), which needs the descriptor to decide on reuse and to release it.
    m_raw = raw;
    if (m_parser.state() == HttpResponseParser::State::Done) {
        complete();
        return;
    }
    m_rawNotifier = new QSocketNotifier(raw, QSocketNotifier::Read, this);
    connect(m_rawNotifier, &QSocketNotifier::activated, this, &UpstreamResponse::onRawReadable);
}

void UpstreamResponse::onRawReadable()
{
    // Quiet until the reader has taken everything (read() switches it back
    // on), so a reader that pauses is not woken over and over.
    m_rawNotifier->setEnabled(false);
    if (!m_finished)
        Q_EMIT readyRead();
}

// Takes at most the rest of this body, so anything after it stays in the connection, where
// complete() sees it and refuses reuse.
qint64 UpstreamResponse::readRaw(char *data, qint64 maxSize)
{
    const qint64 left = rawLeft();
    if (left <= 0)
        return 0;
    bool closed = false;
    const qint64 got = socket_io::receiveNow(m_raw, data, qMin(maxSize, left), &closed);
    if (got < 0) {
        fail(QStringLiteral("Connection failed."));
        return 0;
    }
    m_received += got;
    // Recorded before complete() runs below, since a closed connection must not be kept.
    m_closed = m_closed || closed;
    if (m_parser.framing() == HttpResponseParser::Framing::Length) {
        m_parser.takeRaw(got);
        if (m_parser.state() == HttpResponseParser::State::Done)
            complete();
        else if (closed)
            fail(QStringLiteral("Connection closed early."));
    } else if (closed) {
        // Without a stated length, the server closing is the normal end of the body and not an
        // error.
        m_parser.connectionClosed();
        complete();
    }
    if (got == 0 && !m_finished && m_rawNotifier)
        m_rawNotifier->setEnabled(true); // all taken: wake up for the next data
    return got;
}

QByteArray UpstreamResponse::read(qint64 maxSize)
{
    QByteArray out(qMin(maxSize, bytesAvailable()), Qt::Uninitialized);
    out.truncate(read(out.data(), out.size()));
    return out;
}

qint64 UpstreamResponse::read(char *data, qint64 maxSize)
{
    if (maxSize <= 0)
        return 0;
    // m_body holds bytes that arrived before those still in the connection, so it is emptied
    // first. One call does not mix the two: with 300 bytes here and room for 4096 it returns 300,
    // and the next call goes on to the connection. A short result is therefore not the end of the
    // body.
    if (!m_body.isEmpty()) {
        const qint64 n = qMin<qint64>(maxSize, m_body.size());
        memcpy(data, m_body.constData(), size_t(n));
        m_body.remove(0, n);
        // Taking bytes made room in m_body, so more waiting chunks can be decoded; they may not
        // cause another signal from the socket.
        if (m_parser.framing() == HttpResponseParser::Framing::Chunked)
            decodeBuffered();
        return n;
    }
    if (m_raw >= 0)
        return readRaw(data, maxSize);
    const qint64 left = rawLeft();
    if (left <= 0 || !m_socket)
        return 0;
    const qint64 n = qMax<qint64>(0, m_socket->read(data, qMin(maxSize, left)));
    m_received += n;
    if (m_parser.framing() == HttpResponseParser::Framing::Length) {
        m_parser.takeRaw(n);
        if (m_parser.state() == HttpResponseParser::State::Done)
            complete();
    } else if (m_closed && m_socket->bytesAvailable() == 0) {
        m_parser.connectionClosed();
        complete();
    }
    return n;
}

void UpstreamResponse::abort()
{
    fail(QStringLiteral("Aborted."));
}

void UpstreamResponse::onReadable()
{
    if (m_finished || !m_socket)
        return;
    // Slots connected to headReceived() may delete this response, so it is checked again before
    // members are touched after the signal.
    QPointer<UpstreamResponse> self(this);
    if (!m_headSeen) {
        while (m_socket->bytesAvailable() > 0) {
            const QByteArray bytes = m_socket->read(kHeadReadBytes);
            m_received += bytes.size();
            const qsizetype used = m_parser.feedHead(bytes);
            if (m_parser.state() == HttpResponseParser::State::Error) {
                fail(QString::fromLatin1(m_parser.errorString()));
                return;
            }
            if (m_parser.state() == HttpResponseParser::State::Head)
                continue;
            m_headSeen = true;
            // Whatever came with the head already belongs to the body.
            const qsizetype bodyUsed = m_parser.feedBody(QByteArrayView(bytes).sliced(used), m_body);
            if (m_parser.state() == HttpResponseParser::State::Error) {
                fail(QString::fromLatin1(m_parser.errorString()));
                return;
            }
            // For example, of 500 bytes read, 300 are head and 150 body: the remaining 50 belong
            // to no request that was sent.
            if (used + bodyUsed < bytes.size() && m_parser.state() == HttpResponseParser::State::Done)
                m_closed = true; // more than the response: the connection is not reusable
            break;
        }
        if (!m_headSeen)
            return;
        // A response without a body, or with all of it in this read, ends here. The order of
        // signals still holds, because finished() is only queued and headReceived() is emitted
        // directly.
        if (m_parser.state() == HttpResponseParser::State::Done)
            complete();
        Q_EMIT headReceived();
        if (!self || m_failed)
            return;
    }
    if (m_parser.framing() == HttpResponseParser::Framing::Chunked && !m_finished)
        decodeBuffered();
    if (!self || m_failed)
        return;
    // Also reached after completion, when m_body still holds data; the queued finished() comes
    // later.
    if (bytesAvailable() > 0)
        Q_EMIT readyRead();
}

// Decodes chunks until m_body reaches the buffer size. What is left stays in the socket, whose own
// read limit then slows the server, and read() calls this again once it has taken something.
void UpstreamResponse::decodeBuffered()
{
    while (m_socket && !m_finished && m_body.size() < m_bufferBytes && m_socket->bytesAvailable() > 0) {
        // The floor of 4096 avoids tiny reads when m_body is nearly full: with a limit of 65536
        // and 65000 bytes held, it reads up to 4096 instead of 536. m_body can therefore go
        // slightly over the limit.
        const QByteArray bytes = m_socket->read(qMax<qint64>(m_bufferBytes - m_body.size(), 4096));
        m_received += bytes.size();
        const qsizetype used = m_parser.feedBody(bytes, m_body);
        if (m_parser.state() == HttpResponseParser::State::Error) {
            fail(QString::fromLatin1(m_parser.errorString()));
            return;
        }
        if (m_parser.state() == HttpResponseParser::State::Done) {
            if (used < bytes.size())
                m_closed = true;
            complete();
            return;
        }
    }
}

void UpstreamResponse::onClosed()
{
    if (m_finished || !m_socket)
        return;
    // Set before any branch, because complete() uses it to refuse reuse and read() uses it to
    // recognise the end of a body without a length.
    m_closed = true;
    if (!m_headSeen) {
        // A kept connection the server had already closed: one more try on a new one.
        if (m_reused && m_received == 0 && !m_retried && m_client) {
            m_retried = true;
            // The old socket is disconnected from this object before the new one is set up, so its
            // late signals cannot be taken for those of the new connection.
            QTcpSocket *old = std::exchange(m_socket, nullptr);
            old->disconnect(this);
            old->deleteLater();
            connectSocket(m_client->newSocket(m_url), false);
            return;
        }
        m_parser.connectionClosed();
        fail(QString::fromLatin1(m_parser.errorString()));
        return;
    }
    switch (m_parser.framing()) {
    case HttpResponseParser::Framing::Length:
        // With 1000 bytes still due and 400 in the socket the body can never be completed. If all
        // of them are there, nothing happens now and the read that takes the last one completes
        // the response.
        if (m_socket->bytesAvailable() < m_parser.rawBodyLeft())
            fail(QStringLiteral("Connection closed early."));
        break;
    case HttpResponseParser::Framing::UntilClose:
        // Unread bytes remain valid after the close, so completion is left to read() until they
        // are gone.
        if (m_socket->bytesAvailable() == 0) {
            m_parser.connectionClosed();
            complete();
        }
        break;
    case HttpResponseParser::Framing::Chunked: {
        // Everything left is decoded now; the buffer bound no longer matters.
        const QByteArray rest = m_socket->readAll();
        m_parser.feedBody(rest, m_body);
        if (m_parser.state() == HttpResponseParser::State::Done) {
            complete();
        } else {
            m_parser.connectionClosed();
            fail(QString::fromLatin1(m_parser.errorString()));
        }
        // complete() released the socket but left m_body in place, so the reader is told about the
        // last bytes before the queued finished() arrives.
        if (!m_failed && !m_body.isEmpty())
            Q_EMIT readyRead();
        break;
    }
    case HttpResponseParser::Framing::None:
        break;
    }
}

void UpstreamResponse::onSocketError()
{
    if (m_finished || !m_socket)
        return;
    // A server closing is handled by onClosed, which knows whether the body was complete.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    // A kept connection may fail with a reset instead of a plain close. onClosed() gives it the
    // same single retry.
    if (!m_headSeen && m_reused && m_received == 0 && !m_retried) {
        onClosed();
        return;
    }
    fail(m_socket->errorString());
}

// The successful end. Data already in m_body stays readable afterwards, unlike in fail().
void UpstreamResponse::complete()
{
    if (m_finished)
        return;
    m_finished = true;
    // Worked out before releaseSocket() clears m_socket and m_raw. Waiting bytes rule out reuse,
    // since the next request would read them as the start of its own answer.
    const bool reusable = m_parser.keepAlive() && !m_closed
        && ((m_socket && m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesAvailable() == 0)
            || (m_raw >= 0 && socket_io::pendingBytes(m_raw) == 0));
    releaseSocket(reusable);
    endOnNextTurn();
}

// The failed end. Body bytes not yet read are thrown away and the connection is closed. After
// complete() or an earlier fail() it does nothing, so the first outcome stands.
void UpstreamResponse::fail(const QString &why)
{
    if (m_finished)
        return;
    m_finished = true;
    m_failed = true;
    m_error = why;
    m_body.clear();
    releaseSocket(false);
    endOnNextTurn();
}

void UpstreamResponse::endOnNextTurn()
{
    if (m_endQueued)
        return;
    m_endQueued = true;
    // Queued so that a reader that finishes the body inside read() is not re-entered.
    QMetaObject::invokeMethod(this, [this] { Q_EMIT finished(); }, Qt::QueuedConnection);
}

// At this point the connection is held either as m_raw or as m_socket, since readDirectly() clears
// one when it sets the other. Both are cleared as they are taken, so a second call finds nothing
// to release.
void UpstreamResponse::releaseSocket(bool reusable)
{
    if (QSocketNotifier *notifier = std::exchange(m_rawNotifier, nullptr)) {
        notifier->setEnabled(false);
        notifier->deleteLater(); // may be the sender of the signal being handled
    }
    if (m_raw >= 0) {
        // A connection taken over from Qt goes back into a Qt socket to be kept.
        const qintptr raw = std::exchange(m_raw, -1);
        if (reusable && m_client) {
            auto *socket = new QTcpSocket;
            // On success the Qt socket owns the descriptor; on failure it is still ours and is
            // closed below.
            if (socket->setSocketDescriptor(raw)) {
                m_client->keepIdle(m_origin, socket);
                return;
            }
            delete socket;
        }
        socket_io::closeDescriptor(raw);
        return;
    }
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    if (!socket)
        return;
    // Done before abort(), whose disconnected() signal would otherwise come back into onClosed().
    socket->disconnect(this);
    if (reusable && m_client) {
        m_client->keepIdle(m_origin, socket);
        return;
    }
    socket->abort();
    socket->deleteLater();
}

// ---------------------------------------------------------------------------

void UpstreamClient::Deleter::operator()(UpstreamResponse *response) const
{
    // Aborting first frees the connection right away, while deleteLater() lets the handle be
    // dropped from inside one of the response's own signals.
    if (!response)
        return;
    if (!response->isFinished())
        response->abort();
    response->deleteLater();
}

UpstreamClient::UpstreamClient(QObject *parent)
    : QObject(parent)
{
    m_sweep.setInterval(5000);
    connect(&m_sweep, &QTimer::timeout, this, &UpstreamClient::sweepIdle);
}

UpstreamClient::~UpstreamClient()
{
    abortAll();
}

// The socket has no parent yet; connectSocket() gives it one.
QTcpSocket *UpstreamClient::newSocket(const QUrl &url)
{
    if (isHttps(url))
        return new QSslSocket;
    return new QTcpSocket;
}

// Returns a response in every case, even for a request that cannot be sent: such failures are
// reported through the queued finished(), which leaves the caller time to connect its slots.
UpstreamClient::ResponsePtr UpstreamClient::get(const QUrl &url,
                                                const QList<std::pair<QByteArray, QByteArray>> &headers,
                                                qint64 bufferBytes)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 address comes from QUrl without brackets, and its colons would be confused with the
    // one before the port.
    if (host.contains(':'))
        host = '[' + host + ']';
    const int defaultPort = isHttps(url) ? 443 : 80;
    if (url.port(defaultPort) != defaultPort)
        host += ':' + QByteArray::number(url.port());

    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto &[name, value] : headers) {
        // A header with an unsafe name or value is left out and the request is sent without it.
        if (isSafeHeaderPart(name) && isSafeHeaderPart(value))
            request += name + ": " + value + "\r\n";
    }
    if (!url.userName().isEmpty()) {
        const QByteArray credentials = url.userName(QUrl::FullyDecoded).toUtf8() + ':'
            + url.password(QUrl::FullyDecoded).toUtf8();
        request += "Authorization: Basic " + credentials.toBase64() + "\r\n";
    }
    request += "\r\n";

    const QString origin = originOf(url);
    ResponsePtr response(new UpstreamResponse(this, url, request, origin, bufferBytes));
    m_active.insert(response.get());
    // The target sits between spaces in the request line, so a space inside it would cut it short.
    const bool safe = isSafeHeaderPart(target) && !target.contains(' ') && isSafeHeaderPart(host);
    if (!safe) {
        response->fail(QStringLiteral("Bad request address."));
    } else if (isHttps(url) && !QSslSocket::supportsSsl()) {
        response->fail(QStringLiteral("TLS is not available."));
    } else if (QTcpSocket *kept = takeIdle(origin)) {
        response->connectSocket(kept, true);
    } else {
        response->connectSocket(newSocket(url), false);
    }
    return response;
}

void UpstreamClient::abortAll()
{
    // Works on copies, since dropIdle() changes m_idle during the loop. The contains() check skips
    // a response that has left the set in the meantime.
    const auto active = m_active;
    for (UpstreamResponse *response : active) {
        if (m_active.contains(response))
            response->abort();
    }
    const auto idle = m_idle;
    for (const QList<Idle> &list : idle) {
        for (const Idle &entry : list)
            dropIdle(entry.socket);
    }
}

int UpstreamClient::idleCount() const
{
    int n = 0;
    for (const QList<Idle> &list : m_idle)
        n += int(list.size());
    return n;
}

// The sweep comes first so that an expired connection is not handed out. The loop then discards
// kept sockets that are no longer connected or have unexpected data, until one is usable or none
// is left.
QTcpSocket *UpstreamClient::takeIdle(const QString &origin)
{
    sweepIdle();
    for (;;) {
        const auto it = m_idle.find(origin);
        if (it == m_idle.end())
            break;
        QTcpSocket *socket = it->takeLast().socket; // the most recently used one
        if (it->isEmpty())
            m_idle.erase(it);
        // Removes the client's own slots, which would otherwise drop the socket as soon as the new
        // answer arrives.
        socket->disconnect(this);
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0)
            return socket;
        socket->abort();
        socket->deleteLater();
    }
    return nullptr;
}

// Takes ownership of the socket, so it outlives the response that used it.
void UpstreamClient::keepIdle(const QString &origin, QTcpSocket *socket)
{
    socket->setParent(this);
    // No answer is due on an idle connection, so incoming data makes it as useless as a close or
    // an error does.
    connect(socket, &QIODevice::readyRead, this, [this, socket] { dropIdle(socket); });
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { dropIdle(socket); });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] { dropIdle(socket); });
    QList<Idle> &list = m_idle[origin];
    // New entries are appended, so the first is the oldest: a fifth connection to one server
    // pushes out the one kept longest.
    if (list.size() >= kIdlePerOrigin)
        dropIdle(list.first().socket);
    if (idleCount() >= kIdleTotal) {
        // The oldest kept connection of any server makes room.
        QTcpSocket *oldest = nullptr;
        qint64 since = std::numeric_limits<qint64>::max();
        for (const QList<Idle> &l : std::as_const(m_idle)) {
            for (const Idle &entry : l) {
                if (entry.sinceMs < since) {
                    since = entry.sinceMs;
                    oldest = entry.socket;
                }
            }
        }
        if (oldest)
            dropIdle(oldest);
    }
    // Looked up again instead of using list, because dropIdle() erases empty lists and may have
    // removed this one.
    m_idle[origin].append(Idle{socket, Clock::current().monotonicMs()});
    if (!m_sweep.isActive())
        m_sweep.start();
}

// Also erases lists that became empty, which takeIdle() relies on when it takes the last entry
// without checking. The socket is disconnected before abort(), whose signal would otherwise call
// this function again.
void UpstreamClient::dropIdle(QTcpSocket *socket)
{
    for (auto it = m_idle.begin(); it != m_idle.end();) {
        it->removeIf([socket](const Idle &entry) { return entry.socket == socket; });
        it = it->isEmpty() ? m_idle.erase(it) : std::next(it);
    }
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (m_idle.isEmpty())
        m_sweep.stop();
}

void UpstreamClient::sweepIdle()
{
    const qint64 now = Clock::current().monotonicMs();
    // Collected first and dropped afterwards, because dropIdle() changes the lists being walked.
    QList<QTcpSocket *> stale;
    for (const QList<Idle> &list : std::as_const(m_idle)) {
        for (const Idle &entry : list) {
            if (now - entry.sinceMs >= kIdleMs)
                stale.append(entry.socket);
        }
    }
    for (QTcpSocket *socket : stale)
        dropIdle(socket);
    // The timer runs only while something is kept; keepIdle() starts it again.
    if (m_idle.isEmpty())
        m_sweep.stop();
}
