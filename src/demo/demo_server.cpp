/*
 * Serves a demo catalogue of channels, films and series over HTTP on the loopback address,
 * speaking both the Xtream player API and the Stalker portal protocol. A connection passes through
 * serveNext, which parses one request head, then answer, which awaits route for a Reply and writes
 * it out with range and throttle handling. The two API handlers build JSON from m_catalogue, while
 * the stream handlers are coroutines that wait for DemoMedia to have an asset ready. The portal
 * keeps state between calls: a handshake must give a token before its other calls work, and a
 * temporary link must be created before it is played. Live playlists need no such state, because
 * their segment numbers come from the clock.
 */
#include "demo/demo_server.h"

#include "core/clock.h"
#include "demo/demo_media.h"
#include "net/http_request_parser.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <cmath>

// The category is only declared here. Its Q_LOGGING_CATEGORY definition has to exist in one source
// file of the program, or linking fails.
Q_DECLARE_LOGGING_CATEGORY(lcDemoMedia)

namespace {

constexpr int kPageSize = 14;        // rows in a portal page, as real portals send
constexpr int kLiveWindow = 4;       // segments in a live playlist
constexpr int kIdleMs = 30'000;      // an idle kept-alive connection is closed
// Used twice per connection: as the socket's read buffer size, and in serveNext as the most that
// an unfinished request head may occupy before the connection is aborted.
constexpr qsizetype kMaxPending = 64 * 1024;
// Caps both the handshake tokens and the temporary links. At 1000 entries the oldest one is
// dropped before another is added.
constexpr qsizetype kMaxTokens = 1000;

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// A QJsonDocument has an array or an object at its root, so the value's type picks the
// constructor. A bare boolean or string would come out as an empty object, so such portal answers
// have to be wrapped in a "js" object first.
DemoServer::Reply json(const QJsonValue &value)
{
    DemoServer::Reply r;
    r.body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                             : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return r;
}

DemoServer::Reply plain(int status, const QByteArray &text)
{
    DemoServer::Reply r;
    r.status = status;
    r.contentType = "text/plain; charset=utf-8";
    r.body = text;
    return r;
}

DemoServer::Reply notFound() { return plain(404, "Not found.\n"); }

// Xtream guide rows carry titles and descriptions as Base64 of their UTF-8 bytes. The portal's
// guide rows send the same texts plain, so this must not be applied there.
QString b64(const QString &text) { return QString::fromLatin1(text.toUtf8().toBase64()); }
// The text carries no zone marker, so the conversion to UTC is what gives it a fixed meaning. It
// agrees with the "UTC" that xtreamApi reports as the server's timezone.
QString stamp(const QDateTime &t) { return t.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
QString secs(const QDateTime &t) { return QString::number(t.toSecsSinceEpoch()); }
QString rating(double r) { return QString::number(r, 'f', 1); }

// Keeps the pairs in the order they were sent, duplicates included. Splitting happens before
// percent-decoding, so an encoded "%26" or "%3D" inside a value stays part of that value.
QList<std::pair<QString, QString>> formDecode(QByteArrayView query)
{
    QList<std::pair<QString, QString>> out;
    for (const QByteArray &part : query.toByteArray().split('&')) {
        if (part.isEmpty())
            continue;
        // Only the first '=' separates name from value, so "cmd=a=b" gives the value "a=b". A part
        // without '=' becomes a name with an empty value, which hasParam still finds.
        const qsizetype eq = part.indexOf('=');
        QByteArray name = eq < 0 ? part : part.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        // Plus signs must become spaces before percent-decoding. In this order "1%2B2+3" decodes
        // to "1+2 3"; the other way round the encoded plus would be lost as a space.
        name.replace('+', ' ');
        value.replace('+', ' ');
        out.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                    QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return out;
}

// The words may stand in any order and match inside longer words: "sea dark" finds "Darkest Sea".
// An empty search gives no words, and all_of over nothing is true, so it matches every name.
bool allWords(const QString &name, const QString &search)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QString lower = name.toLower();
    const QStringList words = search.toLower().split(spaces, Qt::SkipEmptyParts);
    return std::all_of(words.cbegin(), words.cend(), [&lower](const QString &w) { return lower.contains(w); });
}

// Ids behind a title's rows: season rows are owner*100+season, episodes (and
// their file rows) owner*1000+season*100+episode; a film's own file is its id.
qint64 seasonRowId(int owner, int season) { return qint64(owner) * 100 + season; }
// Series 5003, season 2, episode 5 gives 5003205. The digits leave room for seasons 1 to 9 and
// episodes 1 to 99; beyond that, ids would run into each other and the divisions in filmFile and
// portal would no longer recover the parts.
qint64 episodeRowId(int owner, int season, int episode) { return qint64(owner) * 1000 + season * 100 + episode; }

} // namespace

// Returns the first value when a name is repeated. A missing name and an empty value both look
// empty to isEmpty, so code that cares about the difference has to ask hasParam.
QString DemoServer::Request::param(const char *name) const
{
    for (const auto &[key, value] : query) {
        if (key == QLatin1String(name))
            return value;
    }
    return QString();
}

// Tests presence rather than content. The portal relies on this to tell a request for the rows
// behind a title, which carries movie_id, from a plain listing with the same action.
bool DemoServer::Request::hasParam(const char *name) const
{
    return std::any_of(query.cbegin(), query.cend(), [name](const auto &p) { return p.first == QLatin1String(name); });
}

DemoServer::DemoServer(DemoMedia *media, const QString &password, QObject *parent)
    : QObject(parent), m_media(media), m_password(password)
{
    if (m_password.isEmpty()) {
        // Random per run, so no fixed password ever opens it.
        const quint64 n = QRandomGenerator::system()->generate64();
        // The remainder is at most nine digits, and padding keeps the length constant: 42 becomes
        // "000000042". After this the password is never empty, so a request that leaves it out
        // cannot match.
        m_password = QString::number(n % 1'000'000'000ULL, 10).rightJustified(9, QLatin1Char('0'));
    }
}

DemoServer::~DemoServer()
{
    // Requests may still be suspended in a wait when the server goes. Ending the lifetime makes
    // their guards false, so on resuming they return instead of touching members.
    m_lifetime.end();
}

bool DemoServer::macAccepted(const QString &mac)
{
    // Upper-casing lets an address typed in small letters match. The length of 17 is that of six
    // two-character groups joined by five colons.
    return mac.trimmed().toUpper().startsWith(QLatin1String("00:1A:79:")) && mac.trimmed().size() == 17;
}

// Binds to the IPv4 loopback address, the same one baseUrl writes into links, so the server is
// reachable from this machine only. Port 0 lets the system choose a free port, which port() then
// reports.
bool DemoServer::listen(quint16 port, QString *error)
{
    m_server = new QTcpServer(this);
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        if (error) {
            *error = m_server->serverError() == QAbstractSocket::AddressInUseError
                ? QStringLiteral("Port %1 is already in use; choose another with --port.").arg(port)
                : QStringLiteral("The demo server could not listen on port %1: %2.").arg(port).arg(m_server->errorString());
        }
        // Clearing the pointer after a failed listen keeps the rest consistent: port() tests it
        // and answers 0. The error text has to be read before the delete, since it comes from this
        // object.
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QTcpServer::newConnection, this, &DemoServer::onNewConnection);
    return true;
}

quint16 DemoServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

// Links in API answers are built from this, so they are only right after listen has succeeded;
// before that the port in them is 0.
QString DemoServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QString DemoServer::portalUrl() const
{
    return baseUrl() + QStringLiteral("/stalker_portal/c/");
}

// Pictures 1-200 are the films', 201-220 the series'.
QString DemoServer::moviePoster(int movieId) const
{
    // Film ids start above 1000, so film 1001 shows poster-1 and film 1200 shows poster-200.
    return baseUrl() + QStringLiteral("/media/images/poster-%1.png").arg(movieId - 1000);
}

QString DemoServer::seriesPoster(int seriesId) const
{
    // Series ids start above 5000 and their pictures follow the films': series 5001 gives 200 +
    // 5001 - 5000, which is poster-201.
    return baseUrl() + QStringLiteral("/media/images/poster-%1.png").arg(200 + seriesId - 5000);
}

QString DemoServer::logoUrl(int channelId) const
{
    return baseUrl() + QStringLiteral("/media/images/logo-%1.png").arg(channelId);
}

// ---- connections ----

void DemoServer::onNewConnection()
{
    // One newConnection signal can stand for several waiting connections, so the queue is drained
    // here until it is empty.
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        // Sockets from nextPendingConnection belong to the QTcpServer. Moving them to this object
        // ties their lifetime to the DemoServer instead.
        socket->setParent(this);
        // Qt stops reading once this much waits, so a sender cannot make us hold more.
        socket->setReadBufferSize(kMaxPending);
        // The connection's state lives in properties of its socket: "busy" while a request is
        // being answered and "pending" for bytes read but not yet used. It disappears with the
        // socket, so no table has to be cleaned up.
        socket->setProperty("busy", false);
        auto *idle = new QTimer(socket);
        idle->setObjectName(QStringLiteral("idle"));
        idle->setSingleShot(true);
        idle->start(kIdleMs);
        // The timer is the socket's child and the socket is the context object, so the lambda
        // cannot run after the socket is destroyed. The abort leads to disconnected, which deletes
        // the socket on the next line's connection.
        connect(idle, &QTimer::timeout, socket, [socket]() { socket->abort(); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { serveNext(socket); });
        // Bytes may have arrived before readyRead was connected, and that signal is not repeated
        // for them. Trying once straight away picks them up; with nothing there the parser just
        // reports an incomplete head.
        serveNext(socket);
    }
}

// Takes the next complete request head from the socket, one request at a time.
void DemoServer::serveNext(QPointer<QTcpSocket> socket)
{
    // While a request is being answered, new bytes are left in the socket's buffer. This keeps
    // replies in the order of their requests, and answer calls back here once it has finished.
    if (!socket || socket->property("busy").toBool())
        return;
    // Earlier leftovers come first, then the new bytes. The parser is created afresh each time and
    // fed the whole text, so no parser state has to survive between calls.
    QByteArray pending = socket->property("pending").toByteArray() + socket->readAll();
    HttpRequestParser parser;
    const auto state = parser.feed(pending);
    if (state == HttpRequestParser::State::Incomplete) {
        // A head that is still unfinished past the limit ends the connection. Otherwise the bytes
        // are kept, and the idle timer goes on running, so a half-sent request is cut off after
        // kIdleMs as well.
        if (pending.size() > kMaxPending)
            socket->abort();
        else
            socket->setProperty("pending", pending);
        return;
    }
    if (state == HttpRequestParser::State::Error) {
        socket->write("HTTP/1.1 " + QByteArray::number(parser.errorStatus()) + " Bad Request\r\nContent-Length: 0\r\n"
                      "Connection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    // Whatever follows the head may be the start of the next pipelined request. It must be stored
    // before answer runs, because answer looks at "pending" to decide whether to carry on.
    socket->setProperty("pending", pending.mid(parser.headLength()));
    Request request;
    request.method = parser.method();
    const QByteArray target = parser.target();
    const qsizetype q = target.indexOf('?');
    // The query is cut off before decoding, so an encoded "%3F" stays in the path and is not taken
    // for the separator. Route then compares and checks the decoded form.
    request.path = QByteArray::fromPercentEncoding(q < 0 ? target : target.left(q));
    if (q >= 0)
        request.query = formDecode(QByteArrayView(target).sliced(q + 1));
    request.range = parser.header("Range");
    request.authorization = parser.header("Authorization");
    request.cookie = parser.header("Cookie");
    // HTTP/1.0 connections close after one reply, later ones stay open unless the client sends
    // "Connection: close". The comparison ignores letter case.
    const bool close = parser.version() == "HTTP/1.0"
        || parser.header("Connection").trimmed().compare("close", Qt::CaseInsensitive) == 0;
    // Marked busy before answer starts, and the idle timer stopped, since a slow media build or a
    // throttled download can last longer than kIdleMs and would otherwise be aborted halfway.
    socket->setProperty("busy", true);
    if (auto *idle = socket->findChild<QTimer *>(QStringLiteral("idle")))
        idle->stop();
    answer(socket, std::move(request), close);
}

// Takes its arguments by value because they must live in the coroutine frame across waits. The
// socket is held by QPointer, which turns null when the client goes away and the socket is
// deleted.
QCoro::Task<void> DemoServer::answer(QPointer<QTcpSocket> socket, Request request, bool close)
{
    // The guard must be taken while the server certainly exists, before the first wait. Afterwards
    // it is the one thing that may be asked before any member is touched.
    const auto alive = m_lifetime.guard();
    const bool head = request.method == "HEAD";
    // Copied out because the request is moved into route below, while the range is needed after
    // route has returned.
    const QByteArray range = request.range;
    Reply reply;
    // Other methods may carry a body, and nothing here reads one. Closing the connection keeps
    // those body bytes from being parsed as the next request.
    if (request.method != "GET" && !head) {
        reply = plain(405, "Only GET and HEAD are answered.\n");
        close = true;
    } else {
        try {
            reply = co_await route(std::move(request));
        } catch (...) {
            reply = plain(500, "The demo server failed on this request.\n");
        }
    }
    // Route may have been suspended for as long as a media build takes. Either the server or the
    // client can be gone by now, and in both cases there is nobody to write to.
    if (!alive || !socket)
        co_return;

    QByteArray body = reply.body;
    QByteArray extra;
    // Ranges are cut from the finished body, and only for a successful reply marked as ranged,
    // which mediaFile does. An error text is therefore never sliced.
    if (reply.ranged && reply.status == 200) {
        extra = "Accept-Ranges: bytes\r\n";
        static const QRegularExpression rangeRe(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
        const auto m = rangeRe.match(QString::fromLatin1(range.trimmed()));
        const qint64 size = body.size();
        // A header that is absent, names several ranges, or has neither number is ignored and the
        // whole body goes out with status 200.
        if (!range.isEmpty() && m.hasMatch() && !(m.captured(1).isEmpty() && m.captured(2).isEmpty())) {
            qint64 first = 0;
            qint64 last = size - 1;
            // With a body of 1000 bytes, "bytes=-100" asks for the last 100 and gives 900 to 999,
            // "bytes=200-" gives 200 to 999, and "bytes=0-5000" has its end clipped to 999. A
            // suffix longer than the body starts at 0.
            if (m.captured(1).isEmpty()) {
                first = std::max<qint64>(0, size - m.captured(2).toLongLong());
            } else {
                first = m.captured(1).toLongLong();
                if (!m.captured(2).isEmpty())
                    last = std::min(last, m.captured(2).toLongLong());
            }
            // For 1000 bytes "bytes=1000-" lands here, as does a range whose end lies before its
            // start. An empty body satisfies no range at all, since first can never be below a
            // size of 0.
            if (first >= size || first > last) {
                reply.status = 416;
                extra += "Content-Range: bytes */" + QByteArray::number(size) + "\r\n";
                body.clear();
            } else {
                reply.status = 206;
                extra += "Content-Range: bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/'
                    + QByteArray::number(size) + "\r\n";
                // Both ends are inclusive, hence the + 1: bytes 200 to 999 are 800 bytes.
                body = body.mid(first, last - first + 1);
            }
        }
    }
    // Content-Length is taken after any slicing and also for HEAD, which reports the size that GET
    // would send but leaves the body out.
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n"
        + "Content-Type: " + reply.contentType + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n"
        + extra + "Cache-Control: no-cache\r\nConnection: " + (close ? "close" : "keep-alive") + "\r\n\r\n";
    socket->write(out);
    // A limit of 500 KB/s gives steps of 51200 bytes every 100 ms. The 1024-byte minimum means
    // limits under 10 all behave like about 10 KB/s, and it keeps the step from reaching 0, which
    // would loop for ever.
    if (!head && m_throttleKBps > 0 && reply.ranged) {
        // A tenth of a second's worth at a time.
        const qsizetype step = std::max(1024, m_throttleKBps * 1024 / 10);
        for (qsizetype at = 0; at < body.size(); at += step) {
            socket->write(body.mid(at, step));
            co_await Clock::current().sleep(std::chrono::milliseconds(100));
            // Checked after each sleep, since the client may have hung up or the server ended
            // meanwhile. The state test catches a socket that still exists but has disconnected.
            if (!alive || !socket || socket->state() != QAbstractSocket::ConnectedState)
                co_return;
        }
    } else if (!head) {
        socket->write(body);
    }
    // The socket stays marked busy on this path, so bytes that still arrive are not served.
    // disconnectFromHost sends what has been written before it closes.
    if (close) {
        socket->disconnectFromHost();
        co_return;
    }
    // Clearing the flag has to come before serveNext is scheduled, or that call would return at
    // once. Bytes that came in while busy raise no second readyRead, so they must be looked for
    // here; the zero timer lets this coroutine finish first.
    socket->setProperty("busy", false);
    if (auto *idle = socket->findChild<QTimer *>(QStringLiteral("idle")))
        idle->start(kIdleMs);
    // A request that arrived while this one was answered.
    if (!socket->property("pending").toByteArray().isEmpty() || socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, [this, socket]() { serveNext(socket); });
}

// ---- routing ----

QCoro::Task<DemoServer::Reply> DemoServer::route(Request request)
{
    // The reference points into the request held by this coroutine's frame. It stays valid until
    // the request is moved into xtreamStream in the last branch, after which it is not used.
    const QByteArray &path = request.path;
    // The path has already been percent-decoded, so encoded dots or backslashes are caught too,
    // before any part is used as an asset or file name.
    if (path.contains("..") || path.contains('\\'))
        co_return notFound();
    if (path == "/player_api.php")
        co_return xtreamApi(request);
    if (path == "/stalker_portal/server/load.php")
        co_return portal(request);
    if (path == "/stalker_portal" || path == "/stalker_portal/" || path == "/stalker_portal/c"
        || path == "/stalker_portal/c/" || path == "/stalker_portal/c/index.html") {
        Reply r;
        r.contentType = "text/html; charset=utf-8";
        r.body = "<!DOCTYPE html><html><head><title>Demo portal</title></head><body>Pelicore demo portal</body></html>\n";
        co_return r;
    }
    // A missing or unreadable seconds value counts as 0, which ends a running outage at once.
    if (path == "/demo/outage") {
        stopLiveStreams(request.param("seconds").toInt());
        co_return plain(200, "Live streams stopped.\n");
    }
    if (path == "/demo/calls") {
        // The portal calls of one MAC, one a line.
        co_return plain(200, portalCalls(request.param("mac")).join(QLatin1Char('\n')).toUtf8() + '\n');
    }
    // "/play/live/7.m3u8" splits into four parts: empty, "play", "live" and "7.m3u8". The size
    // tests below count that empty first part and make the at() calls valid.
    const QList<QByteArray> parts = path.split('/');
    // parts[0] is the empty text before the first slash.
    if (parts.size() == 4 && parts.at(1) == "tmp" && parts.at(3).endsWith(".m3u8")) {
        // Dropping the five characters of ".m3u8" must leave a whole number. "7.m3u8" gives
        // channel 7, while "x.m3u8" is answered with 404 before any link is looked up.
        bool ok = false;
        const int channel = parts.at(3).chopped(5).toInt(&ok);
        if (!ok)
            co_return notFound();
        co_return co_await temporaryPlaylist(QString::fromLatin1(parts.at(2)), channel);
    }
    if (path == "/stalker_portal/storage/get.php") {
        // A recorded programme of an archived channel, by its portal link.
        const DemoCatalogue::Channel *channel = m_catalogue.channel(request.param("ch_id").toInt());
        // The checks concern the channel and the presence of a token; the other parameters of the
        // link do not influence the reply, which is the same archive asset for each recording.
        if (!channel || !channel->archive || request.param("token").isEmpty())
            co_return notFound();
        co_return co_await hlsFromAsset(QStringLiteral("archive"));
    }
    if (parts.size() == 4 && parts.at(1) == "media") {
        const QString asset = QString::fromUtf8(parts.at(2));
        const QString name = QString::fromUtf8(parts.at(3));
        // The type is chosen from the file's ending alone. Names with other endings are sent as
        // raw bytes.
        const QByteArray type = name.endsWith(QLatin1String(".png")) ? "image/png"
            : name.endsWith(QLatin1String(".ts"))                    ? "video/mp2t"
            : name.endsWith(QLatin1String(".mp4"))                   ? "video/mp4"
                                                                     : "application/octet-stream";
        co_return co_await mediaFile(asset, name, type);
    }
    if (parts.size() == 4 && parts.at(1) == "play") {
        static const QRegularExpression file(QStringLiteral("^(\\d+)\\.(m3u8|mp4)$"));
        const auto m = file.match(QString::fromUtf8(parts.at(3)));
        if (!m.hasMatch())
            co_return notFound();
        if (parts.at(2) == "live" && m.captured(2) == QLatin1String("m3u8"))
            co_return co_await livePlaylist(m.captured(1).toInt());
        if (parts.at(2) == "file")
            co_return co_await filmFile(m.captured(1).toInt(), m.captured(2));
        co_return notFound();
    }
    // The addresses written by livePlaylist: "/play/segment/7/123.ts" is channel 7, sequence 123.
    // Both numbers have to parse, since a failed conversion would otherwise pass as 0.
    if (parts.size() == 5 && parts.at(1) == "play" && parts.at(2) == "segment" && parts.at(4).endsWith(".ts")) {
        bool idOk = false;
        bool sequenceOk = false;
        const int channel = parts.at(3).toInt(&idOk);
        const qint64 sequence = parts.at(4).chopped(3).toLongLong(&sequenceOk);
        if (!idOk || !sequenceOk)
            co_return notFound();
        co_return co_await liveSegment(channel, sequence);
    }
    // The size test lets xtreamStream index the user name and password parts without checking
    // again; it tests the exact count for each kind itself.
    if (parts.size() >= 5 && (parts.at(1) == "live" || parts.at(1) == "movie" || parts.at(1) == "series"
                              || parts.at(1) == "timeshift"))
        co_return co_await xtreamStream(std::move(request));
    co_return notFound();
}

QCoro::Task<DemoServer::Reply> DemoServer::mediaFile(QString asset, QString name, QByteArray contentType)
{
    // Unknown names are turned away before ensure is called, so a made-up address never starts a
    // media build.
    if (!m_media || !m_media->isKnownAsset(asset))
        co_return notFound();
    const auto alive = m_lifetime.guard();
    QPointer<DemoMedia> media = m_media;
    const bool ready = co_await media->ensure(asset);
    // The server or the media object may have been destroyed during the wait. The local QPointer
    // is used from here on, so m_media is not read through a dead this.
    if (!alive || !media)
        co_return plain(500, "The demo server is stopping.\n");
    if (!ready)
        co_return plain(500, "The demo media could not be made; see the server's log.\n");
    const QByteArray bytes = media->file(asset, name);
    // A null array means there is no such file, which differs from a file that is empty. Names
    // beginning with a dot are refused even when they exist.
    if (bytes.isNull() || name.startsWith(QLatin1Char('.')))
        co_return notFound();
    Reply r;
    r.contentType = contentType;
    r.body = bytes;
    r.ranged = true;
    co_return r;
}

// Turns an asset's stored index into a playlist that can be served from any path. Its callers
// answer at addresses such as /play/file/... where the index's relative names would point to the
// wrong place.
QCoro::Task<DemoServer::Reply> DemoServer::hlsFromAsset(QString asset)
{
    const auto alive = m_lifetime.guard();
    QPointer<DemoMedia> media = m_media;
    // The order of these tests matters, as || runs from left to right: the pointer is checked
    // before the wait, and the guard and the pointer again after it.
    if (!media || !co_await media->ensure(asset) || !alive || !media)
        co_return plain(500, "The demo media could not be made; see the server's log.\n");
    QByteArray out;
    for (const QByteArray &raw : media->file(asset, QStringLiteral("index.m3u8")).split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // In asset "archive" a line "a.ts" becomes "/media/archive/a.ts", which route passes to
        // mediaFile. Tag lines starting with '#' are copied unchanged, including any address
        // inside them.
        out += line.startsWith('#') ? line : "/media/" + asset.toUtf8() + '/' + line;
        out += '\n';
    }
    Reply r;
    r.contentType = "application/vnd.apple.mpegurl";
    r.body = out;
    co_return r;
}

// A live window that moves with the clock over the channel's looped segments.
// Segment number j plays file j mod K with its timestamps moved on by the
// loops already played, so the timeline never jumps back.
QCoro::Task<DemoServer::Reply> DemoServer::livePlaylist(int channelId)
{
    if (!m_catalogue.channel(channelId))
        co_return notFound();
    // Outages are measured on the monotonic clock, so changing the system time neither lengthens
    // nor shortens them. The segment numbers below use the wall clock instead, which keeps them
    // continuous across a restart.
    if (Clock::current().monotonicMs() < m_outageUntilMs)
        co_return plain(503, "The stream server is stopped.\n");
    const QString asset = DemoMedia::liveAsset(channelId);
    const auto alive = m_lifetime.guard();
    QPointer<DemoMedia> media = m_media;
    if (!media || !co_await media->ensure(asset) || !alive || !media)
        co_return plain(500, "The demo media could not be made; see the server's log.\n");
    const QList<DemoMedia::Segment> loop = media->segments(asset);
    if (loop.isEmpty())
        co_return plain(500, "The demo media could not be read.\n");
    double total = 0;
    double longest = 0;
    for (const auto &s : loop) {
        total += s.seconds;
        longest = std::max(longest, s.seconds);
    }
    // The average length is used so that a whole loop takes exactly as many numbers as it has
    // files. Playback and numbering then stay in step even if single segments are a little longer
    // or shorter.
    const double nominal = total / double(loop.size());
    const qint64 now = Clock::current().now().toMSecsSinceEpoch();
    // With 6-second segments, the time 1767268800 s gives number 294544800, and the window of four
    // starts at 294544797. Every client asking at the same moment gets the same numbers.
    const qint64 newest = qint64(double(now) / (nominal * 1000.0));
    const qint64 first = std::max<qint64>(0, newest - kLiveWindow + 1);
    // The target duration must be a whole number that no segment exceeds, so the longest one is
    // rounded up: 6.006 becomes 7.
    QByteArray out = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" + QByteArray::number(int(std::ceil(longest)))
        + "\n#EXT-X-MEDIA-SEQUENCE:" + QByteArray::number(first) + '\n';
    // For a loop of five files, numbers 294544797 to 294544800 play files 2, 3, 4 and 0. The list
    // carries no end tag, which tells players to fetch it again for newer segments.
    for (qint64 j = first; j <= newest; ++j) {
        out += "#EXTINF:" + QByteArray::number(loop.at(j % loop.size()).seconds, 'f', 3) + ",\n/play/segment/"
            + QByteArray::number(channelId) + '/' + QByteArray::number(j) + ".ts\n";
    }
    Reply r;
    r.contentType = "application/vnd.apple.mpegurl";
    r.body = out;
    co_return r;
}

QCoro::Task<DemoServer::Reply> DemoServer::liveSegment(int channelId, qint64 sequence)
{
    // A negative number has to be refused here, because its remainder would be negative too and
    // index before the start of the list.
    if (!m_catalogue.channel(channelId) || sequence < 0)
        co_return notFound();
    if (Clock::current().monotonicMs() < m_outageUntilMs)
        co_return plain(503, "The stream server is stopped.\n");
    const QString asset = DemoMedia::liveAsset(channelId);
    const auto alive = m_lifetime.guard();
    QPointer<DemoMedia> media = m_media;
    if (!media || !co_await media->ensure(asset) || !alive || !media)
        co_return plain(500, "The demo media could not be made; see the server's log.\n");
    const QList<DemoMedia::Segment> loop = media->segments(asset);
    if (loop.isEmpty())
        co_return plain(500, "The demo media could not be read.\n");
    double total = 0;
    for (const auto &s : loop)
        total += s.seconds;
    const qint64 k = loop.size();
    // Works from the sequence number alone, so a segment that has already left the playlist window
    // can still be fetched by a slow player.
    const QByteArray bytes = media->file(asset, loop.at(sequence % k).file);
    if (bytes.isNull())
        co_return notFound();
    Reply r;
    r.contentType = "video/mp2t";
    // Times are in ticks of a 90 kHz clock. With five files lasting 30 s in total, sequence 12 is
    // file 2 after two full loops, so its times move on by 2 * 2700000 = 5400000 ticks. The length
    // is rounded once per loop, so all segments of a loop shift equally.
    r.body = shiftTimestamps(bytes, (sequence / k) * qint64(std::llround(total * 90'000.0)));
    co_return r;
}

namespace {

// Transport stream times have 33 bits and wrap round after about 26.5 hours. Sums are masked with
// this so that they wrap the same way.
constexpr qint64 kTimestampMask = (qint64(1) << 33) - 1;

// The 33 bits are spread over five bytes in groups of 3, 15 and 15, each group followed by a
// marker bit. The shifts to the right drop those markers.
qint64 readPts(const uchar *p)
{
    return (qint64((p[0] >> 1) & 0x07) << 30) | (qint64(p[1]) << 22) | (qint64(p[2] >> 1) << 15)
        | (qint64(p[3]) << 7) | qint64(p[4] >> 1);
}

// The reverse of readPts: it keeps the four prefix bits of the first byte and sets the three
// marker bits. For 90000, one second, the last four bytes become 00 05 BF 21, which read back as
// 65536 + 24448 + 16.
void writePts(uchar *p, qint64 v)
{
    p[0] = uchar((p[0] & 0xF0) | ((v >> 29) & 0x0E) | 1);
    p[1] = uchar((v >> 22) & 0xFF);
    p[2] = uchar(((v >> 14) & 0xFE) | 1);
    p[3] = uchar((v >> 7) & 0xFF);
    p[4] = uchar(((v << 1) & 0xFE) | 1);
}

} // namespace

// Moves the clock references and the presentation and decoding times on by the same amount, so
// sound and picture stay aligned with each other. The packets keep their size and order; only time
// fields are rewritten.
QByteArray DemoServer::shiftTimestamps(QByteArray ts, qint64 ticks)
{
    ticks &= kTimestampMask;
    if (ticks == 0)
        return ts;
    // The array came by value and data() detaches it from any shared copy, so the caller's bytes
    // keep their own times and can be shifted afresh for another loop.
    auto *data = reinterpret_cast<uchar *>(ts.data());
    for (qsizetype at = 0; at + 188 <= ts.size(); at += 188) {
        uchar *p = data + at;
        if (p[0] != 0x47)
            break; // not a transport stream we made
        const bool unitStart = p[1] & 0x40;
        // Bit 2 says that an adaptation field follows the 4-byte header, bit 1 that there is
        // payload. Either can be present without the other.
        const int control = (p[3] >> 4) & 0x03;
        int pos = 4;
        if (control & 0x02) {
            const int length = p[4];
            // The clock reference needs the flag byte and six more bytes, hence a length of at
            // least 7. Shorter fields are plain stuffing or flags and are stepped over.
            if (length >= 7 && (p[5] & 0x10)) {
                uchar *pcr = p + 6;
                // The base takes the first 33 of the 48 bits and counts at 90 kHz, like the shift.
                // The finer extension after it is left as it was.
                qint64 base = (qint64(pcr[0]) << 25) | (qint64(pcr[1]) << 17) | (qint64(pcr[2]) << 9)
                    | (qint64(pcr[3]) << 1) | (pcr[4] >> 7);
                base = (base + ticks) & kTimestampMask;
                pcr[0] = uchar(base >> 25);
                pcr[1] = uchar(base >> 17);
                pcr[2] = uchar(base >> 9);
                pcr[3] = uchar(base >> 1);
                // Only the top bit of this byte belongs to the base; the lower seven hold reserved
                // bits and part of the extension and have to be kept.
                pcr[4] = uchar((pcr[4] & 0x7F) | ((base & 1) << 7));
            }
            // Four header bytes and the length byte itself come before the field's contents, so
            // the payload starts at 5 + length.
            pos = 5 + length;
        }
        // Times stand only at the start of a PES packet. The 14 bytes are its 9-byte fixed header
        // and the 5-byte time, so nothing is read past the packet's end.
        if (!(control & 0x01) || !unitStart || pos + 14 > 188)
            continue;
        uchar *pes = p + pos;
        if (pes[0] != 0 || pes[1] != 0 || pes[2] != 1)
            continue;
        const uchar stream = pes[3];
        // Audio, video and private stream 1 carry the optional header with times.
        if (!(stream == 0xBD || (stream >= 0xC0 && stream <= 0xEF)))
            continue;
        const int flags = pes[7] >> 6;
        // The two flag bits are 2 for a presentation time alone and 3 when a decoding time
        // follows. Testing the upper bit covers both cases.
        if (flags & 0x02)
            writePts(pes + 9, (readPts(pes + 9) + ticks) & kTimestampMask);
        // The decoding time occupies the five bytes after the presentation time, which is why 19
        // bytes must fit here instead of 14.
        if (flags == 0x03 && pos + 19 <= 188)
            writePts(pes + 14, (readPts(pes + 14) + ticks) & kTimestampMask);
    }
    return ts;
}

// A film's file, or an episode's: MP4 from the clip, or the AES-128 HLS.
QCoro::Task<DemoServer::Reply> DemoServer::filmFile(int fileId, QString extension)
{
    // Film ids are looked up first, and any other number is read as an episode id. Episodes are
    // always MP4, so the default stands unless a film names its own extension.
    QString wanted = QStringLiteral("mp4");
    if (const DemoCatalogue::Movie *movie = m_catalogue.movie(fileId)) {
        wanted = movie->extension;
    } else {
        // Undoes episodeRowId: 5003205 gives owner 5003, season 2 and episode 5. The owner may be
        // a series or a film that has seasons.
        const int owner = fileId / 1000;
        const int season = (fileId % 1000) / 100;
        const int episode = fileId % 100;
        const DemoCatalogue::Movie *film = m_catalogue.movie(owner);
        const DemoCatalogue::Series *series = m_catalogue.seriesById(owner);
        const int seasons = film ? film->seasons : series ? series->seasons : 0;
        // An unknown owner has 0 seasons, so every season number fails the range test and ends in
        // 404. The portal's create_link applies the same bounds, and the two must be changed
        // together.
        if (season < 1 || season > seasons || episode < 1 || episode > DemoCatalogue::episodesIn(owner, season))
            co_return notFound();
    }
    // A title answers only under the extension that the catalogue listings report for it, so
    // asking for the other format gives 404 rather than a different kind of stream.
    if (extension != wanted)
        co_return notFound();
    if (extension == QLatin1String("m3u8"))
        co_return co_await hlsFromAsset(QStringLiteral("aes"));
    // One film has a media file of its own; the remaining MP4 titles and episodes all play the
    // same clip.
    if (fileId == DemoCatalogue::kFeatureFilmId)
        co_return co_await mediaFile(QStringLiteral("feature"), QStringLiteral("feature.mp4"), "video/mp4");
    co_return co_await mediaFile(QStringLiteral("clip"), QStringLiteral("clip.mp4"), "video/mp4");
}

// ---- Xtream ----

DemoServer::Reply DemoServer::xtreamApi(const Request &request) const
{
    // Both values are compared on each call, as there is no session. The refusal below is an
    // ordinary 200 reply with auth 0, so clients must read the body and not the status.
    if (request.param("username") != username() || request.param("password") != m_password) {
        // What such servers answer to wrong credentials, on every action.
        return json(QJsonObject{{QStringLiteral("user_info"), QJsonObject{{QStringLiteral("auth"), 0}}}});
    }
    const QString action = request.param("action");
    const QString category = request.param("category_id");
    const QDateTime now = Clock::current().now();

    // A call without an action is the login: it describes the account and the server. The expiry
    // is counted from now, so it always lies a year ahead.
    if (action.isEmpty()) {
        QJsonObject user{
            {QStringLiteral("username"), username()},
            {QStringLiteral("password"), m_password},
            {QStringLiteral("message"), QStringLiteral("Welcome to the Pelicore demo service.")},
            {QStringLiteral("auth"), 1},
            {QStringLiteral("status"), QStringLiteral("Active")},
            {QStringLiteral("exp_date"), secs(now.addDays(365))},
            {QStringLiteral("is_trial"), QStringLiteral("0")},
            {QStringLiteral("active_cons"), QStringLiteral("0")},
            {QStringLiteral("created_at"), secs(now.addDays(-30))},
            {QStringLiteral("max_connections"), QStringLiteral("2")},
            {QStringLiteral("allowed_output_formats"), QJsonArray{QStringLiteral("m3u8"), QStringLiteral("ts")}},
        };
        QJsonObject server{
            {QStringLiteral("url"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("port"), QString::number(port())},
            {QStringLiteral("https_port"), QString()},
            {QStringLiteral("server_protocol"), QStringLiteral("http")},
            {QStringLiteral("rtmp_port"), QString()},
            {QStringLiteral("timezone"), QStringLiteral("UTC")},
            {QStringLiteral("timestamp_now"), now.toSecsSinceEpoch()},
            {QStringLiteral("time_now"), stamp(now)},
        };
        return json(QJsonObject{{QStringLiteral("user_info"), user}, {QStringLiteral("server_info"), server}});
    }

    // The three category lists share one shape, so one lambda serves them all.
    const auto categories = [](const QList<DemoCatalogue::Category> &list) {
        QJsonArray out;
        for (const auto &c : list) {
            out.append(QJsonObject{{QStringLiteral("category_id"), c.id},
                                   {QStringLiteral("category_name"), c.name},
                                   {QStringLiteral("parent_id"), 0}});
        }
        return json(out);
    };
    if (action == QLatin1String("get_live_categories"))
        return categories(m_catalogue.liveCategories());
    if (action == QLatin1String("get_vod_categories"))
        return categories(m_catalogue.movieCategories());
    if (action == QLatin1String("get_series_categories"))
        return categories(m_catalogue.seriesCategories());

    if (action == QLatin1String("get_live_streams")) {
        QJsonArray out;
        for (const auto &c : m_catalogue.channels()) {
            // An empty category_id means no filter, and the whole list is sent. An unknown one
            // matches nothing and gives an empty array.
            if (!category.isEmpty() && c.categoryId != category)
                continue;
            out.append(QJsonObject{
                {QStringLiteral("num"), c.number},
                {QStringLiteral("name"), c.name},
                {QStringLiteral("stream_type"), QStringLiteral("live")},
                {QStringLiteral("stream_id"), c.id},
                {QStringLiteral("stream_icon"), logoUrl(c.id)},
                {QStringLiteral("epg_channel_id"), QStringLiteral("demo%1").arg(c.id)},
                {QStringLiteral("added"), QStringLiteral("1767268800")},
                {QStringLiteral("category_id"), c.categoryId},
                {QStringLiteral("custom_sid"), QJsonValue::Null},
                {QStringLiteral("tv_archive"), c.archive ? 1 : 0},
                {QStringLiteral("direct_source"), QString()},
                {QStringLiteral("tv_archive_duration"), c.archive ? QJsonValue(QStringLiteral("1")) : QJsonValue(0)},
            });
        }
        return json(out);
    }
    if (action == QLatin1String("get_vod_streams")) {
        QJsonArray out;
        int num = 0;
        for (const auto &m : m_catalogue.movies()) {
            // Counted before the filter, so a film keeps the same number in its category's list as
            // in the full one.
            ++num;
            if (!category.isEmpty() && m.categoryId != category)
                continue;
            // The five-point rating is half of the ten-point one, rounded to one decimal: 7.5
            // gives 37.5, rounded to 38, then 3.8. The extension given here is the one filmFile
            // will insist on.
            out.append(QJsonObject{
                {QStringLiteral("num"), num},
                {QStringLiteral("name"), m.name},
                {QStringLiteral("stream_type"), QStringLiteral("movie")},
                {QStringLiteral("stream_id"), m.id},
                {QStringLiteral("stream_icon"), moviePoster(m.id)},
                {QStringLiteral("rating"), rating(m.rating)},
                {QStringLiteral("rating_5based"), std::round(m.rating * 5.0) / 10.0},
                {QStringLiteral("added"), QString::number(m.added)},
                {QStringLiteral("year"), QString::number(m.year)},
                {QStringLiteral("plot"), m.plot},
                {QStringLiteral("category_id"), m.categoryId},
                {QStringLiteral("container_extension"), m.extension},
                {QStringLiteral("custom_sid"), QString()},
                {QStringLiteral("direct_source"), QString()},
            });
        }
        return json(out);
    }
    if (action == QLatin1String("get_series")) {
        QJsonArray out;
        int num = 0;
        for (const auto &s : m_catalogue.series()) {
            ++num;
            if (!category.isEmpty() && s.categoryId != category)
                continue;
            out.append(QJsonObject{
                {QStringLiteral("num"), num},
                {QStringLiteral("name"), s.name},
                {QStringLiteral("series_id"), s.id},
                {QStringLiteral("cover"), seriesPoster(s.id)},
                {QStringLiteral("plot"), s.plot},
                {QStringLiteral("cast"), QString()},
                {QStringLiteral("director"), QString()},
                {QStringLiteral("genre"), QString()},
                {QStringLiteral("releaseDate"), QStringLiteral("%1-01-01").arg(s.year)},
                {QStringLiteral("last_modified"), QString::number(s.added)},
                {QStringLiteral("rating"), rating(s.rating)},
                {QStringLiteral("rating_5based"), std::round(s.rating * 5.0) / 10.0},
                {QStringLiteral("backdrop_path"), QJsonArray()},
                {QStringLiteral("youtube_trailer"), QString()},
                {QStringLiteral("episode_run_time"), QStringLiteral("8")},
                {QStringLiteral("category_id"), s.categoryId},
            });
        }
        return json(out);
    }
    if (action == QLatin1String("get_series_info")) {
        const DemoCatalogue::Series *s = m_catalogue.seriesById(request.param("series_id").toInt());
        // An unknown series gets an empty array, not an object, so a client has to check the type
        // before looking for the episodes.
        if (!s)
            return json(QJsonArray());
        QJsonArray seasons;
        QJsonObject episodes;
        for (int season = 1; season <= s->seasons; ++season) {
            const int count = DemoCatalogue::episodesIn(s->id, season);
            seasons.append(QJsonObject{{QStringLiteral("season_number"), season},
                                       {QStringLiteral("name"), QStringLiteral("Season %1").arg(season)},
                                       {QStringLiteral("episode_count"), count},
                                       {QStringLiteral("cover"), seriesPoster(s->id)}});
            QJsonArray list;
            for (int e = 1; e <= count; ++e) {
                list.append(QJsonObject{
                    {QStringLiteral("id"), QString::number(episodeRowId(s->id, season, e))},
                    {QStringLiteral("episode_num"), e},
                    {QStringLiteral("title"), QStringLiteral("%1 - S%2E%3").arg(s->name).arg(season, 2, 10, QLatin1Char('0')).arg(e, 2, 10, QLatin1Char('0'))},
                    {QStringLiteral("container_extension"), QStringLiteral("mp4")},
                    {QStringLiteral("season"), season},
                    {QStringLiteral("info"), QJsonObject{{QStringLiteral("movie_image"), seriesPoster(s->id)},
                                                         {QStringLiteral("duration_secs"), 8},
                                                         {QStringLiteral("plot"), s->plot}}},
                });
            }
            // Episodes are grouped in an object keyed by the season number as text, "1", "2" and
            // so on, and not in an array.
            episodes.insert(QString::number(season), list);
        }
        QJsonObject info{{QStringLiteral("name"), s->name},
                         {QStringLiteral("cover"), seriesPoster(s->id)},
                         {QStringLiteral("plot"), s->plot},
                         {QStringLiteral("rating"), rating(s->rating)},
                         {QStringLiteral("category_id"), s->categoryId}};
        return json(QJsonObject{{QStringLiteral("seasons"), seasons},
                                {QStringLiteral("info"), info},
                                {QStringLiteral("episodes"), episodes}});
    }
    if (action == QLatin1String("get_short_epg") || action == QLatin1String("get_simple_data_table")) {
        const DemoCatalogue::Channel *channel = m_catalogue.channel(request.param("stream_id").toInt());
        if (!channel)
            return json(QJsonObject{{QStringLiteral("epg_listings"), QJsonArray()}});
        const bool table = action == QLatin1String("get_simple_data_table");
        // The guide: from the programme on now; the table: the last day and the next hours.
        const int limit = std::clamp(request.param("limit").isEmpty() ? 4 : request.param("limit").toInt(), 1, 50);
        // The table starts a day back and takes 60 programmes. At two an hour, the rate
        // get_epg_info reckons with, those are 48 for the past day and 12 for the next six hours.
        // The limit parameter affects the guide only; 0 or unreadable text is raised to 1.
        const QList<DemoCatalogue::Programme> programmes = table
            ? m_catalogue.schedule(*channel, now.addSecs(-24 * 3600), 48 + 12)
            : m_catalogue.schedule(*channel, now, limit);
        QJsonArray out;
        for (const auto &p : programmes) {
            // The id joins the channel and the start second as text, so the same programme has the
            // same id in each reply.
            QJsonObject row{
                {QStringLiteral("id"), QStringLiteral("%1%2").arg(channel->id).arg(p.start.toSecsSinceEpoch())},
                {QStringLiteral("epg_id"), QStringLiteral("demo%1").arg(channel->id)},
                {QStringLiteral("title"), b64(p.title)},
                {QStringLiteral("lang"), QStringLiteral("en")},
                {QStringLiteral("start"), stamp(p.start)},
                {QStringLiteral("end"), stamp(p.stop)},
                {QStringLiteral("description"), b64(p.description)},
                {QStringLiteral("channel_id"), QStringLiteral("demo%1").arg(channel->id)},
                {QStringLiteral("start_timestamp"), secs(p.start)},
                {QStringLiteral("stop_timestamp"), secs(p.stop)},
            };
            if (table) {
                // The end is excluded, so at the moment one programme stops and the next starts
                // only the later one counts as playing. A programme becomes available from the
                // archive once it has ended.
                row.insert(QStringLiteral("now_playing"), p.start <= now && now < p.stop ? 1 : 0);
                row.insert(QStringLiteral("has_archive"), channel->archive && p.stop <= now ? 1 : 0);
            }
            out.append(row);
        }
        return json(QJsonObject{{QStringLiteral("epg_listings"), out}});
    }
    return json(QJsonArray());
}

QCoro::Task<DemoServer::Reply> DemoServer::xtreamStream(Request request)
{
    const QList<QByteArray> parts = request.path.split('/');
    // Names and password are part of the path here, as "/live/USER/PASS/7.m3u8", and are checked
    // before the title, so a wrong password gives 401 whether or not the id exists.
    if (QString::fromUtf8(parts.at(2)) != username() || QString::fromUtf8(parts.at(3)) != m_password)
        co_return plain(401, "Access denied.\n");
    const QByteArray kind = parts.at(1);
    static const QRegularExpression file(QStringLiteral("^(\\d+)\\.([a-z0-9]+)$"));
    const auto m = file.match(QString::fromUtf8(parts.last()));
    if (!m.hasMatch())
        co_return notFound();
    const int id = m.captured(1).toInt();
    const QString extension = m.captured(2);
    if (kind == "live" && parts.size() == 5 && extension == QLatin1String("m3u8"))
        co_return co_await livePlaylist(id);
    // The film must exist under exactly this id, so an episode id does not pass as a movie. The
    // series branch below takes the owner out of the episode id instead: 5003205 / 1000 is 5003.
    if (kind == "movie" && parts.size() == 5 && m_catalogue.movie(id))
        co_return co_await filmFile(id, extension);
    if (kind == "series" && parts.size() == 5 && m_catalogue.seriesById(id / 1000))
        co_return co_await filmFile(id, extension);
    if (kind == "timeshift" && parts.size() == 7 && extension == QLatin1String("m3u8")) {
        // /timeshift/USER/PASS/MINUTES/YYYY-MM-DD:HH-MM/ID.m3u8, archived channels only.
        static const QRegularExpression start(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}:\\d{2}-\\d{2}$"));
        // The minutes and the start are tested for their form only. Whatever moment is asked for,
        // the reply is the one archive asset.
        const DemoCatalogue::Channel *channel = m_catalogue.channel(id);
        if (!channel || !channel->archive || parts.at(4).toInt() < 1
            || !start.match(QString::fromUtf8(parts.at(5))).hasMatch())
            co_return notFound();
        co_return co_await hlsFromAsset(QStringLiteral("archive"));
    }
    co_return notFound();
}

// ---- Stalker ----

void DemoServer::stopLiveStreams(int seconds)
{
    // Sets a new end rather than adding to the old one, so a later call replaces an earlier
    // outage. The clamp limits it to five minutes and treats negative values as 0.
    m_outageUntilMs = Clock::current().monotonicMs() + qint64(std::clamp(seconds, 0, 300)) * 1000;
    qCInfo(lcDemoMedia) << "live streams stopped for" << std::clamp(seconds, 0, 300) << "s";
}

// A link has two time limits: it must be used for the first time within kLinkFirstUseMs, and after
// that each playlist request keeps it alive for another kLinkIdleMs. A player that refreshes its
// live playlist therefore keeps its own link open.
QCoro::Task<DemoServer::Reply> DemoServer::temporaryPlaylist(QString key, int channelId)
{
    const qint64 nowMs = Clock::current().monotonicMs();
    const auto it = m_links.find(key);
    if (it == m_links.end() || it->channelId != channelId)
        co_return notFound();
    // A lastUseMs below 0 marks a link not yet used, so exactly one of the two limits applies at
    // any time.
    const bool fresh = it->lastUseMs < 0 && nowMs - it->madeMs <= kLinkFirstUseMs;
    const bool inUse = it->lastUseMs >= 0 && nowMs - it->lastUseMs <= kLinkIdleMs;
    if (!fresh && !inUse) {
        // The map and the order list must hold the same keys. A key left behind in the list would
        // count towards the cap and push out live links too early.
        m_links.erase(it);
        m_linkOrder.removeAll(key);
        co_return notFound();
    }
    // Written before the wait, because other requests may change m_links meanwhile and the
    // iterator must not be used afterwards. The renewal also counts during an outage, so a player
    // that keeps asking still has its link when streams return.
    it->lastUseMs = nowMs;
    co_return co_await livePlaylist(channelId);
}

// The guide days and the archive of archived channels, the way the
// middleware answers them: epg get_simple_data_table, tv_archive
// create_link and get_next_part_url. A programme's id is its channel and
// start minute; its link names the channel, the start and the duration.
DemoServer::Reply DemoServer::archiveCall(const Request &request, const QString &action)
{
    // Portal replies carry their result under the single key "js", whatever its type.
    const auto js = [](const QJsonValue &value) { return json(QJsonObject{{QStringLiteral("js"), value}}); };
    const QDateTime now = Clock::current().now();
    const QString base = baseUrl();
    const auto programmeAt = [this](const DemoCatalogue::Channel &channel, qint64 startSeconds)
        -> std::optional<DemoCatalogue::Programme> {
        // Begins six hours before the wanted start and walks forward. The start must match to the
        // second, and since the schedule is in time order the search can stop at the first later
        // programme.
        for (const auto &p : m_catalogue.schedule(channel, QDateTime::fromSecsSinceEpoch(startSeconds - 6 * 3600, QTimeZone::utc()), 40)) {
            if (p.start.toSecsSinceEpoch() == startSeconds)
                return p;
            if (p.start.toSecsSinceEpoch() > startSeconds)
                break;
        }
        return std::nullopt;
    };
    // Every recording is kept in two files, as the middleware's hourly files
    // split a programme; the second part's real_id ends in "_2".
    const auto linkOf = [&](const DemoCatalogue::Channel &channel, const DemoCatalogue::Programme &p, int part) {
        // Two 32-bit words fill the eight bytes, which become 16 hex digits in the link.
        QByteArray token(8, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(token.data()), 2);
        // A programme of 1800 s has two parts of 900 s, the second beginning 900 s after the
        // start. The real_id keeps the programme's own start in both parts, so either one still
        // identifies the programme.
        const qint64 half = p.start.secsTo(p.stop) / 2;
        const QDateTime from = part == 1 ? p.start : p.start.addSecs(half);
        return QStringLiteral("ffmpeg %1/stalker_portal/storage/get.php?filename=%2.mpg&ch_id=%3&token=%4&start=0"
                              "&duration=%5&real_id=%3_%6%7")
            .arg(base, from.toUTC().toString(QStringLiteral("yyyyMMdd-HHmm")), QString::number(channel.id),
                 QString::fromLatin1(token.toHex()), QString::number(half), QString::number(p.start.toSecsSinceEpoch()),
                 part == 1 ? QString() : QStringLiteral("_2"));
    };
    const auto archived = [&now](const DemoCatalogue::Channel &channel, const DemoCatalogue::Programme &p) {
        // Three conditions: the channel keeps recordings, the programme has ended, and it started
        // within the last 24 hours. The guide's mark_archive and both link calls use this same
        // test, so a marked row is one that can be played.
        return channel.archive && p.stop <= now && p.start >= now.addSecs(-24 * 3600);
    };
    if (action == QLatin1String("get_simple_data_table")) {
        const DemoCatalogue::Channel *channel = m_catalogue.channel(request.param("ch_id").toInt());
        const QDate day = QDate::fromString(request.param("date"), QStringLiteral("yyyy-MM-dd"));
        QJsonArray rows;
        if (channel && day.isValid()) {
            const QDateTime from(day, QTime(0, 0), QTimeZone::utc());
            // Asks for more programmes than a day of half-hour ones needs, then drops those that
            // do not start on the requested UTC day. An unknown channel or an invalid date leaves
            // the rows empty.
            for (const auto &p : m_catalogue.schedule(*channel, from, 60)) {
                if (p.start.toUTC().date() != day)
                    continue;
                // The id packs the channel above eight digits of start minute. Channel 7 at
                // 1767268800 s is minute 29454480, giving 729454480. Starts must fall on whole
                // minutes, or create_link could not find the programme again.
                rows.append(QJsonObject{
                    {QStringLiteral("id"), QString::number(qint64(channel->id) * 100'000'000 + p.start.toSecsSinceEpoch() / 60)},
                    {QStringLiteral("ch_id"), QString::number(channel->id)},
                    {QStringLiteral("time"), stamp(p.start)},
                    {QStringLiteral("time_to"), stamp(p.stop)},
                    {QStringLiteral("duration"), QString::number(p.start.secsTo(p.stop))},
                    {QStringLiteral("name"), p.title},
                    {QStringLiteral("descr"), p.description},
                    {QStringLiteral("real_id"), QStringLiteral("%1_%2").arg(channel->id).arg(p.start.toSecsSinceEpoch())},
                    {QStringLiteral("start_timestamp"), secs(p.start)},
                    {QStringLiteral("stop_timestamp"), secs(p.stop)},
                    {QStringLiteral("mark_archive"), archived(*channel, p) ? 1 : 0},
                });
            }
        }
        // Pages count from 1, and a missing or smaller number means the first. Page 2 holds rows
        // 10 to 19; a page past the end is empty but still reports the full total.
        const int page = std::max(1, request.param("p").toInt());
        QJsonArray data;
        for (int i = (page - 1) * 10; i < rows.size() && i < page * 10; ++i)
            data.append(rows.at(i));
        return js(QJsonObject{{QStringLiteral("cur_page"), 0}, {QStringLiteral("selected_item"), 0},
                              {QStringLiteral("total_items"), rows.size()}, {QStringLiteral("max_page_items"), 10},
                              {QStringLiteral("data"), data}});
    }
    if (action == QLatin1String("create_link")) {
        static const QRegularExpression media(QStringLiteral("^(?:auto )?/media/(\\d{1,18})\\.mpg$"));
        const auto m = media.match(request.param("cmd").trimmed());
        // At most 18 digits match, which always fits 64 bits. A command that does not match gives
        // id 0.
        const qint64 id = m.hasMatch() ? m.captured(1).toLongLong() : 0;
        const DemoCatalogue::Channel *channel = m_catalogue.channel(int(id / 100'000'000));
        // Reverses the guide's id: the remainder 29454480 times 60 is the start second 1767268800
        // again.
        const std::optional<DemoCatalogue::Programme> p = channel ? programmeAt(*channel, (id % 100'000'000) * 60) : std::nullopt;
        // A programme it has no recording of: the middleware's link without a host.
        const QString cmd = p && archived(*channel, *p)
            ? linkOf(*channel, *p, 1)
            : QStringLiteral("ffmpeg http://:/stalker_portal/storage/get.php?filename=19700101-00.mpg&ch_id=&start=0&duration=0");
        return js(QJsonObject{{QStringLiteral("id"), 0}, {QStringLiteral("cmd"), cmd}, {QStringLiteral("storage_id"), QStringLiteral("1")},
                              {QStringLiteral("load"), QStringLiteral("0")}, {QStringLiteral("error"), QString()},
                              {QStringLiteral("download_cmd"), false}});
    }
    if (action == QLatin1String("get_next_part_url")) {
        // The first part's real_id has no part number; after the second there is none.
        static const QRegularExpression realId(QStringLiteral("^(\\d{1,6})_(\\d{1,12})$"));
        // The pattern allows nothing after the start second, so a real_id ending in "_2" does not
        // match and the answer is false: the recording has no third part.
        const auto m = realId.match(request.param("id"));
        const DemoCatalogue::Channel *channel = m.hasMatch() ? m_catalogue.channel(m.captured(1).toInt()) : nullptr;
        const std::optional<DemoCatalogue::Programme> p = channel ? programmeAt(*channel, m.captured(2).toLongLong()) : std::nullopt;
        if (!p || !archived(*channel, *p))
            return js(false);
        return js(linkOf(*channel, *p, 2));
    }
    return js(QJsonArray());
}

// Works in stages: find the MAC in the cookie, log the call, answer a handshake, then demand a
// token for the rest. Refusals up to that point are short texts with status 200, not JSON, so a
// client has to recognise them by their content.
DemoServer::Reply DemoServer::portal(const Request &request)
{
    // The name must stand at the start or after a semicolon, so a cookie whose name merely ends in
    // "mac" is not taken. The value is decoded afterwards, as clients may send the colons as
    // "%3A".
    static const QRegularExpression macCookie(QStringLiteral("(?:^|;)\\s*mac=([^;]*)"));
    const auto cm = macCookie.match(QString::fromLatin1(request.cookie));
    const QString mac = cm.hasMatch() ? QString::fromUtf8(QByteArray::fromPercentEncoding(cm.captured(1).toLatin1())).trimmed()
                                      : QString();
    const QString type = request.param("type");
    const QString action = request.param("action");
    const auto js = [](const QJsonValue &value) { return json(QJsonObject{{QStringLiteral("js"), value}}); };
    const auto text = [](const QByteArray &t) {
        Reply r = plain(200, t);
        r.contentType = "text/html; charset=UTF-8";
        return r;
    };
    if (mac.isEmpty())
        return text("Unauthorized request.");
    // Logged before the token check, so refused calls appear in the list as well. At most 16 MACs
    // are recorded, each with its last kCallLogSize calls and with names cut to 40 characters,
    // which bounds the memory used.
    if (m_portalCalls.contains(mac) || m_portalCalls.size() < 16) {
        QStringList &calls = m_portalCalls[mac];
        calls.append(type.left(40) + QLatin1Char('/') + action.left(40));
        if (calls.size() > kCallLogSize)
            calls.removeFirst();
    }
    if (type == QLatin1String("stb") && action == QLatin1String("handshake")) {
        // Sixteen random bytes, filled as four 32-bit words, make a token of 32 hex digits. Any
        // MAC gets one; whether the portal accepts that MAC is decided on the calls that follow.
        QByteArray raw(16, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), 4);
        const QString token = QString::fromLatin1(raw.toHex().toUpper());
        // Only the newest tokens stay valid, so handshakes cannot grow the table for ever.
        if (m_tokenOrder.size() >= kMaxTokens)
            m_tokens.remove(m_tokenOrder.takeFirst());
        // Like the middleware: a newer handshake of the same MAC ends the older sessions.
        for (auto it = m_tokens.begin(); it != m_tokens.end();) {
            // The key is taken off the order list before the erase, because the iterator is no
            // longer valid afterwards. erase returns the next entry, so the loop advances only in
            // the other branch.
            if (it.value() == mac.toUpper()) {
                m_tokenOrder.removeAll(it.key());
                it = m_tokens.erase(it);
            } else {
                ++it;
            }
        }
        // The map and the order list are changed together so that the oldest entry can be found
        // for removal. The MAC is stored in upper case, which makes the later comparison
        // independent of how the cookie spells it.
        m_tokens.insert(token, mac.toUpper());
        m_tokenOrder.append(token);
        return js(QJsonObject{{QStringLiteral("token"), token}});
    }
    // Every other call: a token from the handshake, given to this MAC, and a MAC the portal knows.
    const QByteArray auth = request.authorization.trimmed();
    const QString token = auth.startsWith("Bearer ") ? QString::fromLatin1(auth.mid(7)).trimmed() : QString();
    // An unknown token looks up as an empty text, which cannot equal the MAC because an empty MAC
    // was turned away above. A token that belongs to another MAC fails the same comparison.
    if (token.isEmpty() || m_tokens.value(token) != mac.toUpper() || !macAccepted(mac))
        return text("Authorization failed.");

    const QDateTime now = Clock::current().now();
    const QString base = baseUrl();
    if (type == QLatin1String("stb") && action == QLatin1String("get_profile")) {
        return js(QJsonObject{{QStringLiteral("id"), QStringLiteral("1")},
                              {QStringLiteral("name"), QStringLiteral("Demo box")},
                              {QStringLiteral("mac"), mac.toUpper()},
                              {QStringLiteral("status"), QStringLiteral("0")},
                              {QStringLiteral("stb_type"), QStringLiteral("MAG250")},
                              {QStringLiteral("locale"), QStringLiteral("en_GB.utf8")},
                              {QStringLiteral("timezone"), QStringLiteral("Europe/London")}});
    }
    if (type == QLatin1String("account_info") && action == QLatin1String("get_main_info")) {
        return js(QJsonObject{{QStringLiteral("fname"), QStringLiteral("Demo viewer")},
                              {QStringLiteral("phone"), QString()},
                              {QStringLiteral("ls"), QString()},
                              {QStringLiteral("mac"), mac.toUpper()},
                              {QStringLiteral("end_date"), stamp(now.addDays(365))}});
    }

    // Puts an "All" entry with id "*" before the real categories. The title listing treats "*" as
    // no filter, so a client can send that id straight back.
    const auto genres = [&js](const QList<DemoCatalogue::Category> &list) {
        QJsonArray out{QJsonObject{{QStringLiteral("id"), QStringLiteral("*")},
                                   {QStringLiteral("title"), QStringLiteral("All")},
                                   {QStringLiteral("alias"), QStringLiteral("*")}}};
        for (const auto &c : list) {
            out.append(QJsonObject{{QStringLiteral("id"), c.id},
                                   {QStringLiteral("title"), c.name},
                                   {QStringLiteral("alias"), c.name.toLower()},
                                   {QStringLiteral("censored"), c.adult ? 1 : 0}});
        }
        return js(out);
    };
    // With 14 rows a page, page 2 holds rows 14 to 27. Past the end the data is empty while the
    // total stays right, which lets a client stop. The test i >= 0 keeps a page number below 1
    // from reading before the list.
    const auto page = [&js](const QJsonArray &rows, int p) {
        QJsonArray data;
        for (int i = (p - 1) * kPageSize; i >= 0 && i < rows.size() && i < p * kPageSize; ++i)
            data.append(rows.at(i));
        return js(QJsonObject{{QStringLiteral("total_items"), QString::number(rows.size())},
                              {QStringLiteral("max_page_items"), kPageSize},
                              {QStringLiteral("selected_item"), 0},
                              {QStringLiteral("cur_page"), 0},
                              {QStringLiteral("data"), data}});
    };
    const auto link = [&js](const QString &cmd) {
        return js(QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("cmd"), cmd},
                              {QStringLiteral("streamer_id"), 0}, {QStringLiteral("link_id"), 1},
                              {QStringLiteral("load"), 0}, {QStringLiteral("error"), QString()}});
    };
    // A refusal has the shape of a link but with id 0, an empty cmd and the reason in error, so
    // clients must look at error before using cmd.
    const auto refuse = [&js](const char *error) {
        return js(QJsonObject{{QStringLiteral("id"), 0}, {QStringLiteral("cmd"), QString()},
                              {QStringLiteral("error"), QString::fromLatin1(error)}});
    };

    if (type == QLatin1String("itv")) {
        if (action == QLatin1String("get_genres"))
            return genres(m_catalogue.liveCategories());
        if (action == QLatin1String("get_all_channels")) {
            QJsonArray data;
            for (const auto &c : m_catalogue.channels()) {
                // Uses the category id as a position in the list, so live category ids have to be
                // the numbers 1, 2, 3 and so on in list order. Any other id would give the wrong
                // flag or index outside the list.
                const bool adult = m_catalogue.liveCategories().at(c.categoryId.toInt() - 1).adult;
                // The cmd is not an address the router serves. It names the channel for
                // create_link, which exchanges it for a temporary link, as use_http_tmp_link
                // announces.
                data.append(QJsonObject{
                    {QStringLiteral("id"), QString::number(c.id)},
                    {QStringLiteral("name"), c.name},
                    {QStringLiteral("number"), QString::number(c.number)},
                    {QStringLiteral("censored"), adult ? QStringLiteral("1") : QStringLiteral("0")},
                    {QStringLiteral("cmd"), QStringLiteral("ffrt %1/ch/%2").arg(base).arg(c.id)},
                    {QStringLiteral("tv_genre_id"), c.categoryId},
                    {QStringLiteral("logo"), logoUrl(c.id)},
                    {QStringLiteral("xmltv_id"), QStringLiteral("demo%1").arg(c.id)},
                    {QStringLiteral("use_http_tmp_link"), QStringLiteral("1")},
                    {QStringLiteral("enable_tv_archive"), c.archive ? 1 : 0},
                    {QStringLiteral("tv_archive_duration"), c.archive ? 24 : 0},
                    {QStringLiteral("archive"), c.archive ? 1 : 0},
                    {QStringLiteral("status"), 1},
                });
            }
            return js(QJsonObject{{QStringLiteral("total_items"), data.size()},
                                  {QStringLiteral("max_page_items"), kPageSize},
                                  {QStringLiteral("data"), data}});
        }
        if (action == QLatin1String("get_short_epg")) {
            const DemoCatalogue::Channel *channel = m_catalogue.channel(request.param("ch_id").toInt());
            if (!channel)
                return js(QJsonArray());
            // Four programmes when no size is given. Zero, negative or unreadable sizes become 1,
            // and 50 is the most.
            const int size = std::clamp(request.param("size").isEmpty() ? 4 : request.param("size").toInt(), 1, 50);
            QJsonArray out;
            int n = 0;
            for (const auto &p : m_catalogue.schedule(*channel, now, size)) {
                out.append(QJsonObject{
                    {QStringLiteral("id"), QString::number(++n)},
                    {QStringLiteral("ch_id"), QString::number(channel->id)},
                    {QStringLiteral("time"), stamp(p.start)},
                    {QStringLiteral("time_to"), stamp(p.stop)},
                    {QStringLiteral("duration"), QString::number(p.start.secsTo(p.stop))},
                    {QStringLiteral("name"), p.title},
                    {QStringLiteral("descr"), p.description},
                    {QStringLiteral("real_id"), QStringLiteral("%1_%2").arg(channel->id).arg(p.start.toSecsSinceEpoch())},
                    {QStringLiteral("start_timestamp"), secs(p.start)},
                    {QStringLiteral("stop_timestamp"), secs(p.stop)},
                    {QStringLiteral("t_time"), p.start.toString(QStringLiteral("HH:mm"))},
                    {QStringLiteral("t_time_to"), p.stop.toString(QStringLiteral("HH:mm"))},
                });
            }
            return js(out);
        }
        if (action == QLatin1String("get_epg_info")) {
            // Every channel's programmes for the next `period` hours, by channel id.
            const int hours = std::clamp(request.param("period").toInt(), 1, 48);
            // A missing or unreadable period counts as one hour. The result is an object keyed by
            // channel id, and each channel gets two programmes for each hour asked for.
            QJsonObject data;
            for (const auto &c : m_catalogue.channels()) {
                QJsonArray rows;
                for (const auto &p : m_catalogue.schedule(c, now, hours * 2))
                    rows.append(QJsonObject{
                        {QStringLiteral("ch_id"), QString::number(c.id)},
                        {QStringLiteral("time"), stamp(p.start)},
                        {QStringLiteral("time_to"), stamp(p.stop)},
                        {QStringLiteral("name"), p.title},
                        {QStringLiteral("descr"), p.description},
                        {QStringLiteral("start_timestamp"), secs(p.start)},
                        {QStringLiteral("stop_timestamp"), secs(p.stop)},
                    });
                data.insert(QString::number(c.id), rows);
            }
            return js(QJsonObject{{QStringLiteral("data"), data}});
        }
        if (action == QLatin1String("create_link")) {
            static const QRegularExpression channelCmd(QStringLiteral("/ch/(\\d+)$"));
            const auto m = channelCmd.match(request.param("cmd").trimmed());
            if (!m.hasMatch() || !m_catalogue.channel(m.captured(1).toInt()))
                return refuse("link_fault");
            // A temporary link, as portals with use_http_tmp_link give.
            QByteArray raw(12, Qt::Uninitialized);
            // Three 32-bit words fill the twelve bytes, so the key has 24 hex digits.
            QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), 3);
            const QString key = QString::fromLatin1(raw.toHex());
            if (m_linkOrder.size() >= kMaxTokens)
                m_links.remove(m_linkOrder.takeFirst());
            // The -1 marks the link as not used yet, which starts the first-use limit in
            // temporaryPlaylist from the time stored beside it. The channel is stored too, so the
            // key opens no other channel.
            m_links.insert(key, TemporaryLink{m.captured(1).toInt(), Clock::current().monotonicMs(), -1});
            m_linkOrder.append(key);
            return link(QStringLiteral("ffrt %1/tmp/%2/%3.m3u8").arg(base, key, m.captured(1)));
        }
        return js(QJsonArray());
    }
    if (type == QLatin1String("epg") || type == QLatin1String("tv_archive"))
        return archiveCall(request, action);

    if (type == QLatin1String("vod") || type == QLatin1String("series")) {
        if (action == QLatin1String("get_categories"))
            return genres(type == QLatin1String("vod") ? m_catalogue.movieCategories() : m_catalogue.seriesCategories());
        const int p = std::max(1, request.param("p").toInt());
        // Must be tested before the plain listing below, which has the same action name and
        // differs only in lacking movie_id.
        if (action == QLatin1String("get_ordered_list") && request.hasParam("movie_id")) {
            // The rows behind one title: its seasons, a season's episodes, an episode's file.
            const int owner = request.param("movie_id").toInt();
            const DemoCatalogue::Movie *film = m_catalogue.movie(owner);
            const DemoCatalogue::Series *series = m_catalogue.seriesById(owner);
            if (!film && !series)
                return page(QJsonArray(), p);
            const QString name = film ? film->name : series->name;
            const int seasons = film ? film->seasons : series->seasons;
            QJsonArray rows;
            // A title without seasons has one row, its own file. The cmd in it is what create_link
            // later turns into an address.
            if (seasons == 0) {
                rows.append(QJsonObject{{QStringLiteral("id"), QString::number(owner)},
                                        {QStringLiteral("name"), name},
                                        {QStringLiteral("cmd"), QStringLiteral("/media/file_%1.mpg").arg(owner)},
                                        {QStringLiteral("is_file"), 1}});
                return page(rows, p);
            }
            const QString seasonId = request.param("season_id");
            const QString episodeId = request.param("episode_id");
            // The drill-down goes step by step: the title alone lists its seasons, adding
            // season_id lists the episodes, and adding episode_id leaves the one playable file.
            if (seasonId.isEmpty()) {
                for (int s = 1; s <= seasons; ++s) {
                    rows.append(QJsonObject{{QStringLiteral("id"), QString::number(seasonRowId(owner, s))},
                                            {QStringLiteral("name"), QStringLiteral("Season %1").arg(s)},
                                            {QStringLiteral("is_season"), true},
                                            {QStringLiteral("cmd"), QString()}});
                }
                return page(rows, p);
            }
            // A season id is the owner times 100 plus the season: 500302 is season 2 of title
            // 5003. An id that belongs to another title, or a season that does not exist, gives an
            // empty page.
            const qint64 sid = seasonId.toLongLong();
            const int season = int(sid % 100);
            if (sid / 100 != owner || season < 1 || season > seasons)
                return page(rows, p);
            const int count = DemoCatalogue::episodesIn(owner, season);
            for (int e = 1; e <= count; ++e) {
                const qint64 eid = episodeRowId(owner, season, e);
                // With an episode_id only its own row passes, so an id from another season leaves
                // the page empty.
                if (!episodeId.isEmpty() && episodeId.toLongLong() != eid)
                    continue;
                if (episodeId.isEmpty()) {
                    rows.append(QJsonObject{{QStringLiteral("id"), QString::number(eid)},
                                            {QStringLiteral("name"), QStringLiteral("Episode %1").arg(e)},
                                            {QStringLiteral("series_number"), QString::number(e)},
                                            {QStringLiteral("is_episode"), 1}});
                } else {
                    // This row, unlike the episode row above, has a cmd and is marked as a file,
                    // so it is the point where a client can ask for a link.
                    rows.append(QJsonObject{{QStringLiteral("id"), QString::number(eid)},
                                            {QStringLiteral("name"), QStringLiteral("%1 S%2E%3").arg(name).arg(season).arg(e)},
                                            {QStringLiteral("cmd"), QStringLiteral("/media/file_%1.mpg").arg(eid)},
                                            {QStringLiteral("is_file"), 1}});
                }
            }
            return page(rows, p);
        }
        if (action == QLatin1String("get_ordered_list")) {
            const QString category = request.param("category");
            const QString search = request.param("search").trimmed();
            const QString sortby = request.param("sortby");
            QJsonArray rows;
            if (type == QLatin1String("vod")) {
                QList<DemoCatalogue::Movie> list;
                for (const auto &m : m_catalogue.movies()) {
                    // Both conditions must hold. Without a category or with "*" the first is true,
                    // and an empty search makes the second true, so a plain request lists all
                    // films.
                    if ((category.isEmpty() || category == QLatin1String("*") || m.categoryId == category)
                        && allWords(m.name, search))
                        list.append(m);
                }
                // Like real portals: names ascending, newest and best rated first.
                std::stable_sort(list.begin(), list.end(), [&sortby](const auto &a, const auto &b) {
                    // An unknown or missing sortby falls through to the name. The sort is stable,
                    // so films with equal ratings or dates keep their catalogue order and pages do
                    // not shuffle between requests.
                    if (sortby == QLatin1String("added"))
                        return a.added > b.added;
                    if (sortby == QLatin1String("rating"))
                        return a.rating > b.rating;
                    if (sortby == QLatin1String("number"))
                        return a.id < b.id;
                    return a.name.toLower() < b.name.toLower();
                });
                for (const auto &m : list) {
                    rows.append(QJsonObject{
                        {QStringLiteral("id"), QString::number(m.id)},
                        {QStringLiteral("name"), m.name},
                        {QStringLiteral("o_name"), m.name},
                        {QStringLiteral("description"), m.plot},
                        {QStringLiteral("pic"), QString()},
                        {QStringLiteral("screenshot_uri"), moviePoster(m.id)},
                        {QStringLiteral("time"), QString::number(m.minutes)},
                        {QStringLiteral("year"), QString::number(m.year)},
                        {QStringLiteral("rating_imdb"), rating(m.rating)},
                        {QStringLiteral("rating_kinopoisk"), QString()},
                        {QStringLiteral("category_id"), m.categoryId},
                        {QStringLiteral("added"), stamp(QDateTime::fromSecsSinceEpoch(m.added, QTimeZone::utc()))},
                        {QStringLiteral("cmd"), QStringLiteral("/media/%1.mpg").arg(m.id)},
                        // Half of the titles with seasons say so; the others only show it in their rows.
                        {QStringLiteral("is_series"), m.seasons > 0 && m.id % 2 == 0 ? QStringLiteral("1") : QStringLiteral("0")},
                        {QStringLiteral("censored"), 0},
                        {QStringLiteral("has_files"), 1},
                    });
                }
            } else {
                QList<DemoCatalogue::Series> list;
                for (const auto &s : m_catalogue.series()) {
                    if ((category.isEmpty() || category == QLatin1String("*") || s.categoryId == category)
                        && allWords(s.name, search))
                        list.append(s);
                }
                // The same rules as for films, except that "number" is not known here and falls
                // back to the name.
                std::stable_sort(list.begin(), list.end(), [&sortby](const auto &a, const auto &b) {
                    if (sortby == QLatin1String("added"))
                        return a.added > b.added;
                    if (sortby == QLatin1String("rating"))
                        return a.rating > b.rating;
                    return a.name.toLower() < b.name.toLower();
                });
                for (const auto &s : list) {
                    // A series has an empty cmd because it has no file of its own; its episodes
                    // are reached through movie_id.
                    rows.append(QJsonObject{
                        {QStringLiteral("id"), QString::number(s.id)},
                        {QStringLiteral("name"), s.name},
                        {QStringLiteral("description"), s.plot},
                        {QStringLiteral("screenshot_uri"), seriesPoster(s.id)},
                        {QStringLiteral("year"), QString::number(s.year)},
                        {QStringLiteral("rating_imdb"), rating(s.rating)},
                        {QStringLiteral("category_id"), s.categoryId},
                        {QStringLiteral("added"), stamp(QDateTime::fromSecsSinceEpoch(s.added, QTimeZone::utc()))},
                        {QStringLiteral("cmd"), QString()},
                        {QStringLiteral("censored"), 0},
                    });
                }
            }
            return page(rows, p);
        }
        if (action == QLatin1String("create_link") && type == QLatin1String("vod")) {
            // Accepts both forms that the listings hand out: "/media/1001.mpg" from the title list
            // and "/media/file_1001.mpg" from a file row.
            static const QRegularExpression fileCmd(QStringLiteral("^/media/(?:file_)?(\\d+)\\.mpg$"));
            const auto m = fileCmd.match(request.param("cmd").trimmed());
            if (!m.hasMatch())
                return refuse("nothing_to_play");
            const qint64 id = m.captured(1).toLongLong();
            if (const DemoCatalogue::Movie *film = m_catalogue.movie(int(id))) {
                // A film with seasons has no single file to play, so its own id is refused and the
                // client has to pick an episode row.
                if (film->seasons > 0)
                    return refuse("nothing_to_play");
                return link(QStringLiteral("ffrt %1/play/file/%2.%3").arg(base).arg(id).arg(film->extension));
            }
            // The same split as in filmFile: 5003205 is title 5003, season 2, episode 5. A link is
            // given only if filmFile will also serve it, so these bounds have to stay equal to the
            // ones there.
            const int owner = int(id / 1000);
            const int season = int(id % 1000) / 100;
            const int episode = int(id % 100);
            const DemoCatalogue::Movie *film = m_catalogue.movie(owner);
            const DemoCatalogue::Series *series = m_catalogue.seriesById(owner);
            const int seasons = film ? film->seasons : series ? series->seasons : 0;
            if (season < 1 || season > seasons || episode < 1 || episode > DemoCatalogue::episodesIn(owner, season))
                return refuse("nothing_to_play");
            // Episodes are linked as mp4 because filmFile expects that extension for any id that
            // is not itself a film.
            return link(QStringLiteral("ffrt %1/play/file/%2.mp4").arg(base).arg(id));
        }
        // An action not handled above gets an empty array. An unknown type, below, gets false
        // instead.
        return js(QJsonArray());
    }
    return js(QJsonValue(false));
}
