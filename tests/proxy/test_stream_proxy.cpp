/*
 * Tests the streaming proxy from the player's side: a fake HTTP server plays the upstream, the
 * proxy wraps its addresses into local URLs with a token, and a client fetches those. Most checks
 * compare what the client got with what the upstream was asked, so they show both the answer and
 * the traffic behind it. Playlist rewriting and unpacking are also called directly, without a
 * server. Upstream and proxy are made anew for each test row, and wrapped URLs hold only until the
 * proxy is stopped or replaced. Waiting is done by turning the event loop, since blocking would
 * hold up whatever runs in this thread.
 */
#include "proxy/stream_proxy.h"

#include "proxy/playlist_rewrite.h"

#include "support/fake_clock.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <zlib.h>

#include <sys/resource.h>

#include <memory>

namespace {

// What the player's side saw of one request, kept after the reply object is gone.
struct Fetched
{
    // False when the time ran out first; the other fields then hold whatever had arrived.
    bool finished = false;
    // Stays 0 when no response head was received, for example when the connection was refused.
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QMap<QByteArray, QByteArray> headers; // lower-case names

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

// Waits for `done` while the event loop runs, at most `timeoutMs`.
template<typename Pred>
bool spinUntil(Pred done, int timeoutMs = 15000)
{
    // The condition is tested before the clock, so one that already holds returns true without
    // turning the event loop.
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// Plays a player that asks for one URL and waits for the end. It uses a new access manager each
// time, so no connection or cache is shared between two fetches.
Fetched fetch(const QString &url, const QList<std::pair<QByteArray, QByteArray>> &headers = {},
              int timeoutMs = 15000)
{
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl::fromEncoded(url.toUtf8()));
    // A redirect sent by the proxy would show up as its own status here instead of being followed
    // quietly.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &h : headers)
        request.setRawHeader(h.first, h.second);
    QNetworkReply *reply = nam.get(request);
    Fetched result;
    result.finished = spinUntil([&] { return reply->isFinished(); }, timeoutMs);
    // Ends a request that ran out of time, so that the reply can be read and deleted below.
    if (!result.finished)
        reply->abort();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.error = reply->error();
    // Names are stored in lower case because header() looks them up that way. Of repeated headers
    // the last one stays.
    for (const auto &pair : reply->rawHeaderPairs())
        result.headers.insert(pair.first.toLower(), pair.second);
    delete reply;
    return result;
}

// Sends raw bytes to the proxy and collects everything until it closes.
QByteArray rawExchange(quint16 port, const QByteArray &bytes, int timeoutMs = 10000, bool *closed = nullptr)
{
    // A bare socket can send heads that QNetworkAccessManager would not produce: broken, oversized
    // or unfinished ones.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return "not connected";
    socket.write(bytes);
    QByteArray received;
    // Reads while it waits, and takes the closing of the connection as the end of the answer.
    const bool ended = spinUntil([&] {
        received += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }, timeoutMs);
    // Bytes may still sit in the socket's buffer after the connection has closed.
    received += socket.readAll();
    // Lets the caller tell an answer ended by the proxy from one cut off by the timeout.
    if (closed)
        *closed = ended;
    return received;
}

QByteArray gzip(const QByteArray &data)
{
    z_stream s{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // format.
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound is the worst case for this input, so a single deflate call with Z_FINISH is enough
    // and no output loop is needed.
    QByteArray out(int(deflateBound(&s, uLong(data.size()))) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    // Cuts the buffer to what was written; the length has to be read before deflateEnd releases
    // the stream.
    out.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}

// Undoes wrap(): the u parameter is the upstream address as UTF-8 in URL-safe Base64.
QString decodeU(const QString &proxyUrl)
{
    const QUrlQuery query(QUrl(proxyUrl).query());
    return QString::fromUtf8(QByteArray::fromBase64(query.queryItemValue(QStringLiteral("u")).toLatin1(),
                                                    QByteArray::Base64UrlEncoding));
}

// Returns an empty array when the file cannot be opened, so callers have to check the content.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A readable stand-in for the proxy address in tests of the rewrite alone.
QString testWrap(const QString &url)
{
    return QStringLiteral("P(") + url + u')';
}

const QUrl kRewriteBase(QStringLiteral("http://cdn.example/hls/live/index.m3u8"));

QByteArray repeated(const QByteArray &piece, int times)
{
    QByteArray out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Collects what the proxy logs while it lives, passing every message on.
class ProxyLog
{
public:
    ProxyLog()
    {
        // Set before the handler is installed, so that a message arriving at once finds its
        // collector. One ProxyLog may live at a time, because there is a single current pointer.
        s_current = this;
        m_previous = qInstallMessageHandler(&ProxyLog::handle);
    }
    ~ProxyLog()
    {
        // The former handler goes back first, so no new message is sent to handle() once the
        // pointer is cleared.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList lines;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // Keeps only messages of the proxy's own category; what Qt or the test logs does not
        // disturb the count of lines.
        if (s_current && context.category && qstrcmp(context.category, "pelicore.proxy") == 0)
            s_current->lines.append(text);
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, text);
    }
    // Static because a Qt message handler is a plain function and is given no object to work on.
    static inline ProxyLog *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// Lowers this process's soft limit of open files while it lives.
class FileLimit
{
public:
    // The limit holds for the whole process, so the test's own sockets and files use it up as
    // well.
    explicit FileLimit(rlim_t soft)
    {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        // The soft limit may not exceed the hard one; setrlimit would refuse that.
        lowered.rlim_cur = qMin(soft, m_saved.rlim_max);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    // Runs even when a failing QVERIFY leaves the test early, so later tests get their descriptors
    // back.
    ~FileLimit() { setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved{};
};

int openFileCount()
{
    // Lists the process's descriptors through Linux's /proc. QDir::System is needed because
    // sockets and pipes appear there as links that lead to no regular file.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, not just each test, so rows share no
// server, cache or token.
class TestStreamProxy : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void refusesWrongPathTokenOrQuery_data();
    void refusesWrongPathTokenOrQuery();
    void opensOnlyHttpUpstreams_data();
    void opensOnlyHttpUpstreams();
    void wrapRoundTrip_data();
    void wrapRoundTrip();
    void tokenIsRandomHexAndNewAtEveryStart();
    void stopAndStartInvalidateOldUrls();

    void servesBytesWithClientIdentity();
    void followsRedirectsWithTheSameHeaders();
    void redirectsOutsideHttpFailTheWalk_data();
    void redirectsOutsideHttpFailTheWalk();
    void tooManyRedirectsFail();
    void retriesWithGrowingWaits_data();
    void retriesWithGrowingWaits();
    void passesOtherStatusesThroughAtOnce();
    void forwardsRangeAndContentRange();

    void rewritesMediaPlaylist();
    void leavesOutNonWebAddresses();
    void rewriteRules_data();
    void rewriteRules();
    void rewriteKeepsRecordedPlaylists_data();
    void rewriteKeepsRecordedPlaylists();
    void rewriteCaps_data();
    void rewriteCaps();
    void gunzipStopsAtTheCap_data();
    void gunzipStopsAtTheCap();
    void refusesAmplifyingPlaylists_data();
    void refusesAmplifyingPlaylists();
    void entryWithNonWebVariantFailsAtOnce();
    void decompressesGzipPlaylist();
    void detectsPlaylistByContentType();
    void entryCacheSkipsMasterWithinFreshness();
    void entryCacheDropsStaleMediaUrl();
    void masterWithRenditionsGoesWhole();
    void entryCacheKeepsAtMost64();

    void dropConnectionsAbortsTransferInFlight_data();
    void dropConnectionsAbortsTransferInFlight();
    void stopsRetryingWhenThePlayerLeaves();
    void destroyingTheProxyEndsEverything();
    void stalledUpstreamEndsTransfer();
    void stalledPlaylistAnswers502();
    void refusesBadRequestHeads_data();
    void refusesBadRequestHeads();
    void dropsSlowRequestHeadsWithoutBlockingOthers();
    void dropsWhatIsNotAProxyRequestAtOnce_data();
    void dropsWhatIsNotAProxyRequestAtOnce();
    void idleConnectionsDoNotStarveRealRequests();
    void keepsAcceptingAfterRunningOutOfDescriptors();

    void ffmpegCopiesEncryptedHlsThroughProxy();
    void mpvPlaysEncryptedHlsThroughProxy();
    void cliServesUntilInterrupted();

private:
    // Replaces the proxy by one with these limits. URLs wrapped before the call carry the old
    // token and are of no use afterwards.
    void makeProxy(const StreamProxy::Limits &limits = {});
    // Returns the path of the playlist, or an empty string when a file or ffmpeg failed.
    QString makeEncryptedHls(QTemporaryDir &dir);
    void serveDirectory(const QString &root);

    std::unique_ptr<FakeHttpServer> m_upstream;
    // Declared after the upstream, so it is destroyed before it.
    std::unique_ptr<StreamProxy> m_proxy;
};

void TestStreamProxy::init()
{
    m_upstream = std::make_unique<FakeHttpServer>();
    makeProxy();
}

void TestStreamProxy::cleanup()
{
    // The proxy goes first, so its transfers end while the upstream they come from still exists.
    m_proxy.reset();
    m_upstream.reset();
    // Let handlers that were waiting notice and finish.
    QTest::qWait(50);
}

void TestStreamProxy::makeProxy(const StreamProxy::Limits &limits)
{
    // The old proxy is gone before the new one starts, so two never run side by side.
    m_proxy.reset();
    m_proxy = std::make_unique<StreamProxy>();
    // Limits are set before start(), so they are in force for the first connection.
    m_proxy->setLimits(limits);
    // Turns the event loop until the start has completed; only then does port() have a value to
    // check.
    QCoro::waitFor(m_proxy->start());
    QVERIFY(m_proxy->port() > 0);
}

void TestStreamProxy::refusesWrongPathTokenOrQuery_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("other path") << "path";
    QTest::newRow("token off by one character") << "token";
    QTest::newRow("no token") << "notoken";
    QTest::newRow("no u") << "nou";
    QTest::newRow("u not base64") << "badu";
    QTest::newRow("post") << "post";
}

// Each kind takes a URL that works and spoils one part of it. Refusals look alike, a 404 without a
// body, and must not cause an upstream request.
void TestStreamProxy::refusesWrongPathTokenOrQuery()
{
    QFETCH(QString, kind);
    m_upstream->route("/movie.mp4", FakeResponse::text("data", 200, "video/mp4"));
    const QString good = m_proxy->wrap(m_upstream->baseUrl() + "/movie.mp4");
    QString token = m_proxy->tokenForTest();
    QString url = good;
    if (kind == "path") {
        url.replace("/p?", "/x?");
    } else if (kind == "token") {
        // Swaps one hex digit for another, so the token keeps its length and alphabet and can be
        // refused only for its value.
        token[5] = token[5] == u'a' ? u'b' : u'a';
        // Cutting at "&t=" works because wrap() puts the token last.
        url = good.left(good.indexOf("&t=")) + "&t=" + token;
    } else if (kind == "notoken") {
        url = good.left(good.indexOf("&t="));
    } else if (kind == "nou") {
        url = QStringLiteral("http://127.0.0.1:%1/p?t=%2").arg(m_proxy->port()).arg(token);
    } else if (kind == "badu") {
        url = QStringLiteral("http://127.0.0.1:%1/p?u=%%2A*&t=%2").arg(m_proxy->port()).arg(token);
    }
    if (kind == "post") {
        // A request line wants the path and query without scheme and host.
        const QByteArray target = QUrl(good).toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).toUtf8();
        const QByteArray answer = rawExchange(m_proxy->port(), "POST " + target + " HTTP/1.1\r\n\r\n");
        QVERIFY2(answer.startsWith("HTTP/1.1 404 "), answer.constData());
        // The answer ends with the blank line after the headers, so it has no body.
        QVERIFY(answer.endsWith("\r\n\r\n"));
    } else {
        const Fetched f = fetch(url);
        QCOMPARE(f.status, 404);
        QCOMPARE(f.body, QByteArray());
    }
    QCOMPARE(m_upstream->requests.size(), 0);
    // The right URL still works.
    QCOMPARE(fetch(good).body, QByteArray("data"));
}

void TestStreamProxy::opensOnlyHttpUpstreams_data()
{
    // These either have a scheme other than http and https, or name no host.
    QTest::addColumn<QString>("upstream");
    QTest::newRow("file") << "file:///etc/passwd";
    QTest::newRow("data") << "data:text/plain,hello";
    QTest::newRow("ftp") << "ftp://127.0.0.1/x";
    QTest::newRow("relative") << "segment.ts";
    QTest::newRow("no host") << "http:///etc/passwd";
    QTest::newRow("javascript") << "javascript:alert(1)";
    QTest::newRow("empty") << "";
}

void TestStreamProxy::opensOnlyHttpUpstreams()
{
    QFETCH(QString, upstream);
    // wrap() packs these addresses with the right token, so what refuses them is the check of the
    // upstream address when the request arrives.
    const Fetched f = fetch(m_proxy->wrap(upstream));
    QCOMPARE(f.status, 404);
    QCOMPARE(f.body, QByteArray());
    QCOMPARE(m_upstream->requests.size(), 0);
}

void TestStreamProxy::wrapRoundTrip_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("query with & and ?") << "http://h.example:8080/live/u/p/1.ts?a=1&b=2?c&d=%20e";
    QTest::newRow("fragment and plus") << "https://h.example/a+b/c.m3u8?x=y+z#frag";
    QTest::newRow("non ascii") << QString::fromUtf8("http://h.example/f\xc3\xa9/\xe2\x82\xac.ts?q=\xc3\xbc");
    // In this address the bytes "e/>" encode to "ZS8+" and ">>?" to "Pj4/" in plain Base64. The
    // URL-safe alphabet writes "ZS8-" and "Pj4_" instead.
    QTest::newRow("bytes giving - and _") << "http://h.example/>>>???~~~";
}

void TestStreamProxy::wrapRoundTrip()
{
    QFETCH(QString, url);
    const QString wrapped = m_proxy->wrap(url);
    QVERIFY(wrapped.startsWith(QStringLiteral("http://127.0.0.1:%1/p?u=").arg(m_proxy->port())));
    QVERIFY(wrapped.endsWith("&t=" + m_proxy->tokenForTest()));
    const QString u = QUrlQuery(QUrl(wrapped).query()).queryItemValue("u");
    // Either character could be misread in a query, where "+" may stand for a space.
    QVERIFY(!u.contains(u'+') && !u.contains(u'/'));
    // The address has to come back unchanged, including its own "&", "?", "#" and escapes, none of
    // which may leak into the outer query.
    QCOMPARE(decodeU(wrapped), url);
}

void TestStreamProxy::tokenIsRandomHexAndNewAtEveryStart()
{
    const QString first = m_proxy->tokenForTest();
    // 32 hex digits are 16 bytes, or 128 bits.
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(first).hasMatch());
    m_proxy->stop();
    // A stopped proxy reports port 0, which is how callers can tell it is not listening.
    QCOMPARE(m_proxy->port(), quint16(0));
    QCoro::waitFor(m_proxy->start());
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(m_proxy->tokenForTest()).hasMatch());
    QVERIFY(m_proxy->tokenForTest() != first);
    // Starting a running proxy changes nothing.
    const QString second = m_proxy->tokenForTest();
    const quint16 port = m_proxy->port();
    QCoro::waitFor(m_proxy->start());
    QCOMPARE(m_proxy->tokenForTest(), second);
    QCOMPARE(m_proxy->port(), port);
}

void TestStreamProxy::stopAndStartInvalidateOldUrls()
{
    m_upstream->route("/a.mp4", FakeResponse::text("abc", 200, "video/mp4"));
    const QString oldUrl = m_proxy->wrap(m_upstream->baseUrl() + "/a.mp4");
    QCOMPARE(fetch(oldUrl).body, QByteArray("abc"));
    m_proxy->stop();
    QCoro::waitFor(m_proxy->start());
    const QString newUrl = m_proxy->wrap(m_upstream->baseUrl() + "/a.mp4");
    QVERIFY(newUrl != oldUrl);

    // The old URL either reaches nothing or is refused for its token.
    const Fetched old = fetch(oldUrl);
    // Which of the two happens depends on whether something listens on the old port again.
    QVERIFY2(old.status == 404 || old.error == QNetworkReply::ConnectionRefusedError, qPrintable(QString::number(old.error)));
    // The old token on the new port is refused too.
    const QString oldTokenNewPort = newUrl.left(newUrl.indexOf("&t=")) + oldUrl.mid(oldUrl.indexOf("&t="));
    QCOMPARE(fetch(oldTokenNewPort).status, 404);
    // Just the first fetch has reached the upstream; both refused ones stopped at the proxy.
    QCOMPARE(m_upstream->requests.size(), 1);
    QCOMPARE(fetch(newUrl).body, QByteArray("abc"));
}

void TestStreamProxy::servesBytesWithClientIdentity()
{
    FakeResponse r = FakeResponse::text(QByteArray(100000, 'x'), 200, "video/mp2t");
    r.chunkBytes = 4096;
    m_upstream->route("/seg.ts", r);
    // The player's own User-Agent and Accept-Encoding must not get through: the upstream sees the
    // fixed identity checked below.
    const Fetched f = fetch(m_proxy->wrap(m_upstream->baseUrl() + "/seg.ts"),
                            {{"User-Agent", "player/1.0"}, {"Accept-Encoding", "gzip"}});
    QCOMPARE(f.status, 200);
    QCOMPARE(f.body, QByteArray(100000, 'x'));
    QCOMPARE(f.header("content-type"), QByteArray("video/mp2t"));
    QCOMPARE(f.header("content-length"), QByteArray("100000"));
    QCOMPARE(f.header("accept-ranges"), QByteArray("bytes"));

    QCOMPARE(m_upstream->requests.size(), 1);
    // A reference into the server's list, good only while no further request is added.
    const FakeRequest &up = m_upstream->requests.first();
    QCOMPARE(up.header("User-Agent"), QByteArray("VLC/3.0.20 LibVLC/3.0.20"));
    QCOMPARE(up.header("Accept"), QByteArray("*/*"));
    // Asking for identity keeps the body's length and byte ranges those of the file itself.
    QCOMPARE(up.header("Accept-Encoding"), QByteArray("identity"));
    // A range is forwarded when the player sends one, not made up by the proxy.
    QVERIFY(!up.hasHeader("Range"));
}

void TestStreamProxy::followsRedirectsWithTheSameHeaders()
{
    // One relative and one absolute redirect, so both ways of resolving a Location are walked.
    m_upstream->route("/start", FakeResponse::redirect("/middle?x=1", 302));
    m_upstream->route("/middle", FakeResponse::redirect(m_upstream->baseUrl().toUtf8() + "/end.mp4", 301));
    m_upstream->route("/end.mp4", FakeResponse::text("0123456789", 200, "video/mp4"));
    const Fetched f = fetch(m_proxy->wrap(m_upstream->baseUrl() + "/start"), {{"Range", "bytes=2-5"}});
    QCOMPARE(f.status, 206);
    // Both ends of a byte range are included: 2-5 of "0123456789" is the four bytes "2345".
    QCOMPARE(f.body, QByteArray("2345"));
    QCOMPARE(m_upstream->requests.size(), 3);
    QCOMPARE(m_upstream->requests.at(1).target, QByteArray("/middle?x=1"));
    // The headers are checked on each hop, since a redirect that lost the range would deliver the
    // file from its start.
    for (const FakeRequest &r : std::as_const(m_upstream->requests)) {
        QCOMPARE(r.header("Range"), QByteArray("bytes=2-5"));
        QCOMPARE(r.header("User-Agent"), QByteArray("VLC/3.0.20 LibVLC/3.0.20"));
        QCOMPARE(r.header("Accept-Encoding"), QByteArray("identity"));
    }
}

void TestStreamProxy::redirectsOutsideHttpFailTheWalk_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::newRow("file") << QByteArray("file:///etc/passwd");
    QTest::newRow("data") << QByteArray("data:text/plain,hi");
    QTest::newRow("ftp") << QByteArray("ftp://127.0.0.1/x");
}

void TestStreamProxy::redirectsOutsideHttpFailTheWalk()
{
    QFETCH(QByteArray, location);
    // Has to exist before the fetch, so that the proxy's waits are noted in clock.sleeps.
    FakeClock clock;
    m_upstream->route("/go", FakeResponse::redirect(location, 302));
    const Fetched f = fetch(m_proxy->wrap(m_upstream->baseUrl() + "/go"));
    QCOMPARE(f.status, 502);
    QCOMPARE(f.body, QByteArray());
    // Each of the six attempts stops at the redirect; nothing else is opened.
    QCOMPARE(m_upstream->requests.size(), 6);
    QCOMPARE(m_upstream->requestCount("/go"), 6);
    // The n-th failed attempt is followed by a wait of n times 300 ms, the sixth one included; the
    // 502 comes after that.
    QCOMPARE(clock.sleeps, (QList<qint64>{300, 600, 900, 1200, 1500, 1800}));
}

void TestStreamProxy::tooManyRedirectsFail()
{
    FakeClock clock;
    // An endless chain: /r0 leads to /r1, that to /r2 and so on. One walk asks for /r0 to /r5, and
    // since the sixth answer is a redirect as well, the walk fails.
    m_upstream->setHandler([](const FakeRequest &r) {
        const int n = r.path().mid(2).toInt();
        return FakeResponse::redirect("/r" + QByteArray::number(n + 1));
    });
    const Fetched f = fetch(m_proxy->wrap(m_upstream->baseUrl() + "/r0"));
    QCOMPARE(f.status, 502);
    QCOMPARE(m_upstream->requests.size(), 36); // six walks of six requests
    QCOMPARE(clock.sleeps.size(), 6);
}

void TestStreamProxy::retriesWithGrowingWaits_data()
{
    QTest::addColumn<QList<int>>("statuses"); // answers before a 200
    QTest::addColumn<QList<qint64>>("sleeps");
    QTest::addColumn<int>("finalStatus");
    QTest::newRow("503 twice") << QList<int>{503, 503} << QList<qint64>{300, 600} << 200;
    QTest::newRow("403 then 429") << QList<int>{403, 429} << QList<qint64>{300, 600} << 200;
    // The longest run that still succeeds: five failures and then a 200 on the sixth and last
    // attempt.
    QTest::newRow("500 five times") << QList<int>{500, 500, 500, 500, 500} << QList<qint64>{300, 600, 900, 1200, 1500} << 200;
    QTest::newRow("always 503") << QList<int>{503, 503, 503, 503, 503, 503}
                                << QList<qint64>{300, 600, 900, 1200, 1500, 1800} << 502;
}

void TestStreamProxy::retriesWithGrowingWaits()
{
    QFETCH(QList<int>, statuses);
    QFETCH(QList<qint64>, sleeps);
    QFETCH(int, finalStatus);
    FakeClock clock;
    int served = 0;
    m_upstream->setHandler([&](const FakeRequest &) {
        const int i = served++;
        // Works through the listed statuses in order and answers 200 from then on.
        if (i < statuses.size())
            return FakeResponse::text("busy", statuses.at(i));
        return FakeResponse::text("segment", 200, "video/mp2t");
    });
    const Fetched f = fetch(m_proxy->wrap(m_upstream->baseUrl() + "/s.ts"));
    QCOMPARE(f.status, finalStatus);
    // The "busy" bodies of failed attempts must not reach the player, not even when the last
    // attempt fails.
    QCOMPARE(f.body, finalStatus == 200 ? QByteArray("segment") : QByteArray());
    QCOMPARE(clock.sleeps, sleeps);
    // One request more than there are failures, but at most six: two failures give 3 requests, six
    // failures give 6 and not 7.
    QCOMPARE(served, qMin<int>(int(statuses.size()) + 1, 6));
}

void TestStreamProxy::passesOtherStatusesThroughAtOnce()
{
    FakeClock clock;
    m_upstream->route("/gone.ts", FakeResponse::text("no such segment", 404, "text/plain"));
    // A 404 is a definite answer, unlike the 403, 429, 500 and 503 of the retry table, so it is
    // passed on with its body and type after one request.
    const Fetched f = fetch(m_proxy->wrap(m_upstream->baseUrl() + "/gone.ts"));
    QCOMPARE(f.status, 404);
    QCOMPARE(f.body, QByteArray("no such segment"));
    QCOMPARE(f.header("content-type"), QByteArray("text/plain"));
    QCOMPARE(m_upstream->requests.size(), 1);
    QVERIFY(clock.sleeps.isEmpty());
}

void TestStreamProxy::forwardsRangeAndContentRange()
{
    QByteArray movie;
    // The letters repeat every 26 bytes, so a range that starts a few bytes off gives a different
    // body.
    for (int i = 0; i < 1000; ++i)
        movie += char('a' + i % 26);
    m_upstream->route("/movie.mkv", FakeResponse::text(movie, 200, "video/x-matroska"));
    const Fetched f = fetch(m_proxy->wrap(m_upstream->baseUrl() + "/movie.mkv"), {{"Range", "bytes=100-199"}});
    QCOMPARE(f.status, 206);
    QCOMPARE(f.body, movie.mid(100, 100));
    // The total of 1000 tells the player the size of the whole file, while content-length covers
    // just the 100 bytes sent.
    QCOMPARE(f.header("content-range"), QByteArray("bytes 100-199/1000"));
    QCOMPARE(f.header("content-length"), QByteArray("100"));
    QCOMPARE(m_upstream->requests.first().header("Range"), QByteArray("bytes=100-199"));

    // An upstream's own accept-ranges value is passed on.
    FakeResponse none = FakeResponse::text("live", 200, "video/mp2t");
    none.headers.append(std::pair<QByteArray, QByteArray>("Accept-Ranges", "none"));
    m_upstream->route("/live.ts", none);
    QCOMPARE(fetch(m_proxy->wrap(m_upstream->baseUrl() + "/live.ts")).header("accept-ranges"), QByteArray("none"));
}

void TestStreamProxy::rewritesMediaPlaylist()
{
    // Mixes CRLF, LF and a bare CR, blanks around lines and a last line without an end. The
    // rewritten text has trimmed lines that each end in a single LF, and empty lines stay.
    const QByteArray playlist =
        "#EXTM3U\r\n"
        "#EXT-X-VERSION:3\r\n"
        "#EXT-X-TARGETDURATION:4\n"
        "\n"
        "  #EXT-X-KEY:METHOD=AES-128,URI=\"keys/k1.bin?s=1&t=2\",IV=0x0102  \n"
        "#EXTINF:4.0,\n"
        "seg-1.ts\n"
        "\r\n"
        "#EXTINF:4.0,\r"
        "  /abs/seg-2.ts?token=a&b=c  \n"
        "#EXT-X-MAP:URI=\"init.mp4\"\n"
        "http://other.example:81/seg-3.ts\n"
        "#EXT-X-ENDLIST";
    // The type says plain text, so it is the .m3u8 in the path that marks this as a playlist; the
    // answer then gets the HLS type.
    m_upstream->route("/hls/list/index.m3u8", FakeResponse::text(playlist, 200, "text/plain"));
    const QString base = m_upstream->baseUrl() + "/hls/list/";
    const Fetched f = fetch(m_proxy->wrap(base + "index.m3u8"));
    QCOMPARE(f.status, 200);
    QCOMPARE(f.header("content-type"), QByteArray("application/vnd.apple.mpegurl"));
    QCOMPARE(f.header("cache-control"), QByteArray("no-cache"));

    // The arg() call with five strings fills in all markers in one pass, so a percent sign inside
    // a wrapped URL is not taken for a marker.
    const QString expected = QStringLiteral("#EXTM3U\n"
                                            "#EXT-X-VERSION:3\n"
                                            "#EXT-X-TARGETDURATION:4\n"
                                            "\n"
                                            "#EXT-X-KEY:METHOD=AES-128,URI=\"%1\",IV=0x0102\n"
                                            "#EXTINF:4.0,\n"
                                            "%2\n"
                                            "\n"
                                            "#EXTINF:4.0,\n"
                                            "%3\n"
                                            "#EXT-X-MAP:URI=\"%4\"\n"
                                            "%5\n"
                                            "#EXT-X-ENDLIST\n")
                                 .arg(m_proxy->wrap(base + "keys/k1.bin?s=1&t=2"), m_proxy->wrap(base + "seg-1.ts"),
                                      m_proxy->wrap(m_upstream->baseUrl() + "/abs/seg-2.ts?token=a&b=c"),
                                      m_proxy->wrap(base + "init.mp4"), m_proxy->wrap("http://other.example:81/seg-3.ts"));
    QCOMPARE(QString::fromUtf8(f.body), expected);

    // The rewritten key URL fetches the key through the proxy.
    m_upstream->route("/hls/list/keys/k1.bin", FakeResponse::text("0123456789abcdef", 200, "application/octet-stream"));
    QCOMPARE(fetch(m_proxy->wrap(base + "keys/k1.bin?s=1&t=2")).body, QByteArray("0123456789abcdef"));
    // The query of the key address has to arrive complete, as a server may depend on it to hand
    // out the key.
    QCOMPARE(m_upstream->requests.last().target, QByteArray("/hls/list/keys/k1.bin?s=1&t=2"));
}

void TestStreamProxy::leavesOutNonWebAddresses()
{
    // Addresses a player would open as local files or its own pseudo
    // protocols are left out, never wrapped; the web ones beside them work.
    const QByteArray playlist = "#EXTM3U\n"
                                "#EXT-X-KEY:METHOD=AES-128,URI=\"data:text/plain;base64,MDEyMzQ1Njc4OWFiY2RlZg==\"\n"
                                "#EXT-X-MAP:URI=file:///etc/passwd\n"
                                "#EXTINF:4.0,\n"
                                "file:///etc/passwd\n"
                                "#EXTINF:4.0,\n"
                                "av://lavfi:nullsrc,metadata=mode=print:file=/tmp/x\n"
                                "#EXTINF:4.0,\n"
                                "good.ts\n";
    m_upstream->route("/a.m3u8", FakeResponse::text(playlist, 200, "application/vnd.apple.mpegurl"));
    const Fetched f = fetch(m_proxy->wrap(m_upstream->baseUrl() + "/a.m3u8"));
    QCOMPARE(f.status, 200);
    // Three addresses out of four are gone. The key and map lines vanish whole, while an #EXTINF
    // line stays even when the address after it is left out.
    QCOMPARE(QString::fromUtf8(f.body), "#EXTM3U\n#EXTINF:4.0,\n#EXTINF:4.0,\n#EXTINF:4.0,\n"
                                            + m_proxy->wrap(m_upstream->baseUrl() + "/good.ts") + "\n");
    QCOMPARE(m_upstream->requests.size(), 1);
}

void TestStreamProxy::rewriteRules_data()
{
    // Base: http://cdn.example/hls/live/index.m3u8; P(x) is the proxy address of x.
    QTest::addColumn<QByteArray>("playlist");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("uris");
    QTest::addColumn<int>("dropped");

    QTest::newRow("media playlist")
        << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4,\nseg1.ts\n#EXTINF:4,\n/abs/seg2.ts?x=1&y=2\n"
                      "#EXTINF:4,\nhttps://other.example/seg3.ts\n#EXT-X-ENDLIST\n")
        << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4,\nP(http://cdn.example/hls/live/seg1.ts)\n"
                      "#EXTINF:4,\nP(http://cdn.example/abs/seg2.ts?x=1&y=2)\n"
                      "#EXTINF:4,\nP(https://other.example/seg3.ts)\n#EXT-X-ENDLIST\n")
        << 3 << 0;
    // NAME and CODECS have commas inside their quotes; splitting the list at those would tear the
    // attributes apart. Addresses count the same whether on a line of their own or in a tag, which
    // makes three here.
    QTest::newRow("master with renditions and i-frames")
        << QByteArray("#EXTM3U\n"
                      "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"English, main\",DEFAULT=YES,URI=\"audio/en.m3u8\"\n"
                      "#EXT-X-STREAM-INF:BANDWIDTH=1280000,CODECS=\"avc1.4d401f,mp4a.40.2\",AUDIO=\"aud\"\n"
                      "video/720.m3u8\n"
                      "#EXT-X-I-FRAME-STREAM-INF:BANDWIDTH=86000,URI=\"iframe/720.m3u8\"\n")
        << QByteArray("#EXTM3U\n"
                      "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"English, main\",DEFAULT=YES,"
                      "URI=\"P(http://cdn.example/hls/live/audio/en.m3u8)\"\n"
                      "#EXT-X-STREAM-INF:BANDWIDTH=1280000,CODECS=\"avc1.4d401f,mp4a.40.2\",AUDIO=\"aud\"\n"
                      "P(http://cdn.example/hls/live/video/720.m3u8)\n"
                      "#EXT-X-I-FRAME-STREAM-INF:BANDWIDTH=86000,URI=\"P(http://cdn.example/hls/live/iframe/720.m3u8)\"\n")
        << 3 << 0;
    // A key line with METHOD=NONE has no address and passes unchanged. The order of attributes and
    // their other values stay as they were.
    QTest::newRow("keys and maps")
        << QByteArray("#EXT-X-KEY:METHOD=AES-128,URI=\"keys/k1.bin?s=1\",IV=0x0102\n"
                      "#EXT-X-MAP:URI=\"init.mp4\",BYTERANGE=\"720@0\"\n"
                      "#EXT-X-SESSION-KEY:METHOD=AES-128,URI=\"https://keys.example/k\"\n"
                      "#EXT-X-KEY:METHOD=NONE\n")
        << QByteArray("#EXT-X-KEY:METHOD=AES-128,URI=\"P(http://cdn.example/hls/live/keys/k1.bin?s=1)\",IV=0x0102\n"
                      "#EXT-X-MAP:URI=\"P(http://cdn.example/hls/live/init.mp4)\",BYTERANGE=\"720@0\"\n"
                      "#EXT-X-SESSION-KEY:METHOD=AES-128,URI=\"P(https://keys.example/k)\"\n"
                      "#EXT-X-KEY:METHOD=NONE\n")
        << 3 << 0;
    // The value gains quotes, because a wrapped address must not be cut at a character with a
    // meaning in the list. The attribute name matches in either case and keeps its spelling.
    QTest::newRow("unquoted URI values")
        << QByteArray("#EXT-X-KEY:METHOD=AES-128,URI=keys/k2.bin,IV=0x01\n#EXT-X-MAP:uri=/init.mp4\n")
        << QByteArray("#EXT-X-KEY:METHOD=AES-128,URI=\"P(http://cdn.example/hls/live/keys/k2.bin)\",IV=0x01\n"
                      "#EXT-X-MAP:uri=\"P(http://cdn.example/init.mp4)\"\n")
        << 2 << 0;
    QTest::newRow("blanks after commas are kept")
        << QByteArray("#EXT-X-KEY:METHOD=AES-128, URI=\"k.bin\",\tIV=0x01\n")
        << QByteArray("#EXT-X-KEY:METHOD=AES-128, URI=\"P(http://cdn.example/hls/live/k.bin)\",\tIV=0x01\n") << 1 << 0;
    // Eleven lines, ten of them dropped. Schemes are recognised in upper case too, and an http
    // address without a host is no web address. The line starting with "//" takes its scheme from
    // the base and so becomes http.
    QTest::newRow("address lines that are not web addresses")
        << QByteArray("file:///etc/passwd\nFILE:///etc/passwd\n  AV://lavfi:nullsrc  \nav://lavfi:movie=/etc/passwd\n"
                      "edl:///etc/passwd\ndata:text/plain,hi\nhttp:///no-host\nlavfi:sine\njavascript:alert(1)\n"
                      "ftp://cdn.example/x\n//cdn2.example/ok.ts\n")
        << QByteArray("P(http://cdn2.example/ok.ts)\n") << 1 << 10;
    // An empty URI is dropped like a foreign scheme, which makes four lines left out. The #EXTINF
    // line has no address and stays.
    QTest::newRow("URI attributes that are not web addresses")
        << QByteArray("#EXT-X-KEY:METHOD=AES-128,URI=\"data:text/plain;base64,MDEy\"\n"
                      "#EXT-X-MAP:URI=file:///etc/passwd\n#EXT-X-MEDIA:TYPE=AUDIO,URI=\"av://lavfi:sine\"\n"
                      "#EXT-X-MAP:URI=\"\"\n#EXTINF:4,\nok.ts\n")
        << QByteArray("#EXTINF:4,\nP(http://cdn.example/hls/live/ok.ts)\n") << 1 << 4;
    // A line that mentions URI= but does not read cleanly as an attribute list is dropped whole: a
    // backslash before a quote, a missing quote, a missing or doubled comma, a name without a
    // value. That holds even if the address itself is harmless, as with k.bin and init.mp4,
    // because two readers could disagree on where it starts.
    QTest::newRow("attribute lists a player could read otherwise")
        << QByteArray("#EXT-X-KEY:METHOD=AES-128,URI=\"k\\\",URI=file:///etc/passwd,X=\"\n"
                      "#EXT-X-KEY:URI=\"unterminated\n"
                      "#EXT-X-KEY:METHOD=AES-128 URI=file:///etc/passwd\n"
                      "#EXT-X-KEY:X=\"a\"URI=file:///etc/passwd\n"
                      "#EXT-X-KEY:METHOD=AES-128,,URI=k.bin\n"
                      "#EXTINF:4,title URI=file:///etc/passwd\n"
                      "# URI=file:///etc/passwd\n"
                      "#EXT-X-MAP:URI=\"init.mp4\",BYTERANGE\n"
                      "seg.ts\n")
        << QByteArray("P(http://cdn.example/hls/live/seg.ts)\n") << 1 << 8;
    // The counterpart of the rows before: this list reads cleanly, URI= is just text inside VALUE,
    // and so the line is kept and nothing is counted.
    QTest::newRow("URI= inside a quoted value is not an address")
        << QByteArray("#EXT-X-SESSION-DATA:DATA-ID=\"x\",VALUE=\"URI=file:///etc/passwd\"\n")
        << QByteArray("#EXT-X-SESSION-DATA:DATA-ID=\"x\",VALUE=\"URI=file:///etc/passwd\"\n") << 0 << 0;
    QTest::newRow("comments, blanks and line ends")
        << QByteArray("#EXTM3U\r\n\r\n# a comment\r  #EXT-X-VERSION:3  \n\n")
        << QByteArray("#EXTM3U\n\n# a comment\n#EXT-X-VERSION:3\n\n") << 0 << 0;
    // A player's reader ends lines at NUL: what follows one is a line of its own.
    QTest::newRow("NUL ends a line")
        << QByteArray("#EXTINF:4,") + '\0' + "file:///etc/passwd\n#EXTINF:4," + '\0' + "seg.ts"
        << QByteArray("#EXTINF:4,\n#EXTINF:4,\nP(http://cdn.example/hls/live/seg.ts)\n") << 1 << 1;
    // The byte E9 alone is Latin-1, not UTF-8; it becomes the replacement character EF BF BD, and
    // the address after it is still found.
    QTest::newRow("malformed UTF-8 is replaced")
        << QByteArray("#EXTINF:4,caf\xe9\nseg.ts\n")
        << QByteArray("#EXTINF:4,caf\xef\xbf\xbd\nP(http://cdn.example/hls/live/seg.ts)\n") << 1 << 0;
}

void TestStreamProxy::rewriteRules()
{
    QFETCH(QByteArray, playlist);
    QFETCH(QByteArray, expected);
    QFETCH(int, uris);
    QFETCH(int, dropped);
    // Calls the rewrite directly, so a failing row points at its rules and not at the network
    // around them.
    const playlist_rewrite::Result result = playlist_rewrite::rewrite(playlist, kRewriteBase, testWrap);
    QVERIFY(result.ok());
    QCOMPARE(QString::fromUtf8(result.text), QString::fromUtf8(expected));
    // uris counts the addresses that were wrapped, dropped the lines that were left out.
    QCOMPARE(result.uris, uris);
    QCOMPARE(result.dropped, dropped);
}

void TestStreamProxy::rewriteKeepsRecordedPlaylists_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"encrypted.m3u8", "diff-init-key.m3u8", "fmp4.m3u8", "master-fmp4.m3u8"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestStreamProxy::rewriteKeepsRecordedPlaylists()
{
    // Real playlists lose nothing: every address is wrapped, every other line kept.
    QFETCH(QString, name);
    // The fixture directory is a string literal set by the build, joined to "/hls/" at compile
    // time.
    QFile file(QStringLiteral(PELICORE_FIXTURES_DIR "/hls/") + name);
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("recorded HLS fixtures are not available");
    const QByteArray playlist = file.readAll();
    const playlist_rewrite::Result result = playlist_rewrite::rewrite(playlist, kRewriteBase, testWrap);
    QVERIFY(result.ok());
    QCOMPARE(result.dropped, 0);

    // Both texts lose their final line end, so line i of the output belongs to line i of the
    // input. That pairing works because nothing may be dropped here.
    const QList<QByteArray> in = playlist.trimmed().split('\n');
    const QList<QByteArray> out = result.text.chopped(1).split('\n');
    QCOMPARE(out.size(), in.size());
    int addresses = 0;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QByteArray line = in.at(i).trimmed();
        if (!line.isEmpty() && !line.startsWith('#')) {
            ++addresses;
            QVERIFY2(out.at(i).startsWith("P(http://"), out.at(i).constData());
        } else if (line.contains("URI=")) {
            // A tag can hold more than one address, so occurrences are counted and not lines.
            addresses += int(line.count("URI="));
            QVERIFY2(out.at(i).contains("URI=\"P(http"), out.at(i).constData());
        } else {
            QCOMPARE(out.at(i), line);
        }
    }
    QCOMPARE(result.uris, addresses);
    // Without this a fixture that has no addresses would pass while proving nothing.
    QVERIFY(addresses > 0);
}

void TestStreamProxy::rewriteCaps_data()
{
    QTest::addColumn<QByteArray>("playlist");
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("refusal");

    using playlist_rewrite::Refusal;
    const QString base = kRewriteBase.toString();
    const QString longBase = "http://cdn.example/" + QString(3000, u'r') + "/list.m3u8";
    // The 262,144 lines also exceed the number of addresses allowed, but the size is hit first:
    // each two-byte line grows to 3,025 bytes, which would make over 600 MB by the 200,000th.
    QTest::newRow("one-byte lines behind a long base") << repeated("a\n", 256 * 1024) << longBase
                                                       << int(Refusal::OutputTooLarge);
    // The last count that is accepted; the next row goes one beyond it.
    QTest::newRow("as many addresses as allowed") << repeated("a\n", 200'000) << base << int(Refusal::None);
    QTest::newRow("one address more") << repeated("a\n", 200'001) << base << int(Refusal::TooManyUris);
    // 100,000 key addresses and 100,001 address lines make 200,001 together, though neither kind
    // is over the limit by itself.
    QTest::newRow("URI attributes count too")
        << repeated("#EXT-X-KEY:URI=k\n", 100'000) + repeated("a\n", 100'001) << base << int(Refusal::TooManyUris);
    QTest::newRow("an address line over the cap") << "#EXTM3U\n" + QByteArray(9000, 'a') + "\n" << base
                                                  << int(Refusal::UrlTooLong);
    // "seg.ts" has six characters, but resolved against this base it has 8,226. The cap therefore
    // has to be tested on the full address as well as on the line.
    QTest::newRow("resolved over the cap") << QByteArray("#EXTINF:1,\nseg.ts\n")
                                           << "http://cdn.example/" + QString(8200, u'p') + "/x.m3u8"
                                           << int(Refusal::UrlTooLong);
    QTest::newRow("a URI attribute over the cap") << "#EXT-X-KEY:METHOD=AES-128,URI=\"" + QByteArray(9000, 'k') + "\"\n"
                                                  << base << int(Refusal::UrlTooLong);
    // One MiB of text plus the "#" in front, 1,048,577 bytes in a single line.
    QTest::newRow("a line over the line cap") << "#" + QByteArray(1024 * 1024, 'c') + "\n" << base
                                              << int(Refusal::LineTooLong);
    // Each line has 1,024 bytes, so 16 * 1,024 of them fill 16 MiB exactly and the last "#" is one
    // byte more.
    QTest::newRow("a body over the input cap") << repeated("#" + QByteArray(1022, 'c') + "\n", 16 * 1024) + "#"
                                               << base << int(Refusal::InputTooLarge);
    // A playlist that had addresses and lost them all is refused, whereas one that never had any
    // is fine, as the last row shows.
    QTest::newRow("every address left out")
        << QByteArray("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nav://lavfi:nullsrc\nfile:///etc/passwd\n") << base
        << int(Refusal::NothingLeft);
    QTest::newRow("one web address beside left-out ones")
        << QByteArray("#EXTM3U\n#EXTINF:1,\nfile:///etc/passwd\n#EXTINF:1,\nseg.ts\n") << base << int(Refusal::None);
    QTest::newRow("no address at all") << QByteArray("#EXTM3U\n#EXT-X-ENDLIST\n") << base << int(Refusal::None);
}

void TestStreamProxy::rewriteCaps()
{
    QFETCH(QByteArray, playlist);
    QFETCH(QString, base);
    QFETCH(int, refusal);
    const playlist_rewrite::Limits limits;
    const playlist_rewrite::Result result = playlist_rewrite::rewrite(playlist, QUrl(base), testWrap, limits);
    QCOMPARE(int(result.refusal), refusal);
    if (result.ok()) {
        QVERIFY(result.text.size() <= limits.maxOutputBytes);
        QVERIFY(result.uris <= limits.maxUris);
    } else {
        // A refusal hands back no partial text that a caller could send on by mistake.
        QVERIFY(result.text.isEmpty());
    }
}

void TestStreamProxy::gunzipStopsAtTheCap_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("expected");

    using playlist_rewrite::Unpack;
    const QByteArray list = "#EXTM3U\n#EXTINF:2,\nchunk.ts\n";
    // The cap equals the unpacked size of 28 bytes, which is still allowed; the next row sets it
    // to 27 and is refused.
    QTest::newRow("unpacked within the cap") << gzip(list) << qint64(list.size()) << int(Unpack::Unpacked) << list;
    QTest::newRow("one byte past the cap") << gzip(list) << qint64(list.size() - 1) << int(Unpack::TooLarge)
                                           << QByteArray();
    // About 17 KB that would unpack to 17 MB.
    QTest::newRow("small bomb") << gzip(QByteArray(17 * 1024 * 1024, '\n')) << qint64(16 * 1024 * 1024)
                                << int(Unpack::TooLarge) << QByteArray();
    // The last eight bytes of a gzip file are its checksum and length, so twelve fewer also cuts
    // into the packed data.
    const QByteArray cut = gzip(list).chopped(12);
    QTest::newRow("cut short: kept as it is") << cut << qint64(1 << 20) << int(Unpack::Corrupt) << cut;
    // A cap of 1 does no harm here: it limits unpacking, and a body that is not gzip comes back
    // unchanged.
    QTest::newRow("not gzip") << list << qint64(1) << int(Unpack::NotGzip) << list;
}

void TestStreamProxy::gunzipStopsAtTheCap()
{
    QFETCH(QByteArray, body);
    QFETCH(qint64, cap);
    QFETCH(int, outcome);
    QFETCH(QByteArray, expected);
    const playlist_rewrite::Unpacked unpacked = playlist_rewrite::gunzip(body, cap);
    QCOMPARE(int(unpacked.outcome), outcome);
    // Corrupt and NotGzip return the body as it came in, TooLarge returns nothing.
    QCOMPARE(unpacked.bytes, expected);
}

void TestStreamProxy::refusesAmplifyingPlaylists_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("longRedirect");

    // Harmless by its own size: the harm comes from the long final address, which would be put in
    // front of each of the 262,144 lines.
    QTest::newRow("512 KiB of one-byte lines behind a 3,000-character redirect")
        << repeated("a\n", 256 * 1024) << true;
    // A few KB that unpack to 300,000 address lines.
    QTest::newRow("small gzip of many short lines") << gzip(repeated("a\n", 300'000)) << false;
    // Holds nothing but line ends, so there is no address to count and the unpacked size alone
    // leads to the refusal.
    QTest::newRow("gzip bomb past the unpacked cap") << gzip(QByteArray(17 * 1024 * 1024, '\n')) << false;
    QTest::newRow("body past the cap") << repeated("#" + QByteArray(1022, 'c') + "\n", 17 * 1024) << false;
}

void TestStreamProxy::refusesAmplifyingPlaylists()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, longRedirect);
    // The final address carries credentials: they must not reach the log.
    const QByteArray listPath = longRedirect ? "/" + QByteArray(3000, 'r') + "/list.m3u8" : QByteArray("/list.m3u8");
    m_upstream->route(listPath, FakeResponse::text(body, 200, "application/vnd.apple.mpegurl"));
    // Relative lines resolve against the address after the redirect, so this is how the long path
    // gets into play.
    m_upstream->route("/start.m3u8", FakeResponse::redirect(listPath + "?username=alice&password=s3cret", 302));

    ProxyLog log;
    // The bodies are large, so this fetch may take up to a minute before it counts as hanging.
    const Fetched f = fetch(m_proxy->wrap(m_upstream->baseUrl() + "/start.m3u8"), {}, 60000);
    QVERIFY(f.finished);
    QCOMPARE(f.status, 502);
    QCOMPARE(f.body, QByteArray());
    // One line for one request: a refusal is final and is not logged again by further attempts.
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines.first().startsWith("refused a playlist"), qPrintable(log.lines.first()));
    // "rrrr" would come from the long path, so this also shows that the path is not written to the
    // log.
    QVERIFY(!log.lines.first().contains("s3cret") && !log.lines.first().contains("rrrr"));
    // Asking again would bring the same playlist, so it is fetched once.
    QCOMPARE(m_upstream->requestCount(listPath), 1);
}

void TestStreamProxy::entryWithNonWebVariantFailsAtOnce()
{
    FakeClock clock;
    m_upstream->route("/live/u/p/7.m3u8", FakeResponse::text("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nfile:///etc/passwd\n",
                                                             200, "application/vnd.apple.mpegurl"));
    const Fetched f = fetch(m_proxy->wrap(m_upstream->baseUrl() + "/live/u/p/7.m3u8"));
    // The single variant is a local file, so there is no media playlist to go on to. Repeating
    // cannot change that, hence no waits, and nothing is stored for this entry.
    QCOMPARE(f.status, 502);
    QVERIFY(clock.sleeps.isEmpty());
    QCOMPARE(m_proxy->entryCacheSize(), 0);
    QCOMPARE(m_upstream->requests.size(), 1);
}

void TestStreamProxy::decompressesGzipPlaylist()
{
    const QByteArray playlist = "#EXTM3U\n#EXTINF:2,\nchunk.ts\n";
    // The type says nothing about a playlist or gzip; the path marks the playlist, and the body
    // has to be unpacked before its lines can be rewritten.
    m_upstream->route("/z/list.m3u8", FakeResponse::text(gzip(playlist), 200, "application/octet-stream"));
    const Fetched f = fetch(m_proxy->wrap(m_upstream->baseUrl() + "/z/list.m3u8"));
    QCOMPARE(f.status, 200);
    QCOMPARE(QString::fromUtf8(f.body),
             "#EXTM3U\n#EXTINF:2,\n" + m_proxy->wrap(m_upstream->baseUrl() + "/z/chunk.ts") + "\n");

    // Bytes that only look like gzip are kept as they are.
    const QByteArray fake("\x1f\x8b" "garbage", 9);
    // The first two bytes are the gzip mark, but what follows does not unpack.
    const playlist_rewrite::Unpacked kept = playlist_rewrite::gunzip(fake, 1 << 20);
    QCOMPARE(kept.outcome, playlist_rewrite::Unpack::Corrupt);
    QCOMPARE(kept.bytes, fake);
}

void TestStreamProxy::detectsPlaylistByContentType()
{
    // No .m3u8 in the path: the content type alone makes it a playlist.
    m_upstream->route("/get", FakeResponse::text("#EXTM3U\nx.ts\n", 200, "Application/X-MpegURL; charset=utf-8"));
    // The type is written in mixed case and followed by a charset; neither may keep it from
    // matching.
    const Fetched f = fetch(m_proxy->wrap(m_upstream->baseUrl() + "/get"));
    QCOMPARE(f.status, 200);
    QCOMPARE(QString::fromUtf8(f.body), "#EXTM3U\n" + m_proxy->wrap(m_upstream->baseUrl() + "/x.ts") + "\n");

    // A refused playlist keeps its status and body, so the player sees the refusal.
    m_upstream->route("/refused.m3u8", FakeResponse::text("no such channel", 404, "application/vnd.apple.mpegurl"));
    const Fetched refused = fetch(m_proxy->wrap(m_upstream->baseUrl() + "/refused.m3u8"));
    // A failed answer is passed through as it is, even though its path and type both say playlist.
    QCOMPARE(refused.status, 404);
    QCOMPARE(refused.body, QByteArray("no such channel"));
}

void TestStreamProxy::entryCacheSkipsMasterWithinFreshness()
{
    FakeClock clock;
    // The blank line before the first address must not hide it. The first variant is taken, not
    // the one with the higher bandwidth.
    m_upstream->route("/live/user/pass/42.m3u8",
                      FakeResponse::text("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\n\nmedia/42/index.m3u8?tok=1\n"
                                         "#EXT-X-STREAM-INF:BANDWIDTH=2\nother.m3u8\n",
                                         200, "application/vnd.apple.mpegurl"));
    m_upstream->route("/live/user/pass/media/42/index.m3u8",
                      FakeResponse::text("#EXTM3U\n#EXTINF:2,\nseg7.ts\n", 200, "application/vnd.apple.mpegurl"));
    const QString entry = m_proxy->wrap(m_upstream->baseUrl() + "/live/user/pass/42.m3u8");
    // The player gets the media playlist itself in place of the master. Its segment resolves
    // against the media address, so "media/42/" is part of the result.
    const QString expected = "#EXTM3U\n#EXTINF:2,\n"
        + m_proxy->wrap(m_upstream->baseUrl() + "/live/user/pass/media/42/seg7.ts") + "\n";

    QCOMPARE(QString::fromUtf8(fetch(entry).body), expected);
    clock.advance(29'000);
    QCOMPARE(QString::fromUtf8(fetch(entry).body), expected);
    QCOMPARE(m_upstream->requestCount("/live/user/pass/42.m3u8"), 1);
    // Only the step through the master is saved; the media playlist is fetched each time, because
    // a live one keeps changing.
    QCOMPARE(m_upstream->requestCount("/live/user/pass/media/42/index.m3u8"), 2);
    QCOMPARE(m_proxy->entryCacheSize(), 1);

    clock.advance(1'000); // 30 s after storing: no longer fresh
    QCOMPARE(QString::fromUtf8(fetch(entry).body), expected);
    // At 29 s the stored address was used, at 30 s the master is asked again. The age counts from
    // storing: the use at 29 s did not extend it.
    QCOMPARE(m_upstream->requestCount("/live/user/pass/42.m3u8"), 2);
    QCOMPARE(m_upstream->requestCount("/live/user/pass/media/42/index.m3u8"), 3);
}

// Audio in renditions of its own: the first variant alone would play
// silent, so the master goes to the player whole, every address proxied.
void TestStreamProxy::masterWithRenditionsGoesWhole()
{
    m_upstream->route("/live/user/pass/43.m3u8",
                      FakeResponse::text("#EXTM3U\n"
                                         "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",LANGUAGE=\"de\",NAME=\"Deutsch\",URI=\"audio/de.m3u8\"\n"
                                         "#EXT-X-STREAM-INF:BANDWIDTH=1,AUDIO=\"aud\"\nvideo/index.m3u8\n",
                                         200, "application/vnd.apple.mpegurl"));
    m_upstream->route("/live/user/pass/video/index.m3u8",
                      FakeResponse::text("#EXTM3U\n#EXTINF:2,\nseg1.ts\n", 200, "application/vnd.apple.mpegurl"));
    const QString base = m_upstream->baseUrl() + "/live/user/pass/";
    const QString expected = "#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",LANGUAGE=\"de\",NAME=\"Deutsch\",URI=\""
        + m_proxy->wrap(base + "audio/de.m3u8") + "\"\n#EXT-X-STREAM-INF:BANDWIDTH=1,AUDIO=\"aud\"\n"
        + m_proxy->wrap(base + "video/index.m3u8") + "\n";
    QCOMPARE(QString::fromUtf8(fetch(m_proxy->wrap(base + "43.m3u8")).body), expected);
    // The proxy does not look into the variant itself; that is left to the player.
    QCOMPARE(m_upstream->requestCount("/live/user/pass/video/index.m3u8"), 0);
    // With no single media address chosen, there is nothing to remember.
    QCOMPARE(m_proxy->entryCacheSize(), 0);

    // Passed whole, it is still rewritten line by line: a rendition or variant
    // that names a local file or another protocol is dropped, never handed on.
    m_upstream->route("/live/user/pass/44.m3u8",
                      FakeResponse::text("#EXTM3U\n"
                                         "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",URI=\"file:///etc/passwd\"\n"
                                         "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"sub\",URI=\"subs/en.m3u8\"\n"
                                         "#EXT-X-STREAM-INF:BANDWIDTH=1,AUDIO=\"aud\"\nav://lavfi:nullsrc\n",
                                         200, "application/vnd.apple.mpegurl"));
    const QString hostile = QString::fromUtf8(fetch(m_proxy->wrap(base + "44.m3u8")).body);
    // Looks for parts of the left-out addresses, so they would be found in whatever form they
    // slipped through.
    QVERIFY2(!hostile.contains(QLatin1String("passwd")) && !hostile.contains(QLatin1String("lavfi")), qPrintable(hostile));
    // The subtitles rendition beside them survives, so lines are dropped one by one and not the
    // whole master.
    QVERIFY2(hostile.contains(m_proxy->wrap(base + "subs/en.m3u8")), qPrintable(hostile));
}

void TestStreamProxy::entryCacheDropsStaleMediaUrl()
{
    FakeClock clock;
    int masters = 0;
    bool expired = false;
    m_upstream->setHandler([&](const FakeRequest &r) {
        if (r.path() == "/movie/u/p/9.m3u8") {
            // Each fetch of the master names a new variant, v1 and then v2, which shows whether
            // the master was asked again.
            ++masters;
            return FakeResponse::text("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nv" + QByteArray::number(masters)
                                          + ".m3u8\n",
                                      200, "application/vnd.apple.mpegurl");
        }
        if (r.path() == "/movie/u/p/v1.m3u8" && expired)
            return FakeResponse::text("expired", 404);
        // "/movie/u/p/" has 11 characters, so the segment is named after its playlist: v1.m3u8
        // lists v1.m3u8.ts.
        return FakeResponse::text("#EXTM3U\n#EXTINF:1,\n" + r.path().mid(11) + ".ts\n", 200,
                                  "application/vnd.apple.mpegurl");
    });
    const QString entry = m_proxy->wrap(m_upstream->baseUrl() + "/movie/u/p/9.m3u8");
    QVERIFY(fetch(entry).body.contains(m_proxy->wrap(m_upstream->baseUrl() + "/movie/u/p/v1.m3u8.ts").toUtf8()));

    // Within freshness the remembered media URL answers 404: it is dropped
    // and the entry is resolved again.
    expired = true;
    const Fetched again = fetch(entry);
    QCOMPARE(again.status, 200);
    QVERIFY(again.body.contains(m_proxy->wrap(m_upstream->baseUrl() + "/movie/u/p/v2.m3u8.ts").toUtf8()));
    // v1 was asked once when all was well and once for the 404; the second master then led to v2.
    QCOMPARE(m_upstream->requestCount("/movie/u/p/v1.m3u8"), 2);
    QCOMPARE(m_upstream->requestCount("/movie/u/p/9.m3u8"), 2);
    QCOMPARE(m_proxy->entryCacheSize(), 1);
    // The new lookup happens at once, without the waits used for busy servers.
    QVERIFY(clock.sleeps.isEmpty());
}

void TestStreamProxy::entryCacheKeepsAtMost64()
{
    FakeClock clock;
    auto entry = [&](int n) {
        return m_proxy->wrap(m_upstream->baseUrl() + QStringLiteral("/live/u/p/%1.m3u8").arg(n));
    };
    // Entry N leads to the media playlist mN.m3u8 beside it.
    m_upstream->setHandler([](const FakeRequest &r) {
        // "/live/u/p/" has 10 characters, so entry 2.m3u8 leads to m2.m3u8. The test for "/m"
        // keeps the media playlists from being answered as masters.
        if (r.path().startsWith("/live/u/p/") && !r.path().contains("/m"))
            return FakeResponse::text("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nm" + r.path().mid(10) + "\n", 200,
                                      "application/vnd.apple.mpegurl");
        return FakeResponse::text("#EXTM3U\n#EXTINF:1,\ns.ts\n", 200, "application/vnd.apple.mpegurl");
    });
    for (int n = 1; n <= 65; ++n) {
        QCOMPARE(fetch(entry(n)).status, 200);
        // The steps give the entries different ages. After all 65 just 6.5 s have passed, so none
        // is stale and the loss of one is due to the limit alone.
        clock.advance(100);
    }
    QCOMPARE(m_proxy->entryCacheSize(), 64);
    // The first entry made room for the 65th; the second is still remembered.
    QCOMPARE(fetch(entry(2)).status, 200);
    // Still one request, so the second entry was answered from memory; the first needs a second
    // one below.
    QCOMPARE(m_upstream->requestCount("/live/u/p/2.m3u8"), 1);
    QCOMPARE(fetch(entry(1)).status, 200);
    QCOMPARE(m_upstream->requestCount("/live/u/p/1.m3u8"), 2);

    // Once every entry is stale, storing a new one first drops them all.
    clock.advance(30'000);
    // Even the entry stored last is now 30 s old, so all 64 go and the new one is left alone.
    QCOMPARE(fetch(entry(66)).status, 200);
    QCOMPARE(m_proxy->entryCacheSize(), 1);
}

void TestStreamProxy::dropConnectionsAbortsTransferInFlight_data()
{
    QTest::addColumn<bool>("stopServer");
    QTest::newRow("dropConnections") << false;
    QTest::newRow("stop") << true;
}

void TestStreamProxy::dropConnectionsAbortsTransferInFlight()
{
    QFETCH(bool, stopServer);
    FakeResponse r = FakeResponse::text(QByteArray(1 << 20, 'm'), 200, "video/mp4");
    r.stall = true;
    // The upstream sends 1,000 of 1,048,576 bytes and then falls silent, which holds the transfer
    // open for as long as the test needs.
    r.stallAfterBytes = 1000;
    m_upstream->route("/big.mp4", r);

    // fetch() would wait for the end of the transfer; here it has to be caught in the middle.
    QNetworkAccessManager nam;
    QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(m_proxy->wrap(m_upstream->baseUrl() + "/big.mp4"))));
    QByteArray got;
    connect(reply, &QIODevice::readyRead, this, [&] { got += reply->readAll(); });
    QVERIFY(spinUntil([&] { return got.size() >= 1000; }));
    // Shows that the transfer is really under way, so that the drop below has something to end.
    QCOMPARE(m_proxy->upstreamTransferCount(), 1);
    QVERIFY(!reply->isFinished());

    if (stopServer)
        m_proxy->stop();
    else
        m_proxy->dropConnections();
    QVERIFY(spinUntil([&] { return reply->isFinished(); }, 5000));
    got += reply->readAll();
    // What had been passed on stays, and nothing is added to make the body look complete.
    QCOMPARE(got.size(), 1000);
    QVERIFY(reply->error() != QNetworkReply::NoError); // the player sees a broken transfer
    delete reply;
    QVERIFY(spinUntil([&] { return m_proxy->upstreamTransferCount() == 0; }));

    // The replacement client (or the restarted server) serves the next request.
    if (stopServer)
        QCoro::waitFor(m_proxy->start());
    // The address is wrapped only now, because a restarted proxy has a new token.
    m_upstream->route("/small.ts", FakeResponse::text("ok", 200, "video/mp2t"));
    QCOMPARE(fetch(m_proxy->wrap(m_upstream->baseUrl() + "/small.ts")).body, QByteArray("ok"));
}

void TestStreamProxy::stopsRetryingWhenThePlayerLeaves()
{
    // Real (short) waits here: the player's leaving must be noticed between attempts.
    m_upstream->route("/busy.ts", FakeResponse::text("busy", 503));
    // Path and query alone, as a hand-written request line needs them.
    const QByteArray target = QUrl(m_proxy->wrap(m_upstream->baseUrl() + "/busy.ts"))
                                  .toString(QUrl::RemoveScheme | QUrl::RemoveAuthority)
                                  .toUtf8();
    QTcpSocket player;
    player.connectToHost(QHostAddress::LocalHost, m_proxy->port());
    QVERIFY(player.waitForConnected(5000));
    player.write("GET " + target + " HTTP/1.1\r\n\r\n");
    // After the first 503 the proxy is in its first wait of 300 ms, which is when the player
    // leaves.
    QVERIFY(spinUntil([&] { return m_upstream->requests.size() == 1; }));
    player.abort();
    QVERIFY(spinUntil([&] { return m_proxy->openConnectionCount() == 0; }, 5000));
    QTest::qWait(700); // past the second wait, had the attempts gone on
    // A second request is allowed, since it may already have been on its way when the player left;
    // a third is not.
    QVERIFY2(m_upstream->requests.size() <= 2, qPrintable(QString::number(m_upstream->requests.size())));
}

void TestStreamProxy::destroyingTheProxyEndsEverything()
{
    // A transfer streaming, a playlist being read and an attempt waiting to
    // retry: deleting the proxy ends all three without touching freed memory.
    FakeResponse stalled = FakeResponse::text(QByteArray(1 << 20, 'v'), 200, "video/mp4");
    stalled.stall = true;
    stalled.stallAfterBytes = 500;
    m_upstream->route("/v.mp4", stalled);
    FakeResponse slowList = FakeResponse::text("#EXTM3U\n#EXTINF:1,\na.ts\n", 200, "application/vnd.apple.mpegurl");
    slowList.stall = true;
    // Five bytes are not even the first line, so the proxy is still collecting the playlist when
    // it is deleted.
    slowList.stallAfterBytes = 5;
    m_upstream->route("/l.m3u8", slowList);
    m_upstream->route("/busy.ts", FakeResponse::text("busy", 503));

    QNetworkAccessManager nam;
    QList<QNetworkReply *> replies;
    for (const char *path : {"/v.mp4", "/l.m3u8", "/busy.ts"})
        replies.append(nam.get(QNetworkRequest(QUrl(m_proxy->wrap(m_upstream->baseUrl() + path)))));
    // Makes sure that all three requests are under way and that the video has passed bytes on,
    // before the proxy goes.
    QVERIFY(spinUntil([&] { return m_upstream->requests.size() >= 3 && replies.first()->bytesAvailable() >= 500; }));

    // cleanup() later resets the same pointer again, which does nothing when it is already empty.
    m_proxy.reset();
    QVERIFY(spinUntil([&] {
        return std::all_of(replies.begin(), replies.end(), [](QNetworkReply *r) { return r->isFinished(); });
    }, 5000));
    for (QNetworkReply *r : replies) {
        QVERIFY(r->error() != QNetworkReply::NoError);
        delete r;
    }
    QTest::qWait(800); // past the retry wait: nothing may wake up into the deleted proxy
    // The first wait would have ended after 300 ms, so a second request would have shown up by
    // now.
    QCOMPARE(m_upstream->requestCount("/busy.ts"), 1);
}

void TestStreamProxy::stalledUpstreamEndsTransfer()
{
    StreamProxy::Limits limits;
    limits.stallTimeoutMs = 300;
    makeProxy(limits);
    FakeResponse r = FakeResponse::text(QByteArray(50000, 's'), 200, "video/mp2t");
    r.stall = true;
    r.stallAfterBytes = 2000;
    m_upstream->route("/stuck.ts", r);
    const Fetched f = fetch(m_proxy->wrap(m_upstream->baseUrl() + "/stuck.ts"));
    QVERIFY(f.finished);
    // The head was sent before the stall, so the status can no longer change. The player learns of
    // the failure from the connection ending 48,000 bytes early.
    QCOMPARE(f.status, 200);
    QCOMPARE(f.body.size(), 2000);
    QVERIFY(f.error != QNetworkReply::NoError);
    QVERIFY(spinUntil([&] { return m_proxy->upstreamTransferCount() == 0; }));
}

void TestStreamProxy::stalledPlaylistAnswers502()
{
    StreamProxy::Limits limits;
    limits.stallTimeoutMs = 300;
    makeProxy(limits);
    FakeResponse r = FakeResponse::text("#EXTM3U\n#EXTINF:1,\na.ts\n#EXTINF:1,\nb.ts\n", 200, "application/vnd.apple.mpegurl");
    r.stall = true;
    r.stallAfterBytes = 10;
    m_upstream->route("/slow.m3u8", r);
    const Fetched f = fetch(m_proxy->wrap(m_upstream->baseUrl() + "/slow.m3u8"));
    // Unlike a media transfer, a playlist is read whole before anything is sent, so there is still
    // time to answer with an error status.
    QCOMPARE(f.status, 502);
    QCOMPARE(f.body, QByteArray());
}

void TestStreamProxy::refusesBadRequestHeads_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("statusLine");
    // The blank line ends the head, so this is judged as a complete request without a usable
    // request line.
    QTest::newRow("garbage") << QByteArray("\x16\x03\x01\x02\x05\x01\x04\x01\xfc\x03\x03\r\n\r\n") << QByteArray("HTTP/1.1 400 ");
    // The first line alone is too long, which has a status of its own, 414; too many header bytes
    // give 431 instead.
    QTest::newRow("oversized line") << "GET /p?u=" + QByteArray(20000, 'A') + " HTTP/1.1\r\n\r\n" << QByteArray("HTTP/1.1 414 ");
    // TARGET stands for a proxy request with the right token: these heads
    // go wrong only after their request line.
    QTest::newRow("oversized headers") << "GET TARGET HTTP/1.1\r\nCookie: " + QByteArray(40000, 'c') + "\r\n\r\n"
                                       << QByteArray("HTTP/1.1 431 ");
    // Two ranges contradict each other, and the proxy does not pick one of them.
    QTest::newRow("two ranges") << QByteArray("GET TARGET HTTP/1.1\r\nRange: bytes=0-\r\nRange: bytes=5-\r\n\r\n")
                                << QByteArray("HTTP/1.1 400 ");
    QTest::newRow("http 2") << QByteArray("GET TARGET HTTP/2.0\r\n\r\n") << QByteArray("HTTP/1.1 505 ");
}

void TestStreamProxy::refusesBadRequestHeads()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, statusLine);
    // Filled in here and not in the table, because the token exists only once this row's proxy has
    // started.
    request.replace("TARGET", QUrl(m_proxy->wrap(m_upstream->baseUrl() + "/x.ts"))
                                  .toString(QUrl::RemoveScheme | QUrl::RemoveAuthority)
                                  .toUtf8());
    bool closed = false;
    const QByteArray answer = rawExchange(m_proxy->port(), request, 10000, &closed);
    QVERIFY2(answer.startsWith(statusLine), answer.left(80).constData());
    // After a refusal the connection is closed, so leftover bytes are not read as another request.
    QVERIFY(closed);
    QCOMPARE(m_upstream->requests.size(), 0);
}

void TestStreamProxy::dropsSlowRequestHeadsWithoutBlockingOthers()
{
    StreamProxy::Limits limits;
    limits.requestHeadTimeoutMs = 400;
    makeProxy(limits);
    m_upstream->route("/ok.ts", FakeResponse::text("fine", 200, "video/mp2t"));

    // A few clients that start a head and never finish it.
    QList<QTcpSocket *> slow;
    for (int i = 0; i < 5; ++i) {
        // Owned by the test object, so a check that fails early does not leak them.
        auto *s = new QTcpSocket(this);
        s->connectToHost(QHostAddress::LocalHost, m_proxy->port());
        QVERIFY(s->waitForConnected(5000));
        // The right beginning of a proxy request: nothing in it can be refused yet, so time is the
        // one thing left to end it.
        s->write("GET /p?u=");
        slow.append(s);
    }
    QTest::qWait(100);
    for (QTcpSocket *s : slow)
        s->write("aaaa"); // trickle a little more
    // Meanwhile a normal request is served.
    QCOMPARE(fetch(m_proxy->wrap(m_upstream->baseUrl() + "/ok.ts")).body, QByteArray("fine"));
    // The slow ones are dropped after the limit.
    QVERIFY(spinUntil([&] {
        for (QTcpSocket *s : slow) {
            if (s->state() != QAbstractSocket::UnconnectedState)
                return false;
        }
        return true;
    }, 10000));
    for (QTcpSocket *s : slow) {
        // The answer was buffered before the connection closed and can still be read. 408 tells
        // the client that it was too slow.
        QVERIFY(s->readAll().startsWith("HTTP/1.1 408 "));
        delete s;
    }
    QVERIFY(spinUntil([&] { return m_proxy->openConnectionCount() == 0; }));
}

void TestStreamProxy::dropsWhatIsNotAProxyRequestAtOnce_data()
{
    // What a connection sends first, never followed by the end of a head.
    // TOKEN stands for the right token.
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("statusLine");
    QTest::newRow("another path") << QByteArray("GET /other HTTP/1.1\r\nHost: 127.0.0.1\r\n") << QByteArray("HTTP/1.1 404 ");
    QTest::newRow("the proxy path without a query") << QByteArray("GET /p HTTP/1.1\r\n") << QByteArray("HTTP/1.1 404 ");
    // Path and parameters are in order and the token has the right length; it is refused without
    // waiting for the headers.
    QTest::newRow("a wrong token") << QByteArray("GET /p?u=aHR0cDovL2gv&t=00000000000000000000000000000000 HTTP/1.1\r\n")
                                   << QByteArray("HTTP/1.1 404 ");
    QTest::newRow("no u") << QByteArray("GET /p?t=TOKEN HTTP/1.1\r\n") << QByteArray("HTTP/1.1 404 ");
    // The method alone decides, before the line has ended.
    QTest::newRow("another method, line unfinished") << QByteArray("POST /p?u=") << QByteArray("HTTP/1.1 404 ");
    QTest::newRow("garbage, no line end") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03")
                                          << QByteArray("HTTP/1.1 400 ");
    // 17 KiB without a line end: waiting for one would let a client fill memory, so the size is
    // tested on the unfinished line.
    QTest::newRow("no request line within its size") << "GET /p?u=" + QByteArray(17 * 1024, 'A')
                                                     << QByteArray("HTTP/1.1 414 ");
}

void TestStreamProxy::dropsWhatIsNotAProxyRequestAtOnce()
{
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, statusLine);
    // Long enough that only a refusal at the first line can close the connection.
    StreamProxy::Limits limits;
    limits.requestHeadTimeoutMs = 120'000;
    makeProxy(limits);
    start.replace("TOKEN", m_proxy->tokenForTest().toLatin1());

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_proxy->port());
    QVERIFY(socket.waitForConnected(5000));
    // The connection is taken but has shown no valid request yet, and it counts as unproven until
    // then. Waiting for this makes the bytes below reach a connection already in the proxy's
    // hands.
    QVERIFY(spinUntil([&] { return m_proxy->unprovenConnectionCount() == 1; }));
    socket.write(start);
    QByteArray received;
    // The wait is at most 20 s and the head may take 120 s, so a timeout cannot be what closes the
    // connection.
    QVERIFY(spinUntil([&] {
        received += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }, 20000));
    received += socket.readAll();
    QVERIFY2(received.startsWith(statusLine), received.left(80).constData());
    QVERIFY(spinUntil([&] { return m_proxy->openConnectionCount() == 0; }));
    QCOMPARE(m_upstream->requests.size(), 0);
}

void TestStreamProxy::idleConnectionsDoNotStarveRealRequests()
{
    // Another local user opens many connections and sends nothing. With few
    // file descriptors to spare, the proxy must not spend them on those.
    m_upstream->route("/ok.ts", FakeResponse::text("fine", 200, "video/mp2t"));
    const QString url = m_proxy->wrap(m_upstream->baseUrl() + "/ok.ts");
    constexpr int kIdle = 200;
    // Both ends of each connection live in this process. The 200 client ends are accounted for,
    // which leaves 120 descriptors for the proxy's ends and all else: too few if it kept all 200.
    const FileLimit limit{rlim_t(openFileCount() + kIdle + 120)};

    // Declared after the limit, so the sockets are closed before the limit goes back up.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < kIdle; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, m_proxy->port());
        idle.push_back(std::move(socket));
    }
    QTest::qWait(300); // let the proxy take them

    // Still held open by the other user, yet a real request is answered.
    const Fetched f = fetch(url);
    // The fetch needs descriptors of its own on both sides, so it succeeds only if the proxy gave
    // some back.
    QCOMPARE(f.status, 200);
    QCOMPARE(f.body, QByteArray("fine"));
    // At most 64 connections without a valid request are kept.
    QVERIFY2(m_proxy->unprovenConnectionCount() <= 64, qPrintable(QString::number(m_proxy->unprovenConnectionCount())));
    // Later idle connections pushed out the earliest ones, and the proxy let go of them.
    QCOMPARE(idle.front()->state(), QAbstractSocket::UnconnectedState);
    QVERIFY(spinUntil([&] { return m_proxy->openConnectionCount() <= 64; }, 5000));
}

void TestStreamProxy::keepsAcceptingAfterRunningOutOfDescriptors()
{
    m_upstream->route("/ok.ts", FakeResponse::text("fine", 200, "video/mp2t"));
    const QString url = m_proxy->wrap(m_upstream->baseUrl() + "/ok.ts");
    // Connections the system has completed but the proxy has not yet taken.
    QList<QTcpSocket *> waiting;
    for (int i = 0; i < 3; ++i) {
        auto *socket = new QTcpSocket(this);
        socket->connectToHost(QHostAddress::LocalHost, m_proxy->port());
        // The system completes the connection by itself. This wait does not turn the event loop,
        // so the proxy has had no chance to accept yet.
        QVERIFY(socket->waitForConnected(5000));
        waiting.append(socket);
    }
    {
        // No descriptor to spare while the proxy tries to take them (the
        // count includes the one that listed them). Kept short: the
        // sanitizers need descriptors for some of their own checks.
        const FileLimit none{rlim_t(openFileCount() - 1)};
        // Turns the event loop, so the proxy tries to accept and fails while the limit is low.
        QTest::qWait(200);
    }
    // Descriptors free again: the proxy accepts and answers.
    const Fetched f = fetch(url);
    QCOMPARE(f.status, 200);
    QCOMPARE(f.body, QByteArray("fine"));
    qDeleteAll(waiting);
}

QString TestStreamProxy::makeEncryptedHls(QTemporaryDir &dir)
{
    const QString root = dir.path();
    QFile key(root + "/enc.key");
    if (!key.open(QIODevice::WriteOnly))
        return QString();
    key.write(QByteArray::fromHex("00112233445566778899aabbccddeeff"));
    key.close();
    QDir().mkpath(root + "/keys");
    // The key is needed twice: ffmpeg reads it from the root to encrypt, and players fetch the
    // copy at the place the playlist names.
    QFile::copy(root + "/enc.key", root + "/keys/enc.key");
    // ffmpeg expects three lines in this file: the key address to write into the playlist, the
    // path to read the key from and the initialisation vector.
    QFile info(root + "/keyinfo");
    if (!info.open(QIODevice::WriteOnly))
        return QString();
    // The playlist names the key relatively, so the proxy must resolve it.
    info.write("keys/enc.key\n" + root.toUtf8() + "/enc.key\n0102030405060708090a0b0c0d0e0f10\n");
    // Closing writes the buffered text out before ffmpeg opens the file.
    info.close();
    QProcess ffmpeg;
    // At 25 frames a second, "-g 25" puts a key frame at each full second, where a segment can be
    // cut. With "-hls_time 1" the 4 s therefore make four segments.
    ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y",
                            "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25",
                            "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100",
                            "-t", "4", "-c:v", "libx264", "-preset", "ultrafast", "-g", "25",
                            "-c:a", "aac", "-f", "hls", "-hls_time", "1", "-hls_playlist_type", "vod",
                            "-hls_key_info_file", root + "/keyinfo",
                            "-hls_segment_filename", root + "/seg%03d.ts", root + "/index.m3u8"});
    // Blocking is fine here, because ffmpeg works on local files and needs nothing from this
    // process.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        qWarning() << ffmpeg.readAllStandardError();
        return QString();
    }
    return root + "/index.m3u8";
}

void TestStreamProxy::serveDirectory(const QString &root)
{
    // The root is captured by value, since the handler goes on being called after this function
    // has returned.
    m_upstream->setHandler([root](const FakeRequest &r) {
        const QString name = QString::fromUtf8(r.path());
        // Names with ".." are turned away, so requests stay inside the test's directory.
        if (name.contains("..") || !name.startsWith("/hls/"))
            return FakeResponse::text("nope", 404);
        // Dropping the four characters of "/hls" leaves "/index.m3u8", which is joined to the
        // root.
        QFile f(root + name.mid(4));
        if (!f.open(QIODevice::ReadOnly))
            return FakeResponse::text("missing", 404);
        const QByteArray type = name.endsWith(".m3u8") ? "application/vnd.apple.mpegurl"
                                : name.endsWith(".ts") ? "video/mp2t"
                                                       : "application/octet-stream";
        return FakeResponse::text(f.readAll(), 200, type);
    });
}

void TestStreamProxy::ffmpegCopiesEncryptedHlsThroughProxy()
{
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty() || QStandardPaths::findExecutable("ffprobe").isEmpty())
        QSKIP("ffmpeg is not installed");
    QTemporaryDir dir;
    const QString playlist = makeEncryptedHls(dir);
    QVERIFY(!playlist.isEmpty());
    const QByteArray source = readFile(playlist);
    // Checks the source itself: were the stream not encrypted or the key address absolute, the
    // test would pass without trying what it is for.
    QVERIFY(source.contains("#EXT-X-KEY:METHOD=AES-128,URI=\"keys/enc.key\""));
    // Segments are numbered with three digits from seg000, so each is found once by "seg0".
    const int segments = int(source.count("seg0"));
    QVERIFY(segments >= 4);
    serveDirectory(dir.path());

    const QString out = dir.path() + "/copy.ts";
    QProcess ffmpeg;
    // Proxied addresses end in a token and not in .ts or .m3u8, so ffmpeg's check of file
    // extensions has to be turned off.
    ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-extension_picky", "0",
                            "-i", m_proxy->wrap(m_upstream->baseUrl() + "/hls/index.m3u8"),
                            "-c", "copy", out});
    // waitForFinished() would block the event loop that the servers in this thread need, and
    // ffmpeg would wait for answers that do not come.
    QVERIFY(spinUntil([&] { return ffmpeg.state() == QProcess::NotRunning; }, 60000));
    QVERIFY2(ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0,
             ffmpeg.readAllStandardError().constData());

    // Every request reached the upstream through the proxy's rewritten URLs.
    QCOMPARE(m_upstream->requestCount("/hls/index.m3u8"), 1);
    QCOMPARE(m_upstream->requestCount("/hls/keys/enc.key"), 1);
    // The number is padded to three digits, so 0 gives seg000.ts. One request each also shows that
    // nothing was fetched twice.
    for (int i = 0; i < segments; ++i)
        QCOMPARE(m_upstream->requestCount(QStringLiteral("/hls/seg%1.ts").arg(i, 3, 10, QChar('0')).toUtf8()), 1);
    for (const FakeRequest &r : std::as_const(m_upstream->requests))
        QCOMPARE(r.header("User-Agent"), QByteArray("VLC/3.0.20 LibVLC/3.0.20"));

    // The copy holds the whole (decrypted) stream.
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-show_entries", "stream=codec_type",
                            "-of", "default=nw=1", out});
    // Blocking is possible again, as ffprobe reads the finished file and not the proxy.
    QVERIFY(probe.waitForFinished(30000));
    const QString info = QString::fromUtf8(probe.readAllStandardOutput());
    QVERIFY2(info.contains("codec_type=video") && info.contains("codec_type=audio"), qPrintable(info));
    const double duration = QRegularExpression("duration=([0-9.]+)").match(info).captured(1).toDouble();
    // The source lasts 4 s, and half a second either way allows for how audio and video frames are
    // cut.
    QVERIFY2(duration > 3.5 && duration < 4.5, qPrintable(info));
}

void TestStreamProxy::mpvPlaysEncryptedHlsThroughProxy()
{
    if (QStandardPaths::findExecutable("mpv").isEmpty() || QStandardPaths::findExecutable("ffmpeg").isEmpty())
        QSKIP("mpv or ffmpeg is not installed");
    QTemporaryDir dir;
    const QString playlist = makeEncryptedHls(dir);
    QVERIFY(!playlist.isEmpty());
    serveDirectory(dir.path());

    QProcess mpv;
    // Nothing is shown or played aloud, and "--untimed" does not keep to the clock. The playing
    // message prints the duration, which the log is searched for afterwards.
    mpv.start("mpv", {"--no-config", "--vo=null", "--ao=null", "--untimed", "--really-quiet=no", "--msg-level=all=info",
                      "--demuxer-lavf-o=extension_picky=0", "--term-playing-msg=PLAYING ${duration}",
                      m_proxy->wrap(m_upstream->baseUrl() + "/hls/index.m3u8")});
    // mpv fetches through the proxy while it runs, so the event loop has to keep turning here.
    QVERIFY(spinUntil([&] { return mpv.state() == QProcess::NotRunning; }, 60000));
    const QString log = QString::fromUtf8(mpv.readAllStandardOutput() + mpv.readAllStandardError());
    QVERIFY2(mpv.exitCode() == 0, qPrintable(log));
    // The length may come out slightly under 4 s, and whole seconds would then show 3.
    QVERIFY2(log.contains("PLAYING 00:00:04") || log.contains("PLAYING 00:00:03"), qPrintable(log));
    QVERIFY2(log.contains("End of file"), qPrintable(log));
    QCOMPARE(m_upstream->requestCount("/hls/keys/enc.key"), 1);
}

void TestStreamProxy::cliServesUntilInterrupted()
{
    if (!QFile::exists(PELICORE_CLI_PATH))
        QSKIP("pelicore-cli is not built");
    m_upstream->route("/c.ts", FakeResponse::text("through the cli", 200, "video/mp2t"));
    QTemporaryDir data;
    QProcess cli;
    // The address has a query with "&", so its way through the command line and the wrapping is
    // tested too.
    cli.start(PELICORE_CLI_PATH, {"--data-dir", data.path(), "proxy", m_upstream->baseUrl() + "/c.ts?a=1&b=2"});
    // Peeking counts the lines without taking them out, so both readLine() calls below find a full
    // line: first a JSON object with the port, then the wrapped URL.
    QVERIFY(spinUntil([&] { return cli.canReadLine() && QByteArray(cli.peek(4096)).count('\n') >= 2; }, 30000));
    const QJsonObject first = QJsonDocument::fromJson(cli.readLine()).object();
    const QString wrapped = QString::fromUtf8(cli.readLine()).trimmed();
    const int port = first.value("port").toInt();
    QVERIFY(port > 0);
    QVERIFY(wrapped.startsWith(QStringLiteral("http://127.0.0.1:%1/p?u=").arg(port)));
    QCOMPARE(decodeU(wrapped), m_upstream->baseUrl() + "/c.ts?a=1&b=2");
    // The command runs as a process of its own, but the upstream it asks is the fake server in
    // this one.
    QCOMPARE(fetch(wrapped).body, QByteArray("through the cli"));
    // Serving a request must not end the command; it runs until it is told to stop.
    QCOMPARE(cli.state(), QProcess::Running);
    cli.terminate();
    QVERIFY(spinUntil([&] { return cli.state() == QProcess::NotRunning; }, 10000));

    // A scheme other than http(s) is refused before anything starts.
    QProcess bad;
    bad.start(PELICORE_CLI_PATH, {"--data-dir", data.path(), "proxy", "file:///etc/passwd"});
    QVERIFY(spinUntil([&] { return bad.state() == QProcess::NotRunning; }, 30000));
    // Exit code 1 and not a crash or a hanging server: the command ends by itself.
    QCOMPARE(bad.exitCode(), 1);
}

QTEST_GUILESS_MAIN(TestStreamProxy)
#include "test_stream_proxy.moc"
