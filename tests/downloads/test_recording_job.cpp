#include "core/connection_budget.h"
#include "downloads/download_library.h"
#include "downloads/download_exception.h"
#include "downloads/recording_job.h"
#include "downloads/recordings.h"
#include "support/aes_reference.h"
#include "support/cli_runner.h"
#include "support/fake_clock.h"
#include "support/fake_http_server.h"
#include "support/wait_for.h"

#include <QFile>
#include <QSignalSpy>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QByteArray kKey = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");

QByteArray partBody(qint64 sequence)
{
    return QByteArray(1000 + int(sequence % 7) * 16, char('A' + sequence % 26)) + QByteArray::number(sequence);
}

QByteArray ivOf(qint64 sequence)
{
    QByteArray iv(16, '\0');
    for (int i = 0; i < 8; ++i)
        iv[15 - i] = char((sequence >> (8 * i)) & 0xff);
    return iv;
}

// A live AES-128 playlist of a three-part window that moves on by one part
// at every read of the playlist.
class LiveChannelServer
{
public:
    LiveChannelServer()
    {
        server.setHandler([this](const FakeRequest &request) {
            const QByteArray path = request.path();
            if (path == "/key.bin")
                return FakeResponse::text(kKey, 200, "application/octet-stream");
            if (path == "/live.m3u8") {
                ++reads;
                if (down > 0) {
                    --down;
                    head += skipWhileDown;
                    return FakeResponse::text("gone", 503);
                }
                ++head;
                QByteArray list = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:" + QByteArray::number(head - 2)
                                  + "\n#EXT-X-KEY:METHOD=AES-128,URI=\"/key.bin\"\n";
                for (qint64 s = head - 2; s <= head; ++s)
                    list += "#EXTINF:2.0,\n/p" + QByteArray::number(s) + ".ts\n";
                if (endAt && head >= *endAt)
                    list += "#EXT-X-ENDLIST\n";
                return FakeResponse::text(list, 200, "application/vnd.apple.mpegurl");
            }
            if (path.startsWith("/p")) {
                const qint64 s = path.mid(2).chopped(3).toLongLong();
                FakeResponse r;
                r.headers = {{"Content-Type", "video/mp2t"}};
                r.body = referenceAes128CbcEncrypt(partBody(s), kKey, ivOf(s));
                return r;
            }
            return FakeResponse::text("no", 404);
        });
    }
    FakeHttpServer server;
    qint64 head = 100;
    int reads = 0;
    int down = 0;
    qint64 skipWhileDown = 0;
    std::optional<qint64> endAt;
};

} // namespace

class TestRecordingJob : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_out = std::make_unique<QTemporaryDir>();
        qputenv("PELICORE_DOWNLOAD_DIR", m_out->path().toUtf8());
    }
    void cleanup()
    {
        qunsetenv("PELICORE_DOWNLOAD_DIR");
        m_out.reset();
    }

    // The channel drops mid-way: a fresh link is asked, the recording goes on
    // in the same file, and the parts missed are noted as a gap.
    void dropMidWayKeepsOneFileAndLogsTheGap()
    {
        FakeClock clock;
        LiveChannelServer live;
        int links = 0;
        const QString url = live.server.baseUrl() + QStringLiteral("/live.m3u8");
        RecordingJob job(QStringLiteral("Channel One"), {}, [&links, url]() -> QCoro::Task<StreamSource> {
            ++links;
            co_return StreamSource{url, {}};
        });
        QList<qint64> recorded;
        connect(&job, &RecordingJob::changed, this, [&]() {
            // After six parts the line drops for two reads, during which the
            // channel moves on by three parts each time.
            if (job.partsWritten() == 6 && live.reads < 100 && live.down == 0 && live.skipWhileDown == 0) {
                live.down = 2;
                live.skipWhileDown = 3;
            }
            if (job.partsWritten() >= 12)
                job.stop();
        });
        waitFor(job.start(), 30'000);
        QCOMPARE(job.phase(), RecordingJob::Phase::done);
        QVERIFY(links >= 2);
        QCOMPARE(job.gaps(), 1);
        QVERIFY2(job.log().join(u'\n').contains(QRegularExpression(QStringLiteral("A gap: \\d+ parts \\(about \\d+ s\\) are missing"))),
                 qPrintable(job.log().join(u'\n')));
        // One file, the parts in order: the first six, then from after the gap.
        QCOMPARE(QDir(m_out->path()).entryList(QDir::Files).size(), 1);
        QFile file(*job.finalPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray all = file.readAll();
        QByteArray expected;
        for (qint64 s = 101; s <= 106; ++s)
            expected += partBody(s);
        QVERIFY(all.startsWith(expected));
        QCOMPARE(all.size(), job.bytesWritten());
        // Right after the sixth part comes the first after the gap the log names.
        const auto gap = QRegularExpression(QStringLiteral("A gap: (\\d+) parts")).match(job.log().join(u'\n'));
        QVERIFY(gap.hasMatch());
        const qint64 missing = gap.captured(1).toLongLong();
        QVERIFY(missing >= 3);
        QVERIFY(all.mid(expected.size()).startsWith(partBody(106 + missing + 1)));
        for (qint64 s = 107; s <= 106 + missing; ++s)
            QVERIFY(!all.contains(partBody(s)));
    }

    // Recording for a length ends by the clock; the stream's end ends it too.
    void lengthAndEndOfStream()
    {
        FakeClock clock;
        LiveChannelServer live;
        const QString url = live.server.baseUrl() + QStringLiteral("/live.m3u8");
        RecordingJob job(QStringLiteral("Timed"), {}, [url]() -> QCoro::Task<StreamSource> { co_return StreamSource{url, {}}; });
        job.setLength(std::chrono::seconds(10));
        waitFor(job.start(), 30'000);
        QCOMPARE(job.phase(), RecordingJob::Phase::done);
        // One-second waits between reads (half a part): ten seconds of them.
        qint64 waited = 0;
        for (qint64 s : clock.sleeps)
            waited += s;
        QCOMPARE(waited, 10'000);
        QCOMPARE(job.partsWritten(), 10);

        LiveChannelServer ending;
        ending.endAt = 103;
        const QString endingUrl = ending.server.baseUrl() + QStringLiteral("/live.m3u8");
        RecordingJob untilEnd(QStringLiteral("Ending"), {}, [endingUrl]() -> QCoro::Task<StreamSource> { co_return StreamSource{endingUrl, {}}; });
        waitFor(untilEnd.start(), 30'000);
        QCOMPARE(untilEnd.phase(), RecordingJob::Phase::done);
        QCOMPARE(untilEnd.partsWritten(), 3);
    }

    // A scheduled programme starts through the clock: the waits add up to its
    // start less the margin, taken in steps of at most a minute.
    void scheduledStartThroughTheClock()
    {
        FakeClock clock;
        const QDateTime now = QDateTime(QDate(2027, 1, 2), QTime(20, 0), Qt::UTC);
        clock.setNow(now);
        LiveChannelServer live;
        const QString url = live.server.baseUrl() + QStringLiteral("/live.m3u8");
        int links = 0;
        RecordingJob job(QStringLiteral("Later"), {}, [&links, url]() -> QCoro::Task<StreamSource> {
            ++links;
            co_return StreamSource{url, {}};
        });
        // The programme starts at 20:10; two minutes of margin before.
        job.setStartAt(now.addSecs(10 * 60 - 2 * 60));
        job.setLength(std::chrono::seconds(4));
        bool linkBeforeStart = false;
        connect(&job, &RecordingJob::changed, this, [&]() {
            if (links > 0 && clock.now() < now.addSecs(8 * 60))
                linkBeforeStart = true;
        });
        waitFor(job.start(), 30'000);
        QVERIFY(!linkBeforeStart);
        QCOMPARE(clock.sleeps.mid(0, 8), (QList<qint64>(8, 60'000)));
        QCOMPARE(job.phase(), RecordingJob::Phase::done);
        QCOMPARE(links, 1);
    }

    // A recording takes a connection ticket like a download: with the line
    // full it says its sentence and waits (nothing is asked of the service),
    // starts once a connection is free, holds the ticket while it records
    // and gives it back; full until its end, nothing is recorded.
    void recordingTakesAConnectionTicket_data()
    {
        QTest::addColumn<bool>("freed");
        QTest::newRow("a connection comes free") << true;
        QTest::newRow("the line stays full") << false;
    }
    void recordingTakesAConnectionTicket()
    {
        QFETCH(bool, freed);
        FakeClock clock;
        clock.setNow(QDateTime(QDate(2027, 1, 2), QTime(20, 0), Qt::UTC));
        QTemporaryDir data;
        DownloadLibrary library(data.path());
        library.setSweepOnLoad(false);
        waitFor(library.load(), 10'000);
        ConnectionBudget budget;
        budget.setLimit(1);
        ConnectionBudget::TicketPtr watching = budget.tryAcquire(ConnectionUse::watching);
        QVERIFY(watching);
        Recordings recordings(data.path(), &library);
        recordings.setBudget(&budget);
        recordings.load();
        LiveChannelServer live;
        const QString url = live.server.baseUrl() + QStringLiteral("/live.m3u8");
        int links = 0;
        int heldWhileRecording = 0;
        QSignalSpy refused(&recordings, &Recordings::refused);
        QSignalSpy saved(&recordings, &Recordings::saved);
        connect(&recordings, &Recordings::refused, this, [&] {
            QCOMPARE(links, 0);
            if (freed)
                QTimer::singleShot(0, this, [&] { watching.reset(); });
        });
        connect(&recordings, &Recordings::progressed, this,
                [&] { heldWhileRecording = std::max(heldWhileRecording, budget.inUse(ConnectionUse::recording)); });
        QSignalSpy changed(&recordings, &Recordings::changed);
        const QString id = recordings.recordNow(QStringLiteral("Channel One"), QStringLiteral("News"),
                                                [&links, url]() -> QCoro::Task<StreamSource> {
                                                    ++links;
                                                    co_return StreamSource{url, {}};
                                                },
                                                std::chrono::seconds(20), QStringLiteral("svc"));
        QVERIFY(!id.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, 10'000);
        QCOMPARE(refused.at(0).at(0).toString(), id);
        QCOMPARE(refused.at(0).at(1).toString(),
                 QStringLiteral("Your service allows one connection at a time and it is in use; this starts when one is free."));
        if (freed) {
            QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 30'000);
            QCOMPARE(links, 1);
            QCOMPARE(heldWhileRecording, 1);
            QCOMPARE(saved.first().first().value<DownloadEntry>().kind, DownloadKind::recording);
        } else {
            // Started, failed when its time was up (nothing recorded), and gone.
            QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 3, 30'000);
            QCOMPARE(links, 0);
            QCOMPARE(clock.sleeps.size(), 20);
            QCOMPARE(saved.size(), 0);
            QVERIFY(library.entries().isEmpty());
        }
        QCOMPARE(refused.size(), 1);
        QCOMPARE(budget.inUse(ConnectionUse::recording), 0);
    }

    // Nothing recorded (the link fails at once) leaves no file.
    void failingLinkLeavesNothing()
    {
        FakeClock clock;
        RecordingJob job(QStringLiteral("Broken"), {}, []() -> QCoro::Task<StreamSource> {
            throw DownloadException(QStringLiteral("The service refused the channel."));
            co_return StreamSource{};
        });
        waitFor(job.start(), 30'000);
        QCOMPARE(job.phase(), RecordingJob::Phase::failed);
        QVERIFY(job.log().contains(QStringLiteral("Stopped: The service refused the channel.")));
        QVERIFY(QDir(m_out->path()).entryList(QDir::Files).isEmpty());
    }

    // pelicore-cli record: stopped by SIGTERM, it keeps what it recorded and
    // saves it in the library as a recording.
    void cliRecordsAndSavesARecording()
    {
        LiveChannelServer live;
        QTemporaryDir data;
        QProcess process;
        process.start(QStringLiteral(PELICORE_CLI_PATH),
                      {"--data-dir", data.path(), "record", live.server.baseUrl() + "/live.m3u8", "--minutes", "30",
                       "--title", "Evening News", "--channel", "Channel One"});
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(live.reads >= 3, 30'000);
        process.terminate();
        QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 30'000);
        QCOMPARE(process.exitCode(), 0);
        const QJsonObject out = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        QCOMPARE(out.value("phase").toString(), QStringLiteral("done"));
        QVERIFY(out.value("parts").toInt() >= 2);
        QFile file(out.value("finalPath").toString());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith(partBody(101)));
        const CliRun list = runCliProcess({"--data-dir", data.path(), "downloads"});
        QCOMPARE(list.exitCode, 0);
        const QJsonArray entries = QJsonDocument::fromJson(list.out).array();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).toObject().value("kind").toString(), QStringLiteral("recording"));
        QCOMPARE(entries.at(0).toObject().value("title").toString(), QStringLiteral("Evening News"));
        QVERIFY(entries.at(0).toObject().value("subtitle").toString().startsWith(QStringLiteral("Channel One · ")));
    }

    // A programme scheduled for later is kept in the store; the next start of
    // the program arms it, it fires through the clock with its margin, asks
    // its channel's link only then, and ends as a saved recording.
    void scheduledProgrammeFiresFromTheStore()
    {
        FakeClock clock;
        const QDateTime now = QDateTime(QDate(2027, 1, 2), QTime(20, 0), Qt::UTC);
        clock.setNow(now);
        QTemporaryDir data;
        DownloadLibrary library(data.path());
        library.setSweepOnLoad(false);
        waitFor(library.load(), 10'000);
        ScheduledRecording planned;
        planned.id = QStringLiteral("svc:recording:One:1");
        planned.serviceId = QStringLiteral("svc");
        planned.channelName = QStringLiteral("Channel One");
        planned.programme = QStringLiteral("Night Quiz");
        planned.start = now.addSecs(10 * 60);
        planned.stop = now.addSecs(11 * 60);
        planned.marginBeforeMinutes = 1;
        planned.marginAfterMinutes = 0;
        planned.source = QJsonObject{{"channel", "one"}};
        {
            Recordings first(data.path(), &library);
            first.load();
            QVERIFY(first.schedule(planned));
            QVERIFY(!first.schedule(planned)); // once
            ScheduledRecording over = planned;
            over.id = QStringLiteral("over");
            over.start = now.addSecs(-7200);
            over.stop = now.addSecs(-3600);
            QVERIFY(!first.schedule(over)); // already over
        }

        LiveChannelServer live;
        const QString url = live.server.baseUrl() + QStringLiteral("/live.m3u8");
        Recordings second(data.path(), &library);
        QDateTime linkAskedAt;
        second.setLinkResolver([&](const ScheduledRecording &r) -> LinkProvider {
            if (r.source.value("channel").toString() != QLatin1String("one"))
                return {};
            return [&clock, &linkAskedAt, url]() -> QCoro::Task<StreamSource> {
                linkAskedAt = clock.now();
                co_return StreamSource{url, {}};
            };
        });
        QSignalSpy saved(&second, &Recordings::saved);
        second.load();
        QCOMPARE(second.scheduled().size(), 1);
        // Closing the program now would ask first: it starts within 12 hours.
        QCOMPARE(second.dueWithin(std::chrono::hours(12)).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 30'000);
        QCOMPARE(linkAskedAt, planned.start.addSecs(-60));
        QCOMPARE(clock.sleeps.mid(0, 9), (QList<qint64>(9, 60'000)));
        const DownloadEntry entry = saved.first().first().value<DownloadEntry>();
        QCOMPARE(entry.kind, DownloadKind::recording);
        QCOMPARE(entry.title, QStringLiteral("Night Quiz"));
        QVERIFY(entry.subtitle.startsWith(QStringLiteral("Channel One · ")));
        // It recorded for the minute of margin and the programme's minute, by the clock.
        qint64 recorded = 0;
        for (const qint64 ms : clock.sleeps.mid(9))
            recorded += ms;
        QCOMPARE(recorded, 120'000);
        QVERIFY(entry.duration > 0);
        QVERIFY(QFileInfo(entry.filePath).size() > 0);
        QCOMPARE(library.entries().size(), 1);
        QVERIFY(second.scheduled().isEmpty());
        Recordings third(data.path(), &library);
        third.load();
        QVERIFY(third.scheduled().isEmpty()); // done, so gone from the store
    }

private:
    std::unique_ptr<QTemporaryDir> m_out;
};

QTEST_GUILESS_MAIN(TestRecordingJob)
#include "test_recording_job.moc"
