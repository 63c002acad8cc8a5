/*
 * Checks that a stopped download goes on from the bytes already on disk, for a single file and for
 * an encrypted HLS playlist. A first DownloadJob is paused from its own changed signal, which
 * leaves a part file and a resume note beside it. A second job gets just the target path and has
 * to continue from those two. The fake server makes the first answer slow or hanging, so the stop
 * comes before the end, and records the requests, which show what was fetched again. The last test
 * does the same with the command line program in a process of its own, killed in mid-download.
 */
#include "downloads/download_job.h"
#include "downloads/download_library.h"
#include "support/aes_reference.h"
#include "support/cli_runner.h"
#include "support/fake_http_server.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Gives empty bytes when the file cannot be opened. The polling below relies on this while a note
// has not been written yet.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The same seed gives the same bytes, so a second call can serve identical content. `size` must be
// a multiple of 4, as whole 32-bit words are filled.
QByteArray noise(qsizetype size, quint32 seed)
{
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    gen.fillRange(reinterpret_cast<quint32 *>(out.data()), size / 4);
    return out;
}

// The job is returned unstarted and without a target path. A test that continues an earlier
// download calls setTargetPath() before start(). `links`, if given, counts how often the job asks
// for a link.
std::unique_ptr<DownloadJob> makeJob(const QString &url, int *links = nullptr)
{
    auto job = std::make_unique<DownloadJob>(QStringLiteral("Resumed Title"), QMap<QString, QString>{},
                                             [url, links]() -> QCoro::Task<StreamSource> {
                                                 if (links)
                                                     ++*links;
                                                 co_return StreamSource{url, {}};
                                             });
    // Must be set before start(): the tests expect the part and its note to remain after a pause.
    job->setResumable(true);
    job->setTickInterval(std::chrono::milliseconds(10));
    return job;
}

// 16 bytes, the key size of AES-128. The server hands out the same bytes at /key.bin that the
// parts are encrypted with.
const QByteArray kKey = QByteArray::fromHex("00112233445566778899aabbccddeeff");

// Without an IV in the playlist, HLS uses the part's sequence number as a 16-byte big-endian
// value. Part 3 gets fifteen zero bytes and then 3. Only the last byte is set, so this works for
// indices up to 255.
QByteArray ivFor(int index)
{
    QByteArray iv(16, '\0');
    iv[15] = char(index);
    return iv;
}

// An AES-128 VOD playlist of `count` parts of distinct content; `plain` gets
// what the saved file must hold.
QByteArray servedHls(FakeHttpServer &server, int count, QByteArray *plain, int slowFrom = -1, bool stallSlow = false)
{
    // The sequence starts at 0, so a part's number equals its loop index and ivFor(i) fits. The
    // key line applies to the parts that follow it.
    QByteArray list = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-KEY:METHOD=AES-128,URI=\"/key.bin\"\n";
    for (int i = 0; i < count; ++i) {
        // Lengths grow by 16 bytes (40000, 40016, 40032), so a lost, doubled or swapped part
        // changes the joined file. The clear bytes are appended to `plain`, which must not be
        // null.
        const QByteArray part = noise(40'000 + i * 16, 100 + i);
        *plain += part;
        FakeResponse r;
        r.headers = {{"Content-Type", "video/mp2t"}};
        r.body = referenceAes128CbcEncrypt(part, kKey, ivFor(i));
        // -1 leaves all parts fast. With count 10 and slowFrom 4, parts 0 to 3 come at once and 4
        // to 9 are held back.
        if (slowFrom >= 0 && i >= slowFrom) {
            // A stalled part stops after 10 bytes and cannot complete, so a job gets no further
            // than slowFrom. A delayed part does arrive, only 400 ms later.
            if (stallSlow) {
                r.stall = true;
                r.stallAfterBytes = 10;
            } else {
                r.delayMs = 400;
            }
        }
        // The paths depend on the index alone, so calling this function again gives the same paths
        // new answers.
        server.route("/s" + QByteArray::number(i) + ".ts", r);
        list += "#EXTINF:2.0,\n/s" + QByteArray::number(i) + ".ts\n";
    }
    list += "#EXT-X-ENDLIST\n";
    server.route("/key.bin", FakeResponse::text(kKey, 200, "application/octet-stream"));
    server.route("/list.m3u8", FakeResponse::text(list, 200, "application/vnd.apple.mpegurl"));
    return list;
}

} // namespace

class TestDownloadResume : public QObject
{
    Q_OBJECT
private slots:
    // Run around each test function, and around each row of the data-driven one.
    void init();
    void cleanup();

    void directResumesWithRangeAndIfRange();
    void changedValidatorStartsOver();
    void hlsResumeRefetchesNoWrittenPart();
    void pausedPartSurvivesTheSweep();
    void killedProcessResumes_data();
    void killedProcessResumes();

private:
    // Valid between init() and cleanup() only, as m_out is null outside them.
    QString outDir() const { return m_out->path(); }
    std::unique_ptr<QTemporaryDir> m_out;
    std::unique_ptr<QTemporaryDir> m_data;
};

void TestDownloadResume::init()
{
    m_out = std::make_unique<QTemporaryDir>();
    m_data = std::make_unique<QTemporaryDir>();
    // The jobs, and the command line program started later, take their download folder from this
    // variable, so it is set before either exists.
    qputenv("PELICORE_DOWNLOAD_DIR", m_out->path().toUtf8());
}

void TestDownloadResume::cleanup()
{
    qunsetenv("PELICORE_DOWNLOAD_DIR");
    m_out.reset();
    m_data.reset();
}

void TestDownloadResume::directResumesWithRangeAndIfRange()
{
    const QByteArray body = noise(3 * 1024 * 1024, 7);
    FakeHttpServer server;
    // Two answers with the same body and tag: `r` comes whole, `hanging` stops at 2 of 3 MB. A
    // request without a Range gets the hanging one, so the first job cannot finish even if its
    // pause comes late.
    FakeResponse r;
    r.headers = {{"Content-Type", "video/mp4"}, {"ETag", "\"v1\""}};
    r.body = body;
    r.chunkBytes = 32 * 1024;
    FakeResponse hanging = r;
    hanging.stall = true;
    hanging.stallAfterBytes = 2 * 1024 * 1024;
    server.setHandler([&](const FakeRequest &request) { return request.hasHeader("Range") ? r : hanging; });

    auto first = makeJob(server.baseUrl() + "/film.mp4");
    // Pausing from the signal stops the job in mid-transfer. The signal may fire again above 1 MB,
    // and pause() is then called again.
    connect(first.get(), &DownloadJob::changed, this, [&]() {
        if (first->bytesReceived() >= 1024 * 1024)
            first->pause();
    });
    waitFor(first->start(), 30'000);
    // A paused job ends in the same phase as a cancelled one; wasPaused() is what tells them
    // apart.
    QCOMPARE(first->phase(), DownloadPhase::cancelled);
    QVERIFY(first->wasPaused());
    QCOMPARE(first->log().last(), QStringLiteral("Paused."));
    const QString part = first->partPath().value_or(QString());
    QVERIFY(QFileInfo::exists(part));
    QVERIFY(QFileInfo::exists(DownloadJob::resumeNotePath(part)));
    // Where the pause lands depends on timing, so the size is measured, and later checks are made
    // against it. The part must be an exact beginning of the body, or the rest would be joined on
    // at the wrong place.
    const qint64 kept = QFileInfo(part).size();
    QVERIFY(kept > 0 && kept < body.size());
    QCOMPARE(readFile(part), body.left(kept));

    // A new job object, as after a restart: only the path is known.
    int links = 0;
    auto second = makeJob(server.baseUrl() + "/film.mp4", &links);
    // The path is copied over before the first job is destroyed, so from here on the two share
    // nothing but the files on disk.
    second->setTargetPath(*first->finalPath());
    first.reset();
    waitFor(second->start(), 30'000);
    QCOMPARE(second->phase(), DownloadPhase::done);
    // The second job asks for a link of its own, once.
    QCOMPARE(links, 1);
    QCOMPARE(readFile(second->finalPath().value_or(QString())), body);
    const FakeRequest last = server.requests.last();
    QCOMPARE(last.header("Range"), "bytes=" + QByteArray::number(kept) + '-');
    QCOMPARE(last.header("If-Range"), QByteArray("\"v1\""));
    // Only what was missing came again.
    QCOMPARE(second->bytesFetched(), body.size() - kept);
    // Once the file is complete, neither the part nor its note may stay behind.
    QVERIFY(!QFileInfo::exists(part));
    QVERIFY(!QFileInfo::exists(DownloadJob::resumeNotePath(part)));
}

void TestDownloadResume::changedValidatorStartsOver()
{
    const QByteArray oldBody = noise(2 * 1024 * 1024, 1);
    // Other content and 100 bytes longer, so a file joined from old and new bytes would be wrong
    // in content and length.
    const QByteArray newBody = noise(2 * 1024 * 1024 + 100, 2);
    QByteArray body = oldBody;
    QByteArray etag = "\"old\"";
    bool hang = true;
    FakeHttpServer server;
    // The handler reads body, etag and hang by reference at each request. Changing them between
    // the two jobs is what replaces the file on the server.
    server.setHandler([&](const FakeRequest &request) {
        FakeResponse r;
        r.headers = {{"Content-Type", "video/mp4"}, {"ETag", etag}};
        r.body = body;
        r.chunkBytes = 32 * 1024;
        // The first answer hangs half-way, so the pause comes before the end.
        r.stall = hang;
        r.stallAfterBytes = 1024 * 1024;
        // If-Range: the range only while the file is the one the validator names.
        if (request.hasHeader("If-Range") && request.header("If-Range") != etag)
            r.honourRange = false;
        // With honourRange off, the answer is the whole body although a Range was asked for. The
        // job has to notice this and must not append it to the old part.
        return r;
    });
    auto first = makeJob(server.baseUrl() + "/film.mp4");
    connect(first.get(), &DownloadJob::changed, this, [&]() {
        if (first->bytesReceived() >= 512 * 1024)
            first->pause();
    });
    waitFor(first->start(), 30'000);
    QVERIFY(first->wasPaused());

    // All three change together: new bytes under the old tag would be joined to the old part, and
    // with `hang` still set the second job would not finish.
    body = newBody;
    etag = "\"new\"";
    hang = false;
    auto second = makeJob(server.baseUrl() + "/film.mp4");
    second->setTargetPath(*first->finalPath());
    waitFor(second->start(), 30'000);
    QCOMPARE(second->phase(), DownloadPhase::done);
    // The old tag can only come from the note on disk, as the second job has not seen the first
    // answer.
    QCOMPARE(server.requests.last().header("If-Range"), QByteArray("\"old\""));
    QVERIFY(second->log().contains(QStringLiteral("The saved part cannot be continued; starting over.")));
    QCOMPARE(readFile(*second->finalPath()), newBody);
}

void TestDownloadResume::hlsResumeRefetchesNoWrittenPart()
{
    FakeHttpServer server;
    QByteArray plain;
    // Parts 4 to 9 take 400 ms each, so a pause after four finished parts comes well before the
    // tenth.
    servedHls(server, 10, &plain, 4);
    auto first = makeJob(server.baseUrl() + "/list.m3u8");
    connect(first.get(), &DownloadJob::changed, this, [&]() {
        if (first->partsDone() >= 4)
            first->pause();
    });
    waitFor(first->start(), 30'000);
    QVERIFY(first->wasPaused());
    // May be more than 4 if another part was written before the job stopped, so the checks below
    // use the real count.
    const int written = first->partsDone();
    QVERIFY(written >= 4 && written < 10);
    const QString part = *first->partPath();
    const QJsonObject note = QJsonDocument::fromJson(readFile(DownloadJob::resumeNotePath(part))).object();
    // The note and the part file must agree on how much is written. A note that is ahead would
    // leave a gap, and one that is behind would repeat a part.
    QCOMPARE(note.value("parts").toInt(), written);
    QCOMPARE(note.value("bytes").toInteger(), QFileInfo(part).size());

    int links = 0;
    // Counted between the two runs, to tell the second run's key requests from those of the first.
    const int keyRequests = server.requestCount("/key.bin");
    auto second = makeJob(server.baseUrl() + "/list.m3u8", &links);
    second->setTargetPath(*first->finalPath());
    waitFor(second->start(), 30'000);
    QCOMPARE(second->phase(), DownloadPhase::done);
    QCOMPARE(links, 1);
    // The log counts from 1: with 4 parts written, the next is "part 5 of 10".
    QVERIFY(second->log().contains(QStringLiteral("Resuming at part %1 of 10.").arg(written + 1)));
    QCOMPARE(readFile(*second->finalPath()), plain);
    // Counted over both runs: a written part was asked for once, by the first job. Later parts may
    // have been asked for twice, if the pause caught them on the way.
    for (int i = 0; i < written; ++i)
        QCOMPARE(server.requestCount("/s" + QByteArray::number(i) + ".ts"), 1);
    // The key is asked again by the resumed run.
    QVERIFY(server.requestCount("/key.bin") > keyRequests);
    // Once per run, since the second job reads the playlist afresh.
    QCOMPARE(server.requestCount("/list.m3u8"), 2);
}

void TestDownloadResume::pausedPartSurvivesTheSweep()
{
    const QByteArray body = noise(1024 * 1024, 3);
    FakeHttpServer server;
    server.setHandler([&](const FakeRequest &request) {
        FakeResponse r;
        // Has no ETag on purpose, so that the date is the only validator the note can keep.
        r.headers = {{"Content-Type", "video/mp4"}, {"Last-Modified", "Tue, 01 Dec 2026 10:00:00 GMT"}};
        r.body = body;
        // The first answer hangs after 200 KB, so the pause comes before the end.
        if (!request.hasHeader("Range")) {
            r.stall = true;
            r.stallAfterBytes = 200 * 1024;
        }
        return r;
    });
    auto job = makeJob(server.baseUrl() + "/film.mp4");
    // Pauses from 100 KB on, while the answer stops at 200 KB of 1 MB.
    connect(job.get(), &DownloadJob::changed, this, [&]() {
        if (job->bytesReceived() >= 100 * 1024)
            job->pause();
    });
    waitFor(job->start(), 30'000);
    const QString part = *job->partPath();
    // A leftover without a note next to it, and a note without its part.
    QFile stray(outDir() + "/Other.mp4.pelicore.part");
    // These files are in place before the library is loaded, because loading is what sets off the
    // sweep.
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    QFile orphan(outDir() + "/Gone.mp4.pelicore.part.resume");
    QVERIFY(orphan.open(QIODevice::WriteOnly));
    orphan.close();
    // The part of a plain download (not to be resumed) that a crash left, with its note.
    QFile plain(outDir() + "/Plain.mp4.pelicore.part");
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("x");
    plain.close();
    QFile plainNote(outDir() + "/Plain.mp4.pelicore.part.resume");
    QVERIFY(plainNote.open(QIODevice::WriteOnly));
    // Part and note are both present here, so the pair alone does not save them: "keep" set to
    // false marks them as leftovers.
    plainNote.write(R"({"kind":"direct","keep":false})");
    plainNote.close();

    DownloadLibrary library(m_data->path());
    waitFor(library.load(), 10'000);
    // The sweep may still be at work when load() has finished, so the removals are polled for.
    QTRY_VERIFY(!QFileInfo::exists(stray.fileName()));
    QTRY_VERIFY(!QFileInfo::exists(orphan.fileName()));
    QTRY_VERIFY(!QFileInfo::exists(plain.fileName()));
    QTRY_VERIFY(!QFileInfo::exists(plainNote.fileName()));
    // Looked at after the four leftovers have gone. Before that, the paused part might exist
    // merely because the sweep had not begun.
    QVERIFY(QFileInfo::exists(part));
    QVERIFY(QFileInfo::exists(DownloadJob::resumeNotePath(part)));

    // Last-Modified serves as the validator when there is no ETag.
    auto second = makeJob(server.baseUrl() + "/film.mp4");
    second->setTargetPath(*job->finalPath());
    // The part is continued for real, which shows that the sweep left its content as it was.
    waitFor(second->start(), 30'000);
    QCOMPARE(server.requests.last().header("If-Range"), QByteArray("Tue, 01 Dec 2026 10:00:00 GMT"));
    QCOMPARE(readFile(*second->finalPath()), body);
}

void TestDownloadResume::killedProcessResumes_data()
{
    QTest::addColumn<bool>("hls");
    QTest::newRow("direct file") << false;
    QTest::newRow("HLS AES-128") << true;
}

// kill -9 of a downloading pelicore-cli, then `download --resume`: the file
// comes out byte-identical to the source, and no written part is fetched again.
void TestDownloadResume::killedProcessResumes()
{
    QFETCH(bool, hls);
    FakeHttpServer server;
    QByteArray expected;
    QString url;
    bool stalling = true;
    const QByteArray body = noise(4 * 1024 * 1024, 11);
    if (hls) {
        // Parts 0 to 5 come whole, and 6 to 11 stop after 10 bytes. The program therefore comes to
        // rest with six parts written, and the moment of the kill is the same in each run.
        servedHls(server, 12, &expected, 6, true);
        url = server.baseUrl() + "/list.m3u8";
    } else {
        expected = body;
        // Gives the full body even when a Range is asked for; cutting it to size is left to the
        // fake server.
        server.setHandler([&](const FakeRequest &) {
            FakeResponse r;
            r.headers = {{"Content-Type", "video/mp4"}, {"ETag", "\"same\""}};
            r.body = body;
            // The first answer stops half-way and hangs, as a dropped line does.
            if (stalling) {
                r.stall = true;
                r.stallAfterBytes = body.size() / 2;
            }
            return r;
        });
        url = server.baseUrl() + "/film.mp4";
    }
    // Both runs use the same arguments. The same title and folders lead the second run to the part
    // the first one left.
    const QStringList args{"--data-dir", m_data->path(), "download", url, "--title", "Killed Title", "--resume"};

    QProcess process;
    // A real process is needed, because a kill must take away its memory and leave nothing but the
    // files.
    process.start(QStringLiteral(PELICORE_CLI_PATH), args);
    QVERIFY(process.waitForStarted());
    const QString part = outDir() + (hls ? "/Killed Title.ts.pelicore.part" : "/Killed Title.mp4.pelicore.part");
    const QString notePath = DownloadJob::resumeNotePath(part);
    if (hls) {
        // Until the note exists it reads as empty, which counts as 0 parts, so the wait simply
        // goes on.
        QTRY_VERIFY_WITH_TIMEOUT(QJsonDocument::fromJson(readFile(notePath)).object().value("parts").toInt() == 6, 30'000);
    } else {
        // The server stops at 2097152 bytes. The wait ends 64 KB short of that, at 2031616,
        // because received bytes may not all be in the file yet.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(part).size() >= body.size() / 2 - 64 * 1024, 30'000);
    }
    process.kill(); // SIGKILL: nothing of the program runs any more
    QVERIFY(process.waitForFinished());
    // Proves that the program was still running when it was killed; one that had already finished
    // would show a normal exit.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFileInfo::exists(part));
    QVERIFY(QFileInfo::exists(notePath));
    // Measured after the process has ended, so the size can no longer change.
    const qint64 kept = QFileInfo(part).size();

    // Everything answers now.
    stalling = false;
    // The HLS answers were fixed when they were registered and do not look at `stalling`, so they
    // are registered again without the stall. The seeds are the same, so the bytes are too, and
    // `again` is not needed afterwards.
    if (hls) {
        QByteArray again;
        servedHls(server, 12, &again);
    }
    const int before = int(server.requests.size());
    const CliRun run = runCliProcess(args);
    QCOMPARE(run.exitCode, 0);
    // The program prints its final state as JSON on standard output, and the path of the finished
    // file is taken from there.
    const QJsonObject state = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(state.value("phase").toString(), QStringLiteral("done"));
    QCOMPARE(readFile(state.value("finalPath").toString()), expected);
    QVERIFY(!QFileInfo::exists(part));
    QVERIFY(!QFileInfo::exists(notePath));
    if (hls) {
        // One request each over both runs: the six parts written before the kill were not fetched
        // again.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(server.requestCount("/s" + QByteArray::number(i) + ".ts"), 1);
    } else {
        // The second run makes a single request, and that one already starts at the first missing
        // byte.
        QCOMPARE(server.requests.size(), before + 1);
        QCOMPARE(server.requests.last().header("Range"), "bytes=" + QByteArray::number(kept) + '-');
    }
}

// Starts the tests with an event loop but no GUI. The .moc include must follow, as the Q_OBJECT
// class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestDownloadResume)
#include "test_download_resume.moc"
