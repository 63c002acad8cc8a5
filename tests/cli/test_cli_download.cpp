/*
 * Runs the command-line program as a child process and checks its exit code, its JSON on standard
 * output, its sentence on standard error and the files it leaves. init() gives each test an empty
 * data folder and an empty video folder, and runCli() hands both to the child, so several runs
 * within one test share a library while tests share nothing. The HTTP server lives in the test's
 * own thread, so any wait for the child has to keep the event loop turning or its requests go
 * unanswered. One test also opens the library in this process, to have two writers on one store.
 */
#include "downloads/download_library.h"
#include "support/aes_reference.h"
#include "support/wait_for.h"
#include "support/fake_http_server.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <openssl/evp.h>

#include <csignal>

namespace {

// An exitCode of -1 means the child did not start, crashed or was killed, so it cannot be mistaken
// for a code the program returned itself.
struct CliRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    // Gives an empty object when the output is not a JSON object. The downloads command prints an
    // array, so its output is parsed from out directly.
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

} // namespace

class TestCliDownload : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row.
    void init();
    void directFileIsSavedAndListed();
    void programAndToolShareTheLibrary();
    void encryptedPlaylistWithHeaders();
    void failureExitsWithSentence();
    void absurdDurationAndLongTitle();
    void interruptCancelsCleanly();
    void usageErrors_data();
    void usageErrors();

private:
    // Runs the CLI while this thread keeps serving the fake server.
    CliRun runCli(const QStringList &args, const std::function<void(QProcess &)> &whileRunning = {});
    // QDir sorts by name unless told otherwise, so the expected lists in the tests are written in
    // name order.
    QStringList savedFiles() const { return QDir(m_videos->path()).entryList(QDir::Files); }

    // Held by pointer so that init() can replace them; a QTemporaryDir deletes its folder when it
    // is destroyed.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QTemporaryDir> m_videos;
};

void TestCliDownload::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    m_videos = std::make_unique<QTemporaryDir>();
}

CliRun TestCliDownload::runCli(const QStringList &args, const std::function<void(QProcess &)> &whileRunning)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set only in the child's environment. A test that uses the library in this process has to set
    // the variable itself.
    env.insert(QStringLiteral("PELICORE_DOWNLOAD_DIR"), m_videos->path());
    process.setProcessEnvironment(env);
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(PELICORE_CLI_PATH), QStringList{"--data-dir", m_data->path()} + args);
    if (!process.waitForStarted(10'000))
        return {};
    // Runs before the wait below, so a callback that waits for something must turn the event loop
    // itself, as the QTRY macros do.
    if (whileRunning)
        whileRunning(process);
    // QSignalSpy::wait() counts only signals that arrive during the call. If the child already
    // ended inside whileRunning, waiting would last the full 60 seconds, hence the state check
    // first.
    if (process.state() != QProcess::NotRunning && !finished.wait(60'000))
        process.kill();
    // Collects a child that was just killed; for one that has already ended this returns at once.
    process.waitForFinished(5'000);
    CliRun result;
    // A child ended by a signal has no exit code of its own, so it is reported as -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

void TestCliDownload::directFileIsSavedAndListed()
{
    FakeHttpServer server;
    const QByteArray body(300'000, 'm');
    server.route("/movie/1.mkv", FakeResponse::text(body, 200, "video/x-matroska"));
    // Another download in progress: its part file must survive.
    QFile other(m_videos->path() + QStringLiteral("/Other.ts.part"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    // The colon in the title is there on purpose: the file name gets " - " in its place, while the
    // library entry keeps the title as typed.
    const CliRun run = runCli({"download", server.baseUrl() + "/movie/1.mkv", "--title", "Alien: Covenant"});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = run.json();
    const QString saved = m_videos->path() + QStringLiteral("/Alien - Covenant.mkv");
    QCOMPARE(json.value("phase").toString(), QStringLiteral("done"));
    QCOMPARE(json.value("finalPath").toString(), saved);
    QCOMPARE(json.value("bytes").toInteger(), 300'000);
    QCOMPARE(json.value("sourceKind").toString(), QStringLiteral("Direct file"));
    QCOMPARE(json.value("extension").toString(), QStringLiteral("mkv"));
    // A plain file has no playlist to give a resolution or a running time, so these stay at an
    // empty string and 0.
    QCOMPARE(json.value("resolution").toString(), QString());
    QCOMPARE(json.value("runtimeSeconds").toInt(), 0);
    // 300,000 bytes divided by 1024 is 292.97, shown rounded as 293 KB.
    QCOMPARE(json.value("log").toArray().last().toString(), QStringLiteral("Saved: 293 KB."));
    QCOMPARE(savedFiles(), (QStringList{"Alien - Covenant.mkv", "Other.ts.part"}));
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), body);
    QVERIFY(run.err.isEmpty()); // not a terminal: no progress line
    // What is sent when no --header names a User-Agent; encryptedPlaylistWithHeaders covers
    // replacing it.
    QCOMPARE(server.requests.first().header("User-Agent"), QByteArray("VLC/3.0.20 LibVLC/3.0.20"));

    // The same title again: a second file, one library entry.
    QCOMPARE(runCli({"download", server.baseUrl() + "/movie/1.mkv", "--title", "Alien: Covenant"}).exitCode, 0);
    // The first file is not overwritten. "(2)" sorts ahead of it because a space comes before a
    // full stop.
    QCOMPARE(savedFiles(), (QStringList{"Alien - Covenant (2).mkv", "Alien - Covenant.mkv", "Other.ts.part"}));
    const CliRun list = runCli({"downloads"});
    QCOMPARE(list.exitCode, 0);
    const QJsonArray entries = QJsonDocument::fromJson(list.out).array();
    QCOMPARE(entries.size(), 1);
    const QJsonObject entry = entries.first().toObject();
    // The single entry now points at the newer file; the older one stays on disk without an entry.
    QCOMPARE(entry.value("file_path").toString(), m_videos->path() + QStringLiteral("/Alien - Covenant (2).mkv"));
    QCOMPARE(entry.value("title").toString(), QStringLiteral("Alien: Covenant"));
    QCOMPARE(entry.value("kind").toString(), QStringLiteral("movie"));
    QCOMPARE(entry.value("bytes").toInteger(), 300'000);
    QCOMPARE(entry.value("source_host").toString(), QStringLiteral("127.0.0.1"));
    // The Z suffix marks the time as UTC.
    QVERIFY(entry.value("saved_at").toString().endsWith(QLatin1Char('Z')));
}

// The program's library (this process) and the tool (a second process) write
// the same store while both run: neither loses the other's entries.
void TestCliDownload::programAndToolShareTheLibrary()
{
    FakeHttpServer server;
    server.route("/movie/1.mp4", FakeResponse::text(QByteArray(1000, 'm'), 200, "video/mp4"));
    server.route("/movie/2.mp4", FakeResponse::text(QByteArray(2000, 'n'), 200, "video/mp4"));
    // The library object below runs in this process, which runCli's child environment does not
    // reach.
    qputenv("PELICORE_DOWNLOAD_DIR", m_videos->path().toUtf8());
    DownloadLibrary program(m_data->path());
    program.setSweepOnLoad(false);
    waitFor(program.load());

    // Saved after program.load(), so the library in this process has not read this entry when it
    // adds its own. An add that wrote back only what it had loaded would drop it.
    QCOMPARE(runCli({"download", server.baseUrl() + "/movie/1.mp4", "--title", "From Tool"}).exitCode, 0);
    const QString ours = m_videos->path() + QStringLiteral("/From Program.mp4");
    QFile file(ours);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("saved by the program");
    file.close();
    DownloadEntry entry;
    entry.id = QStringLiteral("svc:movie:7");
    entry.title = QStringLiteral("From Program");
    entry.filePath = ours;
    // The length of the text written to the file above.
    entry.bytes = 20;
    entry.savedAt = QDateTime::currentDateTime();
    waitFor(program.add(entry));

    auto titles = [](const QJsonArray &list) {
        QStringList out;
        for (const QJsonValue &v : list)
            out << v.toObject().value("title").toString();
        return out;
    };
    // The newest entry comes first. Both titles are read back by a separate process, so they were
    // really written to the store.
    QCOMPARE(titles(QJsonDocument::fromJson(runCli({"downloads"}).out).array()),
             (QStringList{"From Program", "From Tool"}));
    QCOMPARE(program.entries().size(), 2);

    // And the other way round: the tool's next title does not drop ours.
    QCOMPARE(runCli({"download", server.baseUrl() + "/movie/2.mp4", "--title", "Second Tool"}).exitCode, 0);
    // Takes in the entry the tool has just written before the count is checked.
    program.refresh();
    QCOMPARE(program.entries().size(), 3);
    QCOMPARE(program.entries().first().title, QStringLiteral("Second Tool"));
    // The last entry is the oldest, "From Tool". The listing that follows shows that the removal
    // reached the store and took nothing else with it.
    waitFor(program.remove(program.entries().last()));
    QCOMPARE(titles(QJsonDocument::fromJson(runCli({"downloads"}).out).array()),
             (QStringList{"Second Tool", "From Program"}));
    qunsetenv("PELICORE_DOWNLOAD_DIR");
}

void TestCliDownload::encryptedPlaylistWithHeaders()
{
    const QByteArray key = QByteArray::fromHex("8899aabbccddeeff0011223344556677");
    QByteArray plain;
    FakeHttpServer server;
    // The key line gives no IV. HLS then uses the segment's media sequence number, counting from
    // 40 here, as a 16-byte big-endian value.
    QByteArray playlist = "#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:40\n#EXT-X-KEY:METHOD=AES-128,URI=\"/keys/1\"\n";
    for (int i = 0; i < 6; ++i) {
        // Length and letter differ for each segment (9400 bytes of 'a', 9588 of 'b' and so on), so
        // a missing or swapped segment shows in the final comparison. 9400 is not a multiple of
        // 16, so padding has to be removed as well.
        const QByteArray part(188 * (50 + i), char('a' + i));
        plain += part;
        QByteArray iv(16, '\0');
        // Segment 0 gets 40 and segment 5 gets 45, which all fit in the last byte; the other
        // fifteen stay zero.
        iv[15] = char(40 + i);
        const QByteArray path = "/seg/" + QByteArray::number(i) + ".ts";
        server.route(path, FakeResponse::text(referenceAes128CbcEncrypt(part, key, iv), 200, "video/mp2t"));
        playlist += "#EXTINF:10.0,\n" + path + "\n";
    }
    playlist += "#EXT-X-ENDLIST\n";
    server.route("/keys/1", FakeResponse::text(key, 200, "application/octet-stream"));
    server.route("/index.m3u8", FakeResponse::text(playlist, 200, "application/vnd.apple.mpegurl"));
    // The variant's address is relative to the master playlist, while the key and segments use
    // absolute paths, so both ways of resolving are covered.
    server.route("/master.m3u8", FakeResponse::text("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=900000,RESOLUTION=854x480\n"
                                                    "index.m3u8\n",
                                                    200, "application/vnd.apple.mpegurl"));

    const CliRun run = runCli({"download", server.baseUrl() + "/master.m3u8", "--title", "Show", "--subtitle",
                               "S01E02", "--kind", "episode", "--header", "Cookie: token=abc; x=1", "--header",
                               "User-Agent: MAG250"});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = run.json();
    QCOMPARE(json.value("phase").toString(), QStringLiteral("done"));
    QCOMPARE(json.value("extension").toString(), QStringLiteral("ts"));
    QCOMPARE(json.value("sourceKind").toString(), QStringLiteral("HLS playlist"));
    QCOMPARE(json.value("resolution").toString(), QStringLiteral("854x480"));
    // Six segments of 10 seconds each.
    QCOMPARE(json.value("runtimeSeconds").toInt(), 60);
    QVERIFY(json.value("log").toArray().contains(QStringLiteral("One quality offered (854x480).")));
    QFile file(m_videos->path() + QStringLiteral("/Show - S01E02.ts"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == plain);
    // Covers the playlists and the key as well as the segments: the given headers have to go out
    // with every request. The cookie value holds "=" and ";" and must arrive unchanged.
    for (const FakeRequest &r : server.requests) {
        QCOMPARE(r.header("Cookie"), QByteArray("token=abc; x=1"));
        QCOMPARE(r.header("User-Agent"), QByteArray("MAG250"));
        QCOMPARE(r.header("Accept-Encoding"), QByteArray("identity"));
    }
    const QJsonArray entries = QJsonDocument::fromJson(runCli({"downloads"}).out).array();
    QCOMPARE(entries.size(), 1);
    // With no service involved the part before the first colon is empty; kind, title and subtitle
    // follow.
    QCOMPARE(entries.first().toObject().value("id").toString(), QStringLiteral(":episode:Show:S01E02"));
    QCOMPARE(entries.first().toObject().value("duration").toInt(), 60);
    QCOMPARE(entries.first().toObject().value("kind").toString(), QStringLiteral("episode"));
}

void TestCliDownload::failureExitsWithSentence()
{
    FakeHttpServer server;
    const CliRun run = runCli({"download", server.baseUrl() + "/nothing.mp4", "--title", "Nope"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.json().value("phase").toString(), QStringLiteral("failed"));
    // isNull() is false for a missing key, so finalPath has to be present and written as null.
    QVERIFY(run.json().value("finalPath").isNull());
    // The whole of standard error is this one sentence; the JSON report still goes to standard
    // output.
    QCOMPARE(run.err.trimmed(), QByteArray("The video server has no such file (HTTP 404). The title may have been removed."));
    QVERIFY(savedFiles().isEmpty());
    QCOMPARE(QJsonDocument::fromJson(runCli({"downloads"}).out).array().size(), 0);
}

// A playlist's duration of 1e30 seconds once came out as runtimeSeconds
// -9223372036854775808, and a 100-character CJK title could not be saved.
void TestCliDownload::absurdDurationAndLongTitle()
{
    FakeHttpServer server;
    server.route("/list.m3u8", FakeResponse::text("#EXTM3U\n#EXTINF:1e30,\n/s0.ts\n#EXT-X-ENDLIST\n", 200,
                                                  "application/vnd.apple.mpegurl"));
    server.route("/s0.ts", FakeResponse::text(QByteArray(4096, 'a'), 200, "video/mp2t"));
    const QString title(100, QChar(0x6620)); // 映, three bytes in UTF-8
    const CliRun run = runCli({"download", server.baseUrl() + "/list.m3u8", "--title", title});
    QCOMPARE(run.exitCode, 0);
    // The 1e30 seconds are capped at one day, 86,400 seconds.
    QCOMPARE(run.json().value("runtimeSeconds").toInteger(), 24 * 60 * 60);
    // 100 characters at three bytes each make 300 bytes, more than the 255 that common file
    // systems allow for a name. The stem is cut between characters: 66 of them take 198 bytes.
    const QString stem(66, QChar(0x6620));
    QCOMPARE(savedFiles(), QStringList{stem + QStringLiteral(".ts")});
    QCOMPARE(run.json().value("finalPath").toString(), m_videos->path() + QLatin1Char('/') + stem + QStringLiteral(".ts"));
    const QJsonArray entries = QJsonDocument::fromJson(runCli({"downloads"}).out).array();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().toObject().value("duration").toInteger(), 24 * 60 * 60);
    // Only the file name is shortened; the entry keeps all 100 characters.
    QCOMPARE(entries.first().toObject().value("title").toString(), title);
}

void TestCliDownload::interruptCancelsCleanly()
{
    FakeHttpServer server;
    server.route("/list.m3u8", FakeResponse::text("#EXTM3U\n#EXTINF:4,\n/s0.ts\n#EXTINF:4,\n/s1.ts\n#EXT-X-ENDLIST\n",
                                                  200, "application/vnd.apple.mpegurl"));
    server.route("/s0.ts", FakeResponse::text(QByteArray(4096, 'a'), 200, "video/mp2t"));
    // Sends 1000 of its 100,000 bytes and then stops, so the download cannot finish before the
    // signal is sent.
    FakeResponse stalled = FakeResponse::text(QByteArray(100'000, 'b'), 200, "video/mp2t");
    stalled.stall = true;
    stalled.stallAfterBytes = 1000;
    server.route("/s1.ts", stalled);
    bool sawPart = false;
    const CliRun run = runCli({"download", server.baseUrl() + "/list.m3u8", "--title", "Stopped Film"},
                              [&](QProcess &process) {
                                  // Waits until the second segment has been requested and a file
                                  // exists, so the interrupt lands in the middle of a download.
                                  // These macros turn the event loop, which lets the server answer
                                  // meanwhile. A failed check leaves only this lambda, and sawPart
                                  // then stays false.
                                  QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/s1.ts"), 1, 20'000);
                                  QTRY_VERIFY_WITH_TIMEOUT(!savedFiles().isEmpty(), 10'000);
                                  sawPart = savedFiles().first().endsWith(QLatin1String(".part"));
                                  ::kill(pid_t(process.processId()), SIGINT);
                              });
    QVERIFY(sawPart);
    // 130 is 128 plus 2, the number of SIGINT, as shells report it. Dying from the signal itself
    // would give -1 here, so the program must have caught it and exited normally.
    QVERIFY2(run.exitCode == 130, run.err.constData());
    const QJsonObject json = run.json();
    QCOMPARE(json.value("phase").toString(), QStringLiteral("cancelled"));
    const QJsonArray log = json.value("log").toArray();
    QCOMPARE(log.at(log.size() - 2).toString(), QStringLiteral("Cancelling…"));
    QCOMPARE(log.last().toString(), QStringLiteral("Cancelled. Nothing was kept."));
    QVERIFY(savedFiles().isEmpty()); // no part file left
}

// Each row is one command line that has to be refused; usageErrors() runs once for each. No server
// is started for them.
void TestCliDownload::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no title") << QStringList{"download", "http://127.0.0.1:9/a.mp4"};
    QTest::newRow("no url") << QStringList{"download", "--title", "X"};
    QTest::newRow("bad kind") << QStringList{"download", "http://127.0.0.1:9/a.mp4", "--title", "X", "--kind", "song"};
    // The header text has no colon to part a name from a value.
    QTest::newRow("bad header") << QStringList{"download", "http://127.0.0.1:9/a.mp4", "--title", "X", "--header", "novalue"};
    QTest::newRow("downloads takes nothing") << QStringList{"downloads", "extra"};
}

void TestCliDownload::usageErrors()
{
    QFETCH(QStringList, args);
    const CliRun run = runCli(args);
    QCOMPARE(run.exitCode, 1);
    // A failed download also exits with 1 but prints a JSON report; a usage error leaves standard
    // output empty.
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.trimmed().isEmpty());
    QVERIFY(run.err.trimmed().endsWith('.'));
}

QTEST_GUILESS_MAIN(TestCliDownload)
#include "test_cli_download.moc"
