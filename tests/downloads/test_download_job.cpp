/*
 * Runs whole downloads through DownloadJob against HTTP servers on the local machine and checks
 * the phase, the status sentence, the log, the byte counts and the files left in the output
 * folder. A typical test scripts a FakeHttpServer, builds a job whose link points at it, waits for
 * start() to finish and then compares. Media made once with ffmpeg feeds savesRealMedia; the other
 * tests use made-up bodies, so they also run where ffmpeg is absent. PELICORE_DOWNLOAD_DIR is
 * pointed at an empty folder before each test row and cleared afterwards, so the files of one row
 * cannot change the names another row gets. Tests about retries read the waits recorded by a
 * FakeClock, and EndlessServer serves those about size limits.
 */
#include "support/aes_reference.h"
#include "providers/backend_exception.h"
#include "downloads/download_job.h"
#include "downloads/download_library.h"
#include "support/fake_clock.h"
#include "support/fake_http_server.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <openssl/evp.h>

#include <limits>
#include <memory>

namespace {

// The same sentence is expected whether the first address or a later part answers 404, so several
// tests share it. It is kept as bytes and turned into a QString with fromUtf8 where it is
// compared.
const QByteArray kNotFound = "The video server has no such file (HTTP 404). The title may have been removed.";

// Runs a tool to its end and reports success as a bool, so that callers can wrap it in QVERIFY.
// Standard output is handed over only on success and only if `out` is given; on failure `*out`
// stays as it was.
bool run(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(program, args);
    // A program that cannot start or needs more than two minutes makes waitForFinished return
    // false. The exit status is tested before the exit code because the code means nothing after a
    // crash.
    if (!p.waitForFinished(120'000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << program << "failed:" << p.readAllStandardError();
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// Returns an empty array for a file that cannot be opened, just as for an empty one, so a
// comparison of two results needs some other proof that the files exist.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns from the function it stands in, so this helper has to be void. A file that
// cannot be opened is recorded as a test failure, but the caller continues after the call.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Standard decryption with PKCS#7 checked by OpenSSL, independent of the code under test.
QByteArray referenceDecrypt(const QByteArray &data, const QByteArray &key, const QByteArray &iv)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                       reinterpret_cast<const unsigned char *>(iv.constData()));
    // EVP_DecryptUpdate may write up to one block more than it is given, hence the 16 spare bytes.
    // The real length is known only after the final call and is cut to n + tail below.
    QByteArray out(data.size() + 16, '\0');
    int n = 0, tail = 0;
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &n,
                      reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
    // The last block is held back until here, where its padding is checked and removed; it lands
    // right behind the n bytes already written. Bad padding yields a short text instead of data,
    // which then fails the comparison in the caller.
    const int ok = EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    if (ok != 1)
        return QByteArray("bad padding");
    out.resize(n + tail);
    return out;
}

// Gives the folder server a media type to announce, chosen by file suffix. The key file matches no
// suffix and goes out as application/octet-stream.
QByteArray contentTypeFor(const QString &path)
{
    if (path.endsWith(QLatin1String(".m3u8")))
        return "application/vnd.apple.mpegurl";
    if (path.endsWith(QLatin1String(".ts")))
        return "video/mp2t";
    if (path.endsWith(QLatin1String(".mp4")) || path.endsWith(QLatin1String(".m4s")))
        return "video/mp4";
    return "application/octet-stream";
}

// Builds the job most tests use: its title is fixed, so a saved file is called "My Title" plus an
// extension, and its link provider hands out the same address on every start().
std::unique_ptr<DownloadJob> makeJob(const QString &url, const QMap<QString, QString> &headers = {})
{
    // The address is captured by value because the provider is called only after makeJob has
    // returned, when the caller's string may be gone.
    auto job = std::make_unique<DownloadJob>(QStringLiteral("My Title"), headers,
                                             [url]() -> QCoro::Task<StreamSource> { co_return StreamSource{url, {}}; });
    return job;
}

// Segment lines of a media playlist, in order.
QStringList segmentNames(const QByteArray &playlist)
{
    QStringList names;
    for (const QByteArray &line : playlist.split('\n')) {
        // Trimming also removes the \r of a CRLF line end, which would otherwise become part of
        // the file name.
        const QByteArray t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith('#'))
            names << QString::fromUtf8(t);
    }
    return names;
}

// Answers every request with a 200 whose body never ends (no length, or a
// length it never keeps to). It stops only after `safetyLimit` bytes on one
// connection, so that a job without limits ends some day instead of hanging
// the test.
class EndlessServer : public QObject
{
public:
    // The limit must stay above what a test allows to be sent, or a job without a cap would look
    // as if it had stopped by itself. The default of 320 MiB per connection lies above the 224 MiB
    // that the single endless segment is allowed.
    explicit EndlessServer(QByteArray announcedLength = {}, qint64 safetyLimit = qint64(320) * 1024 * 1024)
        : m_announcedLength(std::move(announcedLength)), m_safetyLimit(safetyLimit)
    {
        // No port is given, so the system picks a free one; url() reads it back from the server.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() { onRequest(socket); });
                // This signal keeps the body going: whenever queued bytes have left, feed() adds
                // more. If the client stops reading, the buffers fill up, the signal stops coming
                // and `sent` stops growing, which is how a test sees that the job let go.
                connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket]() { feed(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    // Counts body bytes queued on all connections together, not bytes the client read. What still
    // sits in socket buffers is included, so tests allow some slack above the cap they check.
    qint64 sent = 0;
    int requests = 0;
    // May be replaced before the first request, for example to answer with a redirect. The text
    // must end with a line break because onRequest() appends further header lines directly.
    QByteArray statusAndHeaders = "HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\n";

private:
    void onRequest(QTcpSocket *socket)
    {
        // The "answering" property marks a connection that already has its answer, so later input
        // on it cannot start a second one or raise the request count.
        if (socket->property("answering").toBool() || !socket->readAll().contains("\r\n\r\n"))
            return;
        socket->setProperty("answering", true);
        ++requests;
        QByteArray head = statusAndHeaders + "Connection: close\r\n";
        if (!m_announcedLength.isEmpty())
            head += "Content-Length: " + m_announcedLength + "\r\n";
        socket->write(head + "\r\n");
        feed(socket);
    }
    void feed(QTcpSocket *socket)
    {
        static const QByteArray chunk(256 * 1024, 'e');
        // At most one more 256 KiB chunk is queued while up to 256 KiB are still waiting, which
        // keeps the server's own memory small however much it sends in total.
        if (!socket->property("answering").toBool() || socket->bytesToWrite() > qint64(chunk.size()))
            return;
        // The amount is stored on the socket, so the limit applies to each connection by itself,
        // while `sent` adds all of them up.
        const qint64 sentHere = socket->property("sent").toLongLong();
        if (sentHere >= m_safetyLimit) {
            socket->disconnectFromHost();
            return;
        }
        socket->write(chunk);
        socket->setProperty("sent", sentHere + chunk.size());
        sent += chunk.size();
    }

    QTcpServer m_server;
    QByteArray m_announcedLength;
    qint64 m_safetyLimit;
};

const QString kTooLarge = QStringLiteral("Stopped: A part of the video is unreasonably large.");
const QString kBadKey = QStringLiteral("Stopped: The encryption key the server sent is not 16 bytes.");
const QString kPlaylistNotWeb =
    QStringLiteral("Stopped: The playlist names an address that is not a web address, so it was not opened.");

} // namespace

// Qt Test calls the private slots itself: initTestCase() once, then init() and cleanup() around
// each test and each row of its table. A slot ending in _data fills the table for the slot of the
// same name, and the two must agree on column names and types because QFETCH looks them up by
// name.
class TestDownloadJob : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void savesRealMedia_data();
    void savesRealMedia();
    void defaultAndGivenHeaders();
    void redirects_data();
    void redirects();
    void firstAnswerStatus_data();
    void firstAnswerStatus();
    void earlyCloseLeavesNothing();
    void textAnswers_data();
    void textAnswers();
    void refusedPlaylists_data();
    void refusedPlaylists();
    void segment404StopsAtOnce();
    void segment500RetriedThreeTimes();
    void failureIsKeptApartFromItsSentence();
    void segmentRetrySucceeds();
    void stalledSegmentGivesUp();
    void cancelDuringSegmentFetch();
    void cancelInTerminalPhaseChangesNothing();
    void tryAgainKeepsLogAndKeyCache();
    void badKeyIsNotRemembered();
    void linkProviderErrorAndFreshLink();
    void unknownSizeHasNoProgress();
    void logKeepsTwelveLines();
    void destroyedWhileRunning();
    void nonWebAddressRefused_data();
    void nonWebAddressRefused();
    void endlessPartsAreCut_data();
    void endlessPartsAreCut();
    void extremeDurations_data();
    void extremeDurations();
    void longCjkTitleIsSaved();
    void endlessRedirectBodyIsDropped();

private:
    void serveFolder(FakeHttpServer &server);
    QString outDir() const { return m_out->path(); }
    QStringList outFiles() const { return QDir(outDir()).entryList(QDir::Files); }

    QTemporaryDir m_media;
    // Held by pointer so that each row can get a new folder; destroying the old object deletes
    // that folder with its contents.
    std::unique_ptr<QTemporaryDir> m_out;
    // Stays false if either tool is missing. Then m_media holds no files and m_key and m_iv are
    // empty, so a test that reads them has to skip first.
    bool m_haveFfmpeg = false;
    double m_sourceDuration = 0;
    QByteArray m_key;
    QByteArray m_iv;
};

void TestDownloadJob::initTestCase()
{
    QVERIFY(m_media.isValid());
    // Both tools are needed: ffmpeg makes the media, ffprobe measures the source here and the
    // saved files later.
    m_haveFfmpeg = !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()
                   && !QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty();
    if (!m_haveFfmpeg)
        return;
    const QString dir = m_media.path();
    const QString src = dir + QStringLiteral("/src.mp4");
    // A six-second test picture with a tone. At 25 frames per second, -g 25 puts a key frame at
    // every second, so the stream can later be cut every two seconds without encoding it again,
    // giving 6 / 2 = 3 parts.
    QVERIFY(run(QStringLiteral("ffmpeg"),
                {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=duration=6:size=160x120:rate=25", "-f", "lavfi",
                 "-i", "sine=frequency=440:duration=6", "-c:v", "libx264", "-preset", "ultrafast", "-g", "25",
                 "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", "-movflags", "+faststart", src}));
    QByteArray probe;
    QVERIFY(run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format=duration", "-of",
                                            "default=nw=1:nk=1", src}, &probe));
    m_sourceDuration = probe.trimmed().toDouble();
    // Guards the later comparison: text that is not a number converts to 0 and would otherwise
    // become the reference duration.
    QVERIFY(m_sourceDuration > 5);

    m_key = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    m_iv = QByteArray::fromHex("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf");
    writeFile(dir + "/key.bin", m_key);

    // Cuts the source into an HLS folder without re-encoding it. The extra arguments select
    // encryption or the fragmented MP4 form, and the list element "fmp4" also decides the segment
    // suffix.
    auto hls = [&](const QString &name, const QStringList &extra) {
        QDir().mkpath(dir + '/' + name);
        QStringList args{"-v", "error", "-y", "-i", src, "-c", "copy", "-f", "hls", "-hls_time", "2",
                         "-hls_playlist_type", "vod"};
        args << extra << "-hls_segment_filename"
             << dir + '/' + name + (extra.contains("fmp4") ? "/seg%d.m4s" : "/seg%d.ts")
             << dir + '/' + name + "/index.m3u8";
        return run(QStringLiteral("ffmpeg"), args);
    };
    // With an explicit IV in the key line.
    writeFile(dir + "/keyinfo_iv", "/key.bin\n" + dir.toUtf8() + "/key.bin\n" + m_iv.toHex() + "\n");
    // A key info file has the key address to write into the playlist, then the path ffmpeg reads
    // the key from, then optionally the IV. The address here is absolute on the server, while the
    // next folder uses ../key.bin; both lead to /key.bin.
    QVERIFY(hls("aes_iv", {"-hls_key_info_file", dir + "/keyinfo_iv"}));
    // Without an IV: the media sequence number is the IV. ffmpeg writes that IV
    // out anyway, so the attribute is removed to make the player derive it.
    writeFile(dir + "/keyinfo", "../key.bin\n" + dir.toUtf8() + "/key.bin\n");
    // Starting at 1000 makes the derived IV use two bytes (1000 = 0x03E8), so an implementation
    // that fills in only the lowest byte would fail.
    QVERIFY(hls("aes_noiv", {"-hls_key_info_file", dir + "/keyinfo", "-start_number", "1000"}));
    QByteArray noIv = readFile(dir + "/aes_noiv/index.m3u8");
    QString text = QString::fromUtf8(noIv);
    // The two checks that follow prove that the attribute is really gone and that the start number
    // arrived. Without them a change in ffmpeg's output could turn this case into a copy of the
    // explicit one.
    text.remove(QRegularExpression(QStringLiteral(",IV=0x[0-9a-fA-F]+")));
    QVERIFY(!text.contains(QLatin1String("IV=")));
    QVERIFY(text.contains(QLatin1String("#EXT-X-MEDIA-SEQUENCE:1000")));
    writeFile(dir + "/aes_noiv/index.m3u8", text.toUtf8());
    QVERIFY(hls("fmp4", {"-hls_segment_type", "fmp4", "-hls_fmp4_init_filename", "init.mp4"}));
    QVERIFY(readFile(dir + "/fmp4/index.m3u8").contains("#EXT-X-MAP:URI=\"init.mp4\""));
    // The better variant stands second, so taking the first entry of the list would be noticed.
    writeFile(dir + "/master.m3u8",
              "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=320x240\nfmp4/index.m3u8\n"
              "#EXT-X-STREAM-INF:BANDWIDTH=5000000,RESOLUTION=1280x720\naes_iv/index.m3u8\n");
}

void TestDownloadJob::init()
{
    // A new folder for every row matters for the names too: if "My Title.mp4" were still there,
    // the next save would be called "My Title (2).mp4".
    m_out = std::make_unique<QTemporaryDir>();
    QVERIFY(m_out->isValid());
    qputenv("PELICORE_DOWNLOAD_DIR", m_out->path().toUtf8());
}

void TestDownloadJob::cleanup()
{
    qunsetenv("PELICORE_DOWNLOAD_DIR");
    m_out.reset();
}

void TestDownloadJob::serveFolder(FakeHttpServer &server)
{
    const QString root = m_media.path();
    // The handler runs after this function has returned, so it owns a copy of the folder path.
    server.setHandler([root](const FakeRequest &request) {
        const QString path = root + QString::fromUtf8(request.path());
        // Paths with ".." are answered with 404 so that requests stay inside the media folder;
        // isFile() also turns folders away.
        if (request.path().contains("..") || !QFileInfo(path).isFile())
            return FakeResponse::text("no", 404);
        FakeResponse r;
        r.headers = {{"Content-Type", contentTypeFor(path)}};
        r.body = readFile(path);
        return r;
    });
}

void TestDownloadJob::savesRealMedia_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("sourceKind");
    QTest::addColumn<QString>("segmentsOf"); // folder whose TS segments must be decrypted and joined
    QTest::addColumn<bool>("explicitIv");

    QTest::newRow("progressive mp4") << "/src.mp4" << "mp4" << "Direct file" << "" << false;
    QTest::newRow("aes-128 with iv") << "/aes_iv/index.m3u8" << "ts" << "HLS playlist" << "aes_iv" << true;
    QTest::newRow("aes-128 without iv") << "/aes_noiv/index.m3u8" << "ts" << "HLS playlist" << "aes_noiv" << false;
    QTest::newRow("fragmented mp4") << "/fmp4/index.m3u8" << "mp4" << "HLS playlist" << "" << false;
    // Expected to give the same bytes as the aes_iv row, because that folder is the 5,000,000
    // bit/s variant of the master playlist.
    QTest::newRow("master, two variants") << "/master.m3u8" << "ts" << "HLS playlist" << "aes_iv" << true;
}

void TestDownloadJob::savesRealMedia()
{
    if (!m_haveFfmpeg)
        QSKIP("ffmpeg and ffprobe are needed to make and check the media");
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QFETCH(QString, sourceKind);
    QFETCH(QString, segmentsOf);
    QFETCH(bool, explicitIv);

    FakeHttpServer server;
    serveFolder(server);
    auto job = makeJob(server.baseUrl() + path);
    waitFor(job->start());

    QCOMPARE(job->phase(), DownloadPhase::done);
    QCOMPARE(job->extension(), extension);
    QCOMPARE(job->sourceKind(), sourceKind);
    const QString saved = job->finalPath().value_or(QString());
    QCOMPARE(saved, outDir() + QStringLiteral("/My Title.") + extension);
    // Comparing the whole listing, not just asking for the file, also catches leftovers and second
    // copies.
    QCOMPARE(outFiles(), QStringList{QStringLiteral("My Title.") + extension}); // no part file left
    QCOMPARE(job->bytesReceived(), QFileInfo(saved).size());
    // For a playlist no total is announced, so this also shows that an estimate made on the way
    // has been replaced by the real size at the end.
    QCOMPARE(job->totalBytes().value_or(-1), QFileInfo(saved).size());
    QCOMPARE(job->progress().value_or(-1), 1.0);
    QVERIFY(job->status().startsWith(QLatin1String("Saved: ")));
    QCOMPARE(job->host(), QStringLiteral("127.0.0.1"));

    QByteArray probe;
    QVERIFY(run(QStringLiteral("ffprobe"),
                {"-v", "error", "-show_entries", "format=duration", "-of", "default=nw=1:nk=1", saved}, &probe));
    const double duration = probe.trimmed().toDouble();
    // Container durations vary a little with audio frames and with joining, hence half a second of
    // tolerance. A lost two-second part would still show.
    QVERIFY2(qAbs(duration - m_sourceDuration) <= 0.5, qPrintable(QStringLiteral("duration %1").arg(duration)));

    const QByteArray bytes = readFile(saved);
    if (sourceKind == QLatin1String("Direct file")) {
        QCOMPARE(bytes, readFile(m_media.path() + path));
        // A direct file comes without playlist durations, so its runtime stays 0.
        QCOMPARE(job->runtimeSeconds(), 0);
    } else {
        QCOMPARE(job->runtimeSeconds(), 6);
        QCOMPARE(job->partsDone(), job->partsTotal());
    }
    // Rebuilds the expected file without the job: decrypt each segment by itself, strip its
    // padding and append it in playlist order. The result must match byte for byte.
    if (!segmentsOf.isEmpty()) {
        const QString folder = m_media.path() + '/' + segmentsOf;
        const QByteArray playlist = readFile(folder + "/index.m3u8");
        const int firstSequence = QRegularExpression(QStringLiteral("#EXT-X-MEDIA-SEQUENCE:(\\d+)"))
                                      .match(QString::fromUtf8(playlist)).captured(1).toInt();
        QByteArray expected;
        int sequence = firstSequence;
        for (const QString &name : segmentNames(playlist)) {
            QByteArray iv(16, '\0');
            if (explicitIv) {
                iv = m_iv;
            } else {
                // The IV is the sequence number as a 16-byte big-endian value. For 1000 byte 14 is
                // 0x03 and byte 15 is 0xE8; the next segment has 0xE9. Two bytes are enough for
                // the numbers used here.
                iv[14] = char((sequence >> 8) & 0xff);
                iv[15] = char(sequence & 0xff);
            }
            expected += referenceDecrypt(readFile(folder + '/' + name), m_key, iv);
            ++sequence;
        }
        // readFile() returns nothing for a missing file, so this makes sure the comparison is not
        // between two empty or nearly empty arrays.
        QVERIFY(expected.size() > 1000);
        QVERIFY(bytes == expected);
        // The parts that start before the key arrives fetch it themselves: at most one per part in flight.
        QVERIFY(server.requestCount("/key.bin") >= 1 && server.requestCount("/key.bin") <= 3);
    }
    // The init section describes the tracks for the fragments after it, so it has to stand at the
    // very start of the file.
    if (path == QLatin1String("/fmp4/index.m3u8"))
        QVERIFY(bytes.startsWith(readFile(m_media.path() + "/fmp4/init.mp4")));
    if (path == QLatin1String("/master.m3u8")) {
        QCOMPARE(job->resolution(), QStringLiteral("1280x720"));
        QCOMPARE(job->bandwidth(), 5000000);
        QVERIFY(job->log().contains(QStringLiteral("2 qualities offered; taking the best (1280x720).")));
        // The variant that was not chosen must not even have its playlist fetched.
        QCOMPARE(server.requestCount("/fmp4/index.m3u8"), 0);
    }
    // Three parts follow from six seconds cut every two, see the key frame setting in
    // initTestCase().
    if (path == QLatin1String("/aes_iv/index.m3u8"))
        QVERIFY(job->log().contains(QStringLiteral("Playlist read: 3 parts, 0:06, saving as TS.")));
}

void TestDownloadJob::defaultAndGivenHeaders()
{
    FakeHttpServer server;
    FakeResponse file;
    file.headers = {{"Content-Type", "video/mp4"}};
    file.body = QByteArray(5000, 'v');
    server.route("/v.mp4", file);

    auto plain = makeJob(server.baseUrl() + "/v.mp4");
    waitFor(plain->start());
    QCOMPARE(plain->phase(), DownloadPhase::done);
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(server.requests.at(0).header("User-Agent"), QByteArray("VLC/3.0.20 LibVLC/3.0.20"));
    QCOMPARE(server.requests.at(0).header("Accept-Encoding"), QByteArray("identity"));

    // The recorded requests are cleared so that index 0 below is the request of the second job.
    server.requests.clear();
    // Four kinds of given header: a cookie with separators that must arrive unchanged, a
    // User-Agent that replaces the default, an Accept-Encoding that must not win over "identity",
    // and a value with a line break that would start a header of its own.
    auto withHeaders = makeJob(server.baseUrl() + "/v.mp4",
                               {{"Cookie", "mac=00:1A:79:00:00:01; token=a,b"},
                                {"User-Agent", "Mozilla/5.0 (QtEmbedded; U; Linux; C) MAG200"},
                                {"Accept-Encoding", "gzip"},
                                {"X-Injected", "a\r\nEvil: yes"}});
    waitFor(withHeaders->start());
    QCOMPARE(withHeaders->phase(), DownloadPhase::done);
    const FakeRequest &r = server.requests.at(0);
    QCOMPARE(r.header("Cookie"), QByteArray("mac=00:1A:79:00:00:01; token=a,b"));
    QCOMPARE(r.header("User-Agent"), QByteArray("Mozilla/5.0 (QtEmbedded; U; Linux; C) MAG200"));
    QCOMPARE(r.header("Accept-Encoding"), QByteArray("identity"));
    QVERIFY(!r.hasHeader("Evil"));
    // The header with the line break is dropped as a whole, not shortened to the part before the
    // break.
    QVERIFY(!r.hasHeader("X-Injected"));
    // header() returns a single value and could hide a duplicate, so the lines are counted by name
    // without regard to case.
    int encodings = 0;
    for (const auto &h : r.headers)
        encodings += h.first.compare("accept-encoding", Qt::CaseInsensitive) == 0;
    QCOMPARE(encodings, 1);
    // The second save found the first file and took a new name instead of overwriting it. The
    // listing is sorted, and the space in "(2)" sorts before the dot.
    QCOMPARE(outFiles(), (QStringList{"My Title (2).mp4", "My Title.mp4"}));
}

void TestDownloadJob::redirects_data()
{
    QTest::addColumn<int>("hops");
    QTest::addColumn<QString>("ending"); // last log line
    QTest::newRow("seven hops") << 7 << "Saved: 1000 B.";
    // The limit lies between these two rows: seven redirects are followed, the eighth is refused.
    QTest::newRow("eight hops") << 8 << "Stopped: Too many redirects.";
    QTest::newRow("no location") << -1 << "Stopped: The server redirected nowhere.";
}

void TestDownloadJob::redirects()
{
    QFETCH(int, hops);
    QFETCH(QString, ending);
    FakeHttpServer server;
    // The number in the query counts down with each hop: 7 leads to 6 and so on until 0 delivers
    // the file. A value of -1 gives a 302 without a Location header.
    server.setHandler([](const FakeRequest &request) {
        const int left = request.query().queryItemValue(QStringLiteral("left")).toInt();
        if (left < 0) {
            FakeResponse r;
            r.status = 302;
            return r;
        }
        // From /a/hop the relative address leads to /b/hop, and from there to /b/hop again. The
        // final target checked below proves that it was resolved against the answering URL.
        if (left > 0) // relative to the URL that answered
            return FakeResponse::redirect("../b/hop?left=" + QByteArray::number(left - 1), 301);
        FakeResponse r;
        r.headers = {{"Content-Type", "video/x-matroska"}};
        r.body = QByteArray(1000, 'm');
        return r;
    });
    auto job = makeJob(server.baseUrl() + "/a/hop?left=" + QString::number(hops));
    waitFor(job->start());
    QCOMPARE(job->log().last(), ending);
    // Seven hops need 7 + 1 = 8 requests. Eight hops also end at 8, because the eighth answer is
    // one redirect too many and is not followed. Without a Location there is just the first
    // request.
    QCOMPARE(server.requests.size(), hops < 0 ? 1 : qMin(hops + 1, 8));
    if (hops == 7) {
        QCOMPARE(server.requests.last().target, QByteArray("/b/hop?left=0"));
        QCOMPARE(job->extension(), QStringLiteral("mkv"));
        QCOMPARE(outFiles(), QStringList{"My Title.mkv"});
    } else {
        QVERIFY(outFiles().isEmpty());
    }
}

void TestDownloadJob::firstAnswerStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("401") << 401
                         << "The video server refused this link (HTTP 401). The line may not include downloads of this "
                            "title, or the link expired — try again.";
    QTest::newRow("403") << 403
                         << "The video server refused this link (HTTP 403). The line may not include downloads of this "
                            "title, or the link expired — try again.";
    QTest::newRow("404") << 404 << QString::fromUtf8(kNotFound);
    QTest::newRow("429") << 429 << "The video server is rate-limiting this line (HTTP 429). Wait a minute and try again.";
    QTest::newRow("418") << 418 << "The video server answered HTTP 418.";
    QTest::newRow("503") << 503 << "The video server had an internal error (HTTP 503). Try again later.";
}

void TestDownloadJob::firstAnswerStatus()
{
    QFETCH(int, status);
    QFETCH(QString, message);
    FakeHttpServer server;
    server.setHandler([status](const FakeRequest &) { return FakeResponse::text("nope", status, "text/html"); });
    auto job = makeJob(server.baseUrl() + "/movie/u/p/1.mp4");
    waitFor(job->start());
    QCOMPARE(job->phase(), DownloadPhase::failed);
    QCOMPARE(job->status(), QStringLiteral("Stopped: ") + message);
    // The complete log is compared, so the page text "nope" must not show up and no "Server
    // answered" line may be written for an error.
    QCOMPARE(job->log(), (QStringList{"Asking the service for the link…", "Contacting 127.0.0.1…",
                                      QStringLiteral("Stopped: ") + message}));
    // The first address is asked once whatever the status, even for 503; the retries tested
    // further down concern the parts of a playlist.
    QCOMPARE(server.requests.size(), 1);
}

void TestDownloadJob::earlyCloseLeavesNothing()
{
    FakeHttpServer server;
    FakeResponse r;
    r.headers = {{"Content-Type", "video/mp4"}};
    r.body = QByteArray(200'000, 'x');
    // The full length is announced but only part of the body is sent. 200,000 bytes are 195 KB at
    // 1024 bytes each, and the 98 KB in the expected sentence are about half of that.
    r.closeEarly = true;
    server.route("/film", r);
    auto job = makeJob(server.baseUrl() + "/film");
    waitFor(job->start());
    QCOMPARE(job->phase(), DownloadPhase::failed);
    QCOMPARE(job->status(), QStringLiteral("Stopped: The connection closed early: 98 KB of 195 KB arrived."));
    QVERIFY(job->log().contains(QStringLiteral("Server answered: MP4 file, 195 KB.")));
    QVERIFY(outFiles().isEmpty());
}

void TestDownloadJob::textAnswers_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("ending");
    QTest::newRow("text page") << QByteArray("/movie.mp4") << QByteArray("text/plain; charset=utf-8")
                               << QByteArray("<html>Expired</html>")
                               << "Stopped: The server sent a text page instead of a video. The link may have expired — try again.";
    // One byte above 4 MiB, the largest text that is still read as a playlist.
    QTest::newRow("huge text") << QByteArray("/movie.mp4") << QByteArray("text/plain")
                               << QByteArray(4 * 1024 * 1024 + 1, 'a') << "Stopped: The playlist is unreasonably large.";
    // The announced type does not say playlist, and a blank line and spaces stand before #EXTM3U;
    // it must be recognised all the same. The durations 3.4 + 3 = 6.4 give a runtime of 6, and two
    // parts of 20,480 bytes give exactly 40 KB.
    QTest::newRow("m3u8 as octet-stream")
        << QByteArray("/list.m3u8") << QByteArray("application/octet-stream")
        << QByteArray("\n  #EXTM3U\n#EXTINF:3.4,\n/part0.ts\n#EXTINF:3,\n/part1.ts\n#EXT-X-ENDLIST\n") << "Saved: 40 KB.";
}

void TestDownloadJob::textAnswers()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, ending);
    FakeHttpServer server;
    server.route(path, FakeResponse::text(body, 200, contentType));
    server.route("/part0.ts", FakeResponse::text(QByteArray(20'480, 'a'), 200, "video/mp2t"));
    server.route("/part1.ts", FakeResponse::text(QByteArray(20'480, 'b'), 200, "video/mp2t"));
    auto job = makeJob(server.baseUrl() + QString::fromUtf8(path));
    waitFor(job->start());
    QCOMPARE(job->log().last(), ending);
    if (job->phase() == DownloadPhase::done) {
        QCOMPARE(readFile(*job->finalPath()), QByteArray(20'480, 'a') + QByteArray(20'480, 'b'));
        QCOMPARE(job->runtimeSeconds(), 6);
        QCOMPARE(job->extension(), QStringLiteral("ts"));
    } else {
        QVERIFY(outFiles().isEmpty());
    }
}

void TestDownloadJob::refusedPlaylists_data()
{
    QTest::addColumn<QByteArray>("playlist");
    QTest::addColumn<QByteArray>("keyBody");
    QTest::addColumn<QString>("message");
    // An #EXTINF line without an address after it does not count as a part.
    QTest::newRow("no segments") << QByteArray("#EXTM3U\n#EXTINF:4,\n#EXT-X-ENDLIST\n") << QByteArray()
                                 << "The playlist lists no video parts.";
    QTest::newRow("no end list") << QByteArray("#EXTM3U\n#EXTINF:4,\n/seg.ts\n") << QByteArray()
                                 << "This is a live stream, not a file — it has no end to download to.";
    // The method is written in lower case here and in capitals in the message, so it has to be
    // matched without regard to case.
    QTest::newRow("sample-aes")
        << QByteArray("#EXTM3U\n#EXT-X-KEY:METHOD=sample-aes,URI=\"/key\"\n#EXTINF:4,\n/seg.ts\n#EXT-X-ENDLIST\n")
        << QByteArray() << "These parts use SAMPLE-AES protection, which cannot be saved as a plain file.";
    QTest::newRow("key without url")
        << QByteArray("#EXTM3U\n#EXT-X-KEY:METHOD=AES-128\n#EXTINF:4,\n/seg.ts\n#EXT-X-ENDLIST\n") << QByteArray()
        << "The playlist names no key for its encrypted parts.";
    QTest::newRow("short key")
        << QByteArray("#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,URI=\"/key\"\n#EXTINF:4,\n/seg.ts\n#EXT-X-ENDLIST\n")
        << QByteArray(15, 'k') << "The encryption key the server sent is not 16 bytes.";
    // One address more than kMaxHlsSegments allows. Only the first has an #EXTINF line, so parts
    // without a duration count as well.
    QTest::newRow("too many parts")
        << QByteArray("#EXTM3U\n#EXTINF:1,\n") + QByteArray("/seg.ts\n").repeated(kMaxHlsSegments + 1) + "#EXT-X-ENDLIST\n"
        << QByteArray() << "The playlist lists more video parts than a title has.";
    // The key is fine here; the part has 33 bytes, which is 2 × 16 + 1 and so not a whole number
    // of AES blocks.
    QTest::newRow("odd length")
        << QByteArray("#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,URI=\"/key\"\n#EXTINF:4,\n/odd.ts\n#EXT-X-ENDLIST\n")
        << QByteArray(16, 'k') << "An encrypted part had an odd length.";
}

void TestDownloadJob::refusedPlaylists()
{
    QFETCH(QByteArray, playlist);
    QFETCH(QByteArray, keyBody);
    QFETCH(QString, message);
    FakeClock clock;
    FakeHttpServer server;
    server.route("/list.m3u8", FakeResponse::text(playlist, 200, "application/x-mpegURL"));
    server.route("/seg.ts", FakeResponse::text(QByteArray(32, 's'), 200, "video/mp2t"));
    server.route("/odd.ts", FakeResponse::text(QByteArray(33, 's'), 200, "video/mp2t"));
    // Rows without a key body also serve this address with an empty answer; they are expected to
    // fail for another reason, so the message shows which check came first.
    server.route("/key", FakeResponse::text(keyBody, 200, "application/octet-stream"));
    auto job = makeJob(server.baseUrl() + "/list.m3u8");
    waitFor(job->start());
    QCOMPARE(job->phase(), DownloadPhase::failed);
    QCOMPARE(job->status(), QStringLiteral("Stopped: ") + message);
    QVERIFY(clock.sleeps.isEmpty()); // none of these is retried
    QVERIFY(outFiles().isEmpty());
}

void TestDownloadJob::segment404StopsAtOnce()
{
    FakeClock clock;
    FakeHttpServer server;
    // /s1.ts gets no route below and is answered with 404, while the parts on both sides of it
    // exist.
    server.route("/list.m3u8",
                 FakeResponse::text("#EXTM3U\n#EXTINF:2,\n/s0.ts\n#EXTINF:2,\n/s1.ts\n#EXTINF:2,\n/s2.ts\n#EXT-X-ENDLIST\n",
                                    200, "application/vnd.apple.mpegurl"));
    server.route("/s0.ts", FakeResponse::text(QByteArray(1000, 'a'), 200, "video/mp2t"));
    server.route("/s2.ts", FakeResponse::text(QByteArray(1000, 'c'), 200, "video/mp2t"));
    auto job = makeJob(server.baseUrl() + "/list.m3u8");
    waitFor(job->start());
    QCOMPARE(job->phase(), DownloadPhase::failed);
    QCOMPARE(job->status(), QStringLiteral("Stopped: ") + QString::fromUtf8(kNotFound));
    // Only /s0.ts counts as done. /s2.ts may have arrived already, but parts are written in
    // playlist order and the gap before it is never filled.
    QCOMPARE(job->partsDone(), 1);
    QCOMPARE(server.requestCount("/s1.ts"), 1);
    // A 404 is final, unlike a 500 or a stall, so there is neither a wait nor a second request.
    QVERIFY(clock.sleeps.isEmpty());
    QVERIFY(outFiles().isEmpty());
}

namespace {
// A translation of the one sentence around a failure, in another word order.
class StoppedTranslator : public QTranslator
{
public:
    // A null string tells Qt that there is no translation, so every other text keeps its source
    // wording. Here the reason comes first, so code that cuts off a leading "Stopped: " would get
    // it wrong.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return QByteArray(context) == "Downloads" && QByteArray(source) == "Stopped: %1" ? QStringLiteral("(%1) – angehalten")
                                                                                          : QString();
    }
    // No translation file is loaded, and the base class would therefore report an empty
    // translator.
    bool isEmpty() const override { return false; }
};
} // namespace

// The failure is its own field: the sentence around it is translated whole,
// and whoever needs the reason alone does not cut it out of the text.
void TestDownloadJob::failureIsKeptApartFromItsSentence()
{
    StoppedTranslator translator;
    QCoreApplication::installTranslator(&translator);
    FakeClock clock;
    FakeHttpServer server;
    server.route("/list.m3u8", FakeResponse::text("#EXTM3U\n#EXTINF:2,\n/s0.ts\n#EXT-X-ENDLIST\n", 200,
                                                  "application/vnd.apple.mpegurl"));
    auto job = makeJob(server.baseUrl() + "/list.m3u8");
    waitFor(job->start());
    // Removed before the comparisons: the status must still be in the translated form, which shows
    // that its text was put together during the run.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(job->phase(), DownloadPhase::failed);
    QCOMPARE(job->failure(), QString::fromUtf8(kNotFound));
    QCOMPARE(job->status(), QStringLiteral("(%1) – angehalten").arg(QString::fromUtf8(kNotFound)));
}

void TestDownloadJob::segment500RetriedThreeTimes()
{
    FakeClock clock;
    FakeHttpServer server;
    server.route("/list.m3u8", FakeResponse::text("#EXTM3U\n#EXTINF:2,\n/s0.ts\n#EXT-X-ENDLIST\n", 200,
                                                  "application/vnd.apple.mpegurl"));
    server.route("/s0.ts", FakeResponse::text("broken", 500, "text/html"));
    auto job = makeJob(server.baseUrl() + "/list.m3u8");
    waitFor(job->start());
    QCOMPARE(job->phase(), DownloadPhase::failed);
    QCOMPARE(job->status(), QStringLiteral("Stopped: A part could not be fetched after 3 tries (HTTP 500)."));
    // Three requests but also three waits: each failure is followed by a pause that grows by 600
    // ms, including the last one. The waits go through the fake clock, which records them.
    QCOMPARE(clock.sleeps, (QList<qint64>{600, 1200, 1800}));
    QCOMPARE(server.requestCount("/s0.ts"), 3);
    QVERIFY(outFiles().isEmpty());
}

void TestDownloadJob::segmentRetrySucceeds()
{
    FakeClock clock;
    FakeHttpServer server;
    // Counts requests for the part only, since the playlist is answered before the counter is
    // touched. The first is cut off, the second complete.
    int calls = 0;
    server.setHandler([&calls](const FakeRequest &request) {
        if (request.path() == "/list.m3u8")
            return FakeResponse::text("#EXTM3U\n#EXTINF:2,\n/s0.ts\n#EXT-X-ENDLIST\n", 200, "audio/mpegurl");
        if (++calls == 1) {
            FakeResponse r = FakeResponse::text(QByteArray(100'000, 'z'), 200, "video/mp2t");
            r.closeEarly = true; // a broken transfer: its bytes must not be counted twice
            return r;
        }
        return FakeResponse::text(QByteArray(100'000, 'z'), 200, "video/mp2t");
    });
    auto job = makeJob(server.baseUrl() + "/list.m3u8");
    waitFor(job->start());
    QCOMPARE(job->phase(), DownloadPhase::done);
    QCOMPARE(clock.sleeps, QList<qint64>{600});
    // Exactly the size of one whole part. Had the bytes of the broken try stayed in the count, it
    // would be higher than the size of the file.
    QCOMPARE(job->bytesReceived(), 100'000);
    QCOMPARE(QFileInfo(*job->finalPath()).size(), 100'000);
}

void TestDownloadJob::stalledSegmentGivesUp()
{
    FakeClock clock;
    FakeHttpServer server;
    server.route("/list.m3u8", FakeResponse::text("#EXTM3U\n#EXTINF:2,\n/s0.ts\n#EXT-X-ENDLIST\n", 200,
                                                  "application/vnd.apple.mpegurl"));
    FakeResponse stalled = FakeResponse::text(QByteArray(10'000, 's'), 200, "video/mp2t");
    stalled.stall = true;
    stalled.stallAfterBytes = 100;
    server.route("/s0.ts", stalled);
    auto job = makeJob(server.baseUrl() + "/list.m3u8");
    // A part that sends 100 bytes and then falls silent is given up after 400 ms, so that three
    // stalled tries do not make the test slow.
    job->setStallTimeout(std::chrono::milliseconds(400));
    waitFor(job->start());
    QCOMPARE(job->status(),
             QStringLiteral("Stopped: A part could not be fetched after 3 tries (the server stopped answering)."));
    QCOMPARE(clock.sleeps, (QList<qint64>{600, 1200, 1800}));
    QCOMPARE(job->bytesReceived(), 0); // bytes of failed attempts are taken back out
}

void TestDownloadJob::cancelDuringSegmentFetch()
{
    FakeHttpServer server;
    server.route("/list.m3u8", FakeResponse::text("#EXTM3U\n#EXTINF:2,\n/s0.ts\n#EXTINF:2,\n/s1.ts\n#EXT-X-ENDLIST\n",
                                                  200, "application/vnd.apple.mpegurl"));
    server.route("/s0.ts", FakeResponse::text(QByteArray(1000, 'a'), 200, "video/mp2t"));
    FakeResponse stalled = FakeResponse::text(QByteArray(10'000, 's'), 200, "video/mp2t");
    stalled.stall = true;
    stalled.stallAfterBytes = 10;
    server.route("/s1.ts", stalled);
    auto job = makeJob(server.baseUrl() + "/list.m3u8");
    bool sawPartFile = false;
    connect(job.get(), &DownloadJob::changed, this, [&]() {
        // The handler cancels once the first part is written. cancel() adds the "Cancelling…"
        // line, and looking for that line keeps later signals from cancelling again.
        if (job->partsDone() == 1 && !job->log().contains(QStringLiteral("Cancelling…"))) {
            // The part file is looked for before cancelling, so that the empty folder at the end
            // proves a removal and not that there was never a file.
            sawPartFile = QFileInfo::exists(job->partPath().value_or(QString()));
            job->cancel();
        }
    });
    // The first part is written and the second hangs; changed() fires on the next tick.
    job->setTickInterval(std::chrono::milliseconds(20));
    waitFor(job->start());
    QVERIFY(sawPartFile);
    QCOMPARE(job->phase(), DownloadPhase::cancelled);
    QCOMPARE(job->log().mid(job->log().size() - 2),
             (QStringList{"Cancelling…", "Cancelled. Nothing was kept."}));
    QVERIFY(outFiles().isEmpty());
}

void TestDownloadJob::cancelInTerminalPhaseChangesNothing()
{
    FakeHttpServer server;
    server.route("/v.mp4", FakeResponse::text(QByteArray(3000, 'v'), 200, "video/mp4"));
    auto job = makeJob(server.baseUrl() + "/v.mp4");
    waitFor(job->start());
    QCOMPARE(job->phase(), DownloadPhase::done);
    const QStringList log = job->log();
    // Created after the job is done, so it counts only what cancel() sets off.
    QSignalSpy spy(job.get(), &DownloadJob::changed);
    job->cancel();
    QCOMPARE(job->phase(), DownloadPhase::done);
    QCOMPARE(job->log(), log);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(outFiles(), QStringList{"My Title.mp4"});
    // start() after done does nothing either.
    waitFor(job->start());
    QCOMPARE(job->log(), log);
    QCOMPARE(server.requests.size(), 1);
}

void TestDownloadJob::tryAgainKeepsLogAndKeyCache()
{
    FakeClock clock;
    const QByteArray key = QByteArray::fromHex("0f0e0d0c0b0a09080706050403020100");
    // Under PKCS#7 the sizes cover both cases: 3000 = 187 × 16 + 8 needs 8 padding bytes, while
    // 2000 = 125 × 16 needs a whole block of 16. Both have to be gone from the joined file.
    const QByteArray plain0(3000, 'p'), plain1(2000, 'q');
    FakeHttpServer server;
    bool failSecond = true;
    server.setHandler([&](const FakeRequest &request) {
        if (request.path() == "/list.m3u8")
            return FakeResponse::text("#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:3\n#EXT-X-KEY:METHOD=AES-128,URI=\"k.key\"\n"
                                      "#EXTINF:2,\ns0.ts\n#EXTINF:2,\ns1.ts\n#EXT-X-ENDLIST\n",
                                      200, "application/vnd.apple.mpegurl");
        if (request.path() == "/k.key")
            return FakeResponse::text(key, 200, "application/octet-stream");
        QByteArray iv(16, '\0');
        if (request.path() == "/s0.ts") {
            // The playlist starts at sequence number 3 and names no IV, so the first part uses 3
            // and the second 4.
            iv[15] = 3;
            return FakeResponse::text(referenceAes128CbcEncrypt(plain0, key, iv), 200, "video/mp2t");
        }
        if (request.path() == "/s1.ts" && !failSecond) {
            iv[15] = 4;
            return FakeResponse::text(referenceAes128CbcEncrypt(plain1, key, iv), 200, "video/mp2t");
        }
        return FakeResponse::text("gone", 404, "text/plain");
    });
    // The job is built by hand rather than with makeJob() to count how often the link is asked
    // for; each start() must ask again because links can expire.
    int linkCalls = 0;
    DownloadJob job(QStringLiteral("Episode"), {}, [&]() -> QCoro::Task<StreamSource> {
        ++linkCalls;
        co_return StreamSource{server.baseUrl() + QStringLiteral("/list.m3u8"), {}};
    });
    waitFor(job.start());
    QCOMPARE(job.phase(), DownloadPhase::failed);
    const int firstLogSize = int(job.log().size());
    const QString firstFinal = job.finalPath().value_or(QString());

    failSecond = false;
    waitFor(job.start());
    QCOMPARE(job.phase(), DownloadPhase::done);
    QCOMPARE(linkCalls, 2);
    QCOMPARE(server.requestCount("/k.key"), 1); // the key cache survived the restart
    // The last line of the first run is still in its place and the second run continues right
    // after it.
    QCOMPARE(job.log().at(firstLogSize - 1), QStringLiteral("Stopped: ") + QString::fromUtf8(kNotFound));
    QCOMPARE(job.log().at(firstLogSize), QStringLiteral("Asking the service for the link…"));
    QCOMPARE(job.finalPath().value_or(QString()), firstFinal); // the failed run left nothing behind
    QCOMPARE(readFile(firstFinal), plain0 + plain1);
    QCOMPARE(job.partsDone(), 2);
}

void TestDownloadJob::badKeyIsNotRemembered()
{
    FakeClock clock;
    const QByteArray key = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray plain(4000, 'k');
    FakeHttpServer server;
    int keyCalls = 0;
    server.setHandler([&](const FakeRequest &request) {
        if (request.path() == "/list.m3u8")
            return FakeResponse::text("#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,URI=\"/k\"\n#EXTINF:2,\n/s0.ts\n#EXT-X-ENDLIST\n",
                                      200, "application/vnd.apple.mpegurl");
        // The error page has 17 bytes, one more than a key, so only a check of the length can tell
        // that it is not one.
        if (request.path() == "/k") // an error page with status 200 first, then the key
            return ++keyCalls == 1 ? FakeResponse::text("<html>busy</html>", 200, "text/html")
                                   : FakeResponse::text(key, 200, "application/octet-stream");
        // Without an #EXT-X-MEDIA-SEQUENCE line counting starts at 0, so the IV of the only part
        // is sixteen zero bytes.
        return FakeResponse::text(referenceAes128CbcEncrypt(plain, key, QByteArray(16, '\0')), 200, "video/mp2t");
    });
    auto job = makeJob(server.baseUrl() + "/list.m3u8");
    waitFor(job->start());
    QCOMPARE(job->status(), QStringLiteral("Stopped: The encryption key the server sent is not 16 bytes."));
    waitFor(job->start()); // "Try again" fetches the key anew
    QCOMPARE(job->phase(), DownloadPhase::done);
    // Two key requests show that the refused answer was not put into the cache, whereas
    // tryAgainKeepsLogAndKeyCache expects a good key to be reused.
    QCOMPARE(keyCalls, 2);
    QCOMPARE(readFile(*job->finalPath()), plain);
}

void TestDownloadJob::linkProviderErrorAndFreshLink()
{
    // The co_return after the throw is never reached, but it makes the lambda a coroutine. The
    // exception is then stored in the task and comes out where the job awaits the link, as it
    // would from a real provider.
    DownloadJob job(QStringLiteral("X"), {}, []() -> QCoro::Task<StreamSource> {
        throw BackendException(QStringLiteral("Your session expired. Log in again."));
        co_return StreamSource{};
    });
    waitFor(job.start());
    QCOMPARE(job.phase(), DownloadPhase::failed);
    // There is no "Contacting" line: without a link no server is asked.
    QCOMPARE(job.log(), (QStringList{"Asking the service for the link…", "Stopped: Your session expired. Log in again."}));
    QCOMPARE(job.progress().has_value(), false);
}

void TestDownloadJob::unknownSizeHasNoProgress()
{
    FakeHttpServer server;
    FakeResponse r = FakeResponse::text(QByteArray(3 * 1024 * 1024, 'u'), 200, "video/mp4");
    r.noContentLength = true;
    // 3 MiB in pieces of 16 KiB make 192 chunks, so that together with the 1 ms tick several
    // signals fall into the transfer.
    r.chunkBytes = 16 * 1024;
    server.route("/live.mp4", r);
    auto job = makeJob(server.baseUrl() + "/live.mp4");
    job->setTickInterval(std::chrono::milliseconds(1));
    QList<qint64> seenBytes;
    bool anyProgress = false, anyTimeLeft = false;
    connect(job.get(), &DownloadJob::changed, this, [&]() {
        // Only the running download is looked at; signals before it starts and after it ends say
        // nothing about an unknown size.
        if (job->phase() != DownloadPhase::downloading)
            return;
        seenBytes << job->bytesReceived();
        anyProgress = anyProgress || job->progress().has_value();
        anyTimeLeft = anyTimeLeft || job->timeLeftSeconds().has_value();
    });
    waitFor(job->start());
    QCOMPARE(job->phase(), DownloadPhase::done);
    QVERIFY(job->log().contains(QStringLiteral("Server answered: MP4 file, size not announced.")));
    QVERIFY(!anyProgress);
    QVERIFY(!anyTimeLeft);
    // With fewer than two samples the checks for missing progress and time left would prove
    // little, and growth could not be seen at all.
    QVERIFY(seenBytes.size() >= 2);
    QVERIFY(seenBytes.last() > seenBytes.first());
    QCOMPARE(job->bytesReceived(), 3 * 1024 * 1024);
}

void TestDownloadJob::logKeepsTwelveLines()
{
    FakeClock clock;
    FakeHttpServer server;
    server.route("/v.mp4", FakeResponse::text("x", 503, "text/plain"));
    auto job = makeJob(server.baseUrl() + "/v.mp4");
    for (int i = 0; i < 5; ++i)
        waitFor(job->start()); // three lines per failed run
    QCOMPARE(job->log().size(), 12); // 15 lines were logged
    // The three oldest of the 15 lines are exactly those of the first run, so the log now begins
    // with the first line of the second run.
    QCOMPARE(job->log().first(), QStringLiteral("Asking the service for the link…"));
    QCOMPARE(job->log().last(), job->status());
}

void TestDownloadJob::destroyedWhileRunning()
{
    FakeHttpServer server;
    server.route("/list.m3u8", FakeResponse::text("#EXTM3U\n#EXTINF:2,\n/s0.ts\n#EXTINF:2,\n/s1.ts\n#EXT-X-ENDLIST\n",
                                                  200, "application/vnd.apple.mpegurl"));
    FakeResponse stalled = FakeResponse::text(QByteArray(10'000, 's'), 200, "video/mp2t");
    stalled.stall = true;
    server.route("/s0.ts", stalled);
    server.route("/s1.ts", stalled);
    // A raw pointer, because the test deletes the job in the middle of its run.
    auto *job = new DownloadJob(QStringLiteral("Gone"), {},
                                [&server]() -> QCoro::Task<StreamSource> { co_return StreamSource{server.baseUrl() + "/list.m3u8", {}}; });
    bool finished = false;
    // The coroutine reads its captures through this lambda object, so the lambda has a name and
    // lives until the end of the test. A temporary would be gone while start() is still waiting.
    auto runner = [&]() -> QCoro::Task<void> {
        co_await job->start();
        finished = true;
    };
    auto task = runner();
    QTRY_COMPARE(job->phase(), DownloadPhase::downloading);
    // /s0.ts never completes, so a request for /s1.ts shows that parts are fetched side by side
    // and that two transfers are open when the job is deleted. The QTRY macros keep the event loop
    // running while they wait.
    QTRY_COMPARE(server.requestCount("/s1.ts"), 1);
    delete job;
    QTRY_VERIFY(finished); // the run unwound without touching the job
    QVERIFY(outFiles().isEmpty());
}

void TestDownloadJob::nonWebAddressRefused_data()
{
    QTest::addColumn<QByteArray>("playlist"); // served at /list.m3u8; "" means the link itself is `link`
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("ending");
    const QString list = QStringLiteral("/list.m3u8");
    const QByteArray seg = "#EXTINF:2,\n/s0.ts\n";
    // The good part comes first on purpose: it must not be requested either, so all addresses have
    // to be checked before the first fetch.
    QTest::newRow("file segment") << QByteArray("#EXTM3U\n" + seg + "#EXTINF:2,\nfile:///etc/hostname\n#EXT-X-ENDLIST\n")
                                  << list << kPlaylistNotWeb;
    QTest::newRow("file key") << QByteArray("#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,URI=\"file:///etc/passwd\"\n" + seg
                                            + "#EXT-X-ENDLIST\n")
                              << list << kPlaylistNotWeb;
    QTest::newRow("upper-case FILE key, later in the list")
        << QByteArray("#EXTM3U\n" + seg + "#EXT-X-KEY:METHOD=AES-128,URI=\"FILE:///etc/passwd\"\n#EXTINF:2,\n/s1.ts\n"
                      "#EXT-X-ENDLIST\n")
        << list << kPlaylistNotWeb;
    QTest::newRow("data init section")
        << QByteArray("#EXTM3U\n#EXT-X-MAP:URI=\"data:video/mp4;base64,AAAA\"\n" + seg + "#EXT-X-ENDLIST\n") << list
        << kPlaylistNotWeb;
    // The scheme alone is not enough; an http address without a host is refused as well.
    QTest::newRow("http without host") << QByteArray("#EXTM3U\n" + seg + "#EXTINF:2,\nhttp:///s1.ts\n#EXT-X-ENDLIST\n")
                                       << list << kPlaylistNotWeb;
    QTest::newRow("ftp segment") << QByteArray("#EXTM3U\n" + seg + "#EXTINF:2,\nftp://127.0.0.1/s1.ts\n#EXT-X-ENDLIST\n")
                                 << list << kPlaylistNotWeb;
    // The bad address belongs to the best variant. The job must stop rather than fall back to the
    // lower one at /s0.m3u8.
    QTest::newRow("file variant")
        << QByteArray("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=5000000\nfile:///etc/passwd\n"
                      "#EXT-X-STREAM-INF:BANDWIDTH=100\n/s0.m3u8\n")
        << list << kPlaylistNotWeb;
    // This address looks fine in the playlist and turns bad only through the server's answer, so
    // the message names the redirect and not the playlist.
    QTest::newRow("segment redirected to a file")
        << QByteArray("#EXTM3U\n#EXTINF:2,\n/to-file.ts\n#EXT-X-ENDLIST\n") << list
        << "Stopped: The server redirected to an address that is not a web address, so it was not opened.";
    QTest::newRow("file link") << QByteArray() << "file:///etc/passwd"
                               << "Stopped: The link does not point to a web address, so it cannot be downloaded.";
}

void TestDownloadJob::nonWebAddressRefused()
{
    QFETCH(QByteArray, playlist);
    QFETCH(QString, link);
    QFETCH(QString, ending);
    FakeClock clock;
    FakeHttpServer server;
    server.route("/list.m3u8", FakeResponse::text(playlist, 200, "application/vnd.apple.mpegurl"));
    server.route("/s0.ts", FakeResponse::text(QByteArray(1000, 'a'), 200, "video/mp2t"));
    server.route("/s1.ts", FakeResponse::text(QByteArray(1000, 'b'), 200, "video/mp2t"));
    server.route("/to-file.ts", FakeResponse::redirect("file:///etc/passwd"));
    // A link that starts with a slash is a path on the fake server; the other one is handed to the
    // job unchanged.
    auto job = makeJob(link.startsWith(QLatin1Char('/')) ? server.baseUrl() + link : link);
    waitFor(job->start());
    QCOMPARE(job->phase(), DownloadPhase::failed);
    QCOMPARE(job->status(), ending);
    QVERIFY(clock.sleeps.isEmpty()); // refused, not retried
    // Refused before any part was fetched: nothing else was opened.
    QCOMPARE(server.requestCount("/s0.ts"), 0);
    QCOMPARE(server.requestCount("/s1.ts"), 0);
    QCOMPARE(server.requestCount("/s0.m3u8"), 0);
    QVERIFY(outFiles().isEmpty());
}

// A server that never stops sending a part: the download ends with a
// sentence once the part passes its cap, holding no more than that, and
// removes its part file.
void TestDownloadJob::endlessPartsAreCut_data()
{
    QTest::addColumn<QByteArray>("playlist"); // "ENDLESS" stands for the endless server's address
    QTest::addColumn<QByteArray>("announced"); // Content-Length the endless server announces
    QTest::addColumn<QString>("ending");
    QTest::addColumn<qint64>("maxSent");     // the endless server stopped being read after about this much
    QTest::addColumn<qint64>("maxReceived"); // most the job counted (and so held) at any time
    QTest::addColumn<int>("requests");       // to the endless server: nothing too large is fetched again
    const qint64 mb = 1024 * 1024;
    const qint64 partCap = 192 * mb; // what one part may hold
    const qint64 heldCap = 320 * mb; // what all parts on the way may hold together
    // The job may count the 192 MiB of the cut part plus the two good parts of 32,000 bytes around
    // it, hence 64,000. The extra 32 MiB on the sending side leave room for bytes that were queued
    // but never read.
    QTest::newRow("endless segment") << QByteArray("#EXTM3U\n#EXTINF:2,\n/s0.ts\n#EXTINF:2,\nENDLESS/s1.ts\n"
                                                   "#EXTINF:2,\n/s0.ts\n#EXT-X-ENDLIST\n")
                                     << QByteArray() << kTooLarge << partCap + 32 * mb << partCap + 64'000 << 1;
    // Three parts of 192 MiB would come to 576 MiB, so the cap for one part is not enough here:
    // the shared cap of 320 MiB has to hold as well. Each part is asked for once, which gives
    // three requests.
    QTest::newRow("three endless segments at once")
        << QByteArray("#EXTM3U\n#EXTINF:2,\nENDLESS/s1.ts\n#EXTINF:2,\nENDLESS/s2.ts\n#EXTINF:2,\nENDLESS/s3.ts\n"
                      "#EXT-X-ENDLIST\n")
        << QByteArray() << kTooLarge << 3 * partCap + 96 * mb << heldCap << 3;
    // The announced length alone, 300,000,000,000 bytes, is reason to stop, so not a single body
    // byte may be counted.
    QTest::newRow("endless segment, huge length announced")
        << QByteArray("#EXTM3U\n#EXTINF:2,\nENDLESS/s1.ts\n#EXT-X-ENDLIST\n") << QByteArray("300000000000") << kTooLarge
        << 32 * mb << qint64(0) << 1;
    // The received bytes may cover the 32,000 of the good part and hardly anything else, so a key
    // that does not end must be dropped almost at once. It gets the same sentence as a key of the
    // wrong length.
    QTest::newRow("endless key") << QByteArray("#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,URI=\"ENDLESS/k.key\"\n"
                                               "#EXTINF:2,\n/s0.ts\n#EXT-X-ENDLIST\n")
                                 << QByteArray() << kBadKey << 32 * mb << qint64(32'000 + 64) << 1;
    // An init section has a much smaller cap of 16 MiB; with the usual slack of 32 MiB the server
    // may send 48 MiB.
    QTest::newRow("endless init section")
        << QByteArray("#EXTM3U\n#EXT-X-MAP:URI=\"ENDLESS/init.mp4\"\n#EXTINF:2,\n/s0.m4s\n#EXT-X-ENDLIST\n")
        << QByteArray() << kTooLarge << 16 * mb + 32 * mb << 16 * mb << 1;
}

void TestDownloadJob::endlessPartsAreCut()
{
    QFETCH(QByteArray, playlist);
    QFETCH(QByteArray, announced);
    QFETCH(QString, ending);
    QFETCH(qint64, maxSent);
    QFETCH(qint64, maxReceived);
    QFETCH(int, requests);
    FakeClock clock;
    EndlessServer endless(announced);
    FakeHttpServer server;
    // The port is known only now, so the address is put in at run time. An empty path gives just
    // scheme, host and port, and the playlist adds the rest.
    playlist.replace("ENDLESS", endless.url(QString()).toUtf8());
    server.route("/list.m3u8", FakeResponse::text(playlist, 200, "application/vnd.apple.mpegurl"));
    server.route("/s0.ts", FakeResponse::text(QByteArray(32'000, 'a'), 200, "video/mp2t"));
    server.route("/s0.m4s", FakeResponse::text(QByteArray(32'000, 'a'), 200, "video/mp4"));
    auto job = makeJob(server.baseUrl() + "/list.m3u8");
    job->setTickInterval(std::chrono::milliseconds(5));
    qint64 mostReceived = 0;
    QString partName;
    connect(job.get(), &DownloadJob::changed, this, [&]() {
        // The highest count is kept because bytes of a failed part are taken back out; the value
        // at the end could hide that too much was held in between.
        mostReceived = std::max(mostReceived, job->bytesReceived());
        if (job->partPath())
            partName = QFileInfo(*job->partPath()).fileName();
    });
    waitFor(job->start());
    QCOMPARE(job->phase(), DownloadPhase::failed);
    QCOMPARE(job->status(), ending);
    QVERIFY2(endless.sent <= maxSent, qPrintable(QString::number(endless.sent)));
    QCOMPARE(endless.requests, requests);
    QVERIFY(clock.sleeps.isEmpty());
    QVERIFY2(mostReceived <= maxReceived, qPrintable(QString::number(mostReceived)));
    // The name is remembered while the job runs, since the file is gone afterwards. It must follow
    // the pattern by which the library recognises its own part files.
    QVERIFY(isOwnPartFile(partName));
    QVERIFY(outFiles().isEmpty()); // the part file was removed
}

// Durations in a playlist are the service's numbers: whatever they say, the
// runtime and the size estimate stay sane.
void TestDownloadJob::extremeDurations_data()
{
    QTest::addColumn<QStringList>("durations");
    QTest::addColumn<qint64>("runtime");
    const qint64 day = 24 * 60 * 60;
    // One part counts for at most a day, 86,400 seconds. Infinite, undefined and negative values
    // count as 0 instead, as the next rows show.
    QTest::newRow("1e30") << QStringList{"1e30"} << day;
    QTest::newRow("inf") << QStringList{"inf"} << qint64(0);
    QTest::newRow("-inf") << QStringList{"-inf"} << qint64(0);
    QTest::newRow("nan") << QStringList{"nan"} << qint64(0);
    QTest::newRow("negative") << QStringList{"-5", "3"} << qint64(3);
    // Adding these two as doubles gives infinity, so the limit has to be applied to each part
    // before the sum.
    QTest::newRow("largest double twice") << QStringList{"1.7976931348623157e308", "1.7976931348623157e308"}
                                          << 2 * day;
    // After the first part 10,000 bytes stand against almost no time. A size estimated from that
    // rate would be absurdly large, and with the denormal number in the next row the division
    // overflows to infinity.
    QTest::newRow("near-zero first") << QStringList{"1e-300", "3", "3"} << qint64(6);
    QTest::newRow("denormal first") << QStringList{"4.9e-324", "2"} << qint64(2);
    // Above the largest 64-bit integer, about 9.22e18, so converting it before limiting it would
    // be undefined.
    QTest::newRow("9.3e18") << QStringList{"9.3e18", "1"} << day + 1;
    // The sum is 6. Rounding each part first would give 7 or 5, depending on the treatment of the
    // halves.
    QTest::newRow("ordinary") << QStringList{"2.5", "2.5", "1"} << qint64(6);
}

void TestDownloadJob::extremeDurations()
{
    QFETCH(QStringList, durations);
    QFETCH(qint64, runtime);
    QByteArray playlist = "#EXTM3U\n";
    for (int i = 0; i < durations.size(); ++i)
        playlist += "#EXTINF:" + durations.at(i).toUtf8() + ",\n/s" + QByteArray::number(i) + ".ts\n";
    playlist += "#EXT-X-ENDLIST\n";
    FakeHttpServer server;
    server.route("/list.m3u8", FakeResponse::text(playlist, 200, "application/vnd.apple.mpegurl"));
    for (int i = 0; i < durations.size(); ++i) {
        FakeResponse part = FakeResponse::text(QByteArray(10'000, 'a' + i), 200, "video/mp2t");
        // Later parts come a little later, so the estimate made after the first is seen on a tick.
        part.delayMs = i == 0 ? 0 : 60;
        server.route("/s" + QByteArray::number(i) + ".ts", part);
    }
    auto job = makeJob(server.baseUrl() + "/list.m3u8");
    job->setTickInterval(std::chrono::milliseconds(1));
    QList<qint64> totals;
    QList<double> progresses;
    connect(job.get(), &DownloadJob::changed, this, [&]() {
        if (job->totalBytes())
            totals << *job->totalBytes();
        if (job->progress())
            progresses << *job->progress();
    });
    waitFor(job->start());
    QCOMPARE(job->phase(), DownloadPhase::done);
    QCOMPARE(job->runtimeSeconds(), runtime);
    QCOMPARE(job->bytesReceived(), qint64(durations.size()) * 10'000);
    // Estimates seen on the way are checked too, not just the final size. The bound of 2^50 bytes
    // is one pebibyte; the same goes for progress, which must stay between 0 and 1.
    for (const qint64 total : totals)
        QVERIFY2(total >= 0 && total <= (qint64(1) << 50), qPrintable(QString::number(total)));
    for (const double p : progresses)
        QVERIFY(p >= 0 && p <= 1);
    const QString runtimeText = formatRuntime(runtime);
    // A runtime below one second is left out of the sentence: "inf" gives "Playlist read: 1 parts,
    // saving as TS.", while "ordinary" has its six seconds after the number of parts.
    QVERIFY(job->log().contains(QStringLiteral("Playlist read: %1 parts%2, saving as TS.")
                                    .arg(durations.size())
                                    .arg(runtime >= 1 ? QStringLiteral(", ") + runtimeText : QString())));
}

// The body of a redirect is read only so far before the connection is dropped.
void TestDownloadJob::endlessRedirectBodyIsDropped()
{
    FakeHttpServer server;
    FakeResponse slow = FakeResponse::text(QByteArray(4000, 'v'), 200, "video/mp4");
    slow.delayMs = 1500; // the download goes on while the redirect's body would still be read
    server.route("/v.mp4", slow);
    EndlessServer endless;
    // Turns the endless server into a redirect whose body never ends. It is set before the job
    // starts, because the text is copied into the answer when the request arrives.
    endless.statusAndHeaders = "HTTP/1.1 302 Found\r\nLocation: " + server.baseUrl().toUtf8() + "/v.mp4\r\n";
    auto job = makeJob(endless.url(QStringLiteral("/hop")));
    waitFor(job->start());
    QCOMPARE(job->phase(), DownloadPhase::done);
    // A body read to its end would reach the server's own limit of 320 MiB, ten times what is
    // allowed here.
    QVERIFY2(endless.sent <= 32 * 1024 * 1024, qPrintable(QString::number(endless.sent)));
}

void TestDownloadJob::longCjkTitleIsSaved()
{
    DownloadRequest request;
    // The title needs 300 bytes in UTF-8, more than the 255 that common Linux file systems allow
    // for a name, so fileStem() has to shorten it.
    request.title = QString(100, QChar(0x96FB)); // 電, three bytes in UTF-8
    const QString stem = request.fileStem();
    FakeHttpServer server;
    server.route("/v.mp4", FakeResponse::text(QByteArray(4000, 'v'), 200, "video/mp4"));
    DownloadJob job(stem, {}, [&server]() -> QCoro::Task<StreamSource> { co_return StreamSource{server.baseUrl() + "/v.mp4", {}}; });
    waitFor(job.start());
    QCOMPARE(job.status(), QStringLiteral("Saved: 3.9 KB."));
    // The job uses the stem as it is given and only adds the extension, with no second shortening.
    QCOMPARE(outFiles(), QStringList{stem + QStringLiteral(".mp4")});
    // At least 60 characters, 180 bytes, must survive, and they must be whole: a cut inside a
    // three-byte character would spoil the name.
    QVERIFY(stem.startsWith(QString(60, QChar(0x96FB))));
    QCOMPARE(readFile(*job.finalPath()), QByteArray(4000, 'v'));
}

// Provides main() with a QCoreApplication, which gives the sockets an event loop without needing a
// display. The .moc file is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestDownloadJob)
#include "test_download_job.moc"
