/*
 * Drives DownloadController through the life of one download: opening, progress texts, stopping,
 * retrying, recording the finished file and handing over to the background queue. Most tests
 * replace the real download with a fake task whose progress they set by hand; a change signal then
 * makes the controller update its texts, buttons and models, which the test reads back. Two tests
 * clear the fake factory and download a small playlist from a local server instead. The fixture
 * rebuilds its temporary folders, library and clock around each test and resets the process-wide
 * keep-awake holder and task factory, so that no state passes from one test to the next.
 */
#include "core/keep_awake.h"
#include "core/connection_budget.h"
#include "downloads/download_library.h"
#include "downloads/download_manager.h"
#include "screens/downloads/download_controller.h"
#include "screens/downloads/download_task.h"
#include "ui/navigation.h"
#include "ui/player_request.h"

#include "support/fake_clock.h"
#include "support/fake_http_server.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Lets a whole progress value travel as a test data column, which addColumn and QFETCH in
// phaseTexts rely on.
Q_DECLARE_METATYPE(DownloadProgress)

namespace {

// A download whose state the test sets by hand.
class FakeTask : public DownloadTask
{
public:
    using DownloadTask::DownloadTask;

    // What progress() reports. It changes only through set(), so start() and cancel() leave the
    // phase as it was.
    DownloadProgress state;
    int starts = 0;
    int cancels = 0;
    bool disposed = false;

    DownloadProgress progress() const override { return state; }
    // The co_return makes this a coroutine that ends at once. Its body runs during the call, so
    // the counter can be checked straight after the controller starts or retries.
    QCoro::Task<void> start() override
    {
        ++starts;
        co_return;
    }
    // Only counts the call. A test that wants the cancelled phase must set it itself, as
    // stopAsksFirstWhileActive does.
    void cancel() override { ++cancels; }
    // Sets a flag and does not delete the object.
    void dispose() override { disposed = true; }

    // Stores the new state before emitting, because a listener that calls progress() from the
    // signal would otherwise read the old one.
    void set(const DownloadProgress &next)
    {
        state = next;
        emit changed();
    }
};

// The request shared by all tests. It has no linkProvider, which is enough for the fake task; the
// two tests with a real download add one to their copy.
DownloadRequest movieRequest()
{
    DownloadRequest r;
    r.id = QStringLiteral("svc:movie:42");
    r.kind = DownloadKind::movie;
    r.title = QStringLiteral("Arrival");
    r.subtitle = QStringLiteral("★ 7.9");
    r.poster = QStringLiteral("http://127.0.0.1:1/poster.jpg");
    r.serviceId = QStringLiteral("svc");
    r.serviceName = QStringLiteral("Home server");
    return r;
}

// The second half of each fact in model order, so that one list comparison checks both content and
// order.
QStringList values(const FactListModel *model)
{
    QStringList out;
    for (const auto &f : model->facts())
        out << f.second;
    return out;
}

QStringList labels(const FactListModel *model)
{
    QStringList out;
    for (const auto &f : model->facts())
        out << f.first;
    return out;
}

} // namespace

// QtTest runs each private slot as a test, with init() before and cleanup() after it, and does so
// again for each row that a matching _data slot supplies.
class TestDownloadController : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_data = std::make_unique<QTemporaryDir>();
        m_videos = std::make_unique<QTemporaryDir>();
        // Points downloads at a fresh temporary folder, so the tests do not write into the user's
        // own. DownloadLibrary::folderPath() is compared with what the screen shows.
        qputenv("PELICORE_DOWNLOAD_DIR", m_videos->path().toUtf8());
        m_library = std::make_unique<DownloadLibrary>(m_data->path());
        // Fixed waits (the display's release delay, part retries) end at once.
        m_clock = std::make_unique<FakeClock>();
        // KeepAwake is one instance for the whole process: holders left by an earlier test would
        // make the checks on "download" pass or fail wrongly. The empty switch stands in for the
        // real one.
        KeepAwake::instance().resetForTesting();
        KeepAwake::instance().setSwitchForTesting([](bool) {});
        // Cleared so that a non-null pointer proves the factory ran in this test.
        m_task = nullptr;
        // The factory keeps a plain pointer for the test and gives the task the parent it was
        // handed. A further task created in the same test would replace the pointer.
        DownloadTask::setFactory([this](const DownloadRequest &, QObject *parent) {
            m_task = new FakeTask(parent);
            return m_task;
        });
    }
    void cleanup()
    {
        // The factory lambda captures this fixture, so it must not stay installed after the test.
        DownloadTask::setFactory({});
        m_library.reset();
        QCoreApplication::processEvents(); // lets the release delay end
        // Dropped only after the pending events have run, since their waits depend on this clock
        // to end at once.
        m_clock.reset();
        KeepAwake::instance().resetForTesting();
        KeepAwake::instance().setSwitchForTesting({});
        qunsetenv("PELICORE_DOWNLOAD_DIR");
    }

    // Setting the request is enough to create the task, start it once and take the display hold;
    // destroying the controller undoes all of it.
    void opensStartsAndHoldsTheDisplay()
    {
        auto controller = makeController();
        QVERIFY(m_task);
        QCOMPARE(m_task->starts, 1);
        QVERIFY(KeepAwake::instance().holders().contains(QStringLiteral("download")));
        QCOMPARE(controller->stateLabel(), QStringLiteral("PREPARING"));
        QCOMPARE(controller->title(), QStringLiteral("Arrival"));
        // The expected value lists in phaseTexts_data follow this same order of labels.
        QCOMPARE(labels(controller->statistics()),
                 (QStringList{"Downloaded", "Speed", "Time left", "Elapsed", "Parts", "Quality", "Runtime", "Format"}));
        QCOMPARE(labels(controller->information()), (QStringList{"Service", "Video server", "Saving to"}));
        // Until the file name is chosen the folder stands in for it.
        QCOMPARE(values(controller->information()),
                 (QStringList{"Home server", "—", DownloadLibrary::folderPath()}));

        // The spy keeps its own count, so it can still be read after the controller is gone.
        QSignalSpy closed(controller->request(), &DownloadScreenRequest::finished);
        FakeTask *task = m_task;
        // Becomes null when the task is destroyed, whereas a plain pointer would only dangle.
        QPointer<FakeTask> alive(task);
        controller.reset();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!alive); // disposed with the screen
        QVERIFY(!KeepAwake::instance().holders().contains(QStringLiteral("download")));
    }

    // Rows build on one another: p is copied into each row, and only "p = {}" starts afresh.
    // "finishing" and "done" therefore inherit the resolution, runtime and format of "hls", and
    // "cancelled" inherits from "failed". Changing a field in an earlier row can change the later
    // ones.
    void phaseTexts_data()
    {
        QTest::addColumn<DownloadProgress>("progress");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("determinate");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QStringList>("statistics");

        DownloadProgress p;
        p.phase = DownloadPhase::inspecting;
        // Elapsed time is cut to whole seconds: 1500 ms gives "1s".
        p.elapsedMs = 1500;
        QTest::newRow("connecting") << p << "CONNECTING" << QStringList{"Stop download", "Keep downloading in the background"} << false << "…"
                                    << QStringList{"0 B", "—", "Measuring…", "1s", "—", "—", "—", "—"};

        p = {};
        p.phase = DownloadPhase::downloading;
        // With no total there is no "of" part, the bar is indeterminate and the percentage is "…".
        // Sizes use steps of 1024, so these bytes read "5.0 MB"; 65,000 ms reads "1m 05s".
        p.bytesReceived = 5 * 1024 * 1024;
        p.speed = 1024 * 1024;
        p.elapsedMs = 65'000;
        p.extension = QStringLiteral("mkv");
        p.sourceKind = QStringLiteral("Direct file");
        QTest::newRow("unknown size") << p << "DOWNLOADING" << QStringList{"Stop download", "Keep downloading in the background"} << false << "…"
                                      << QStringList{"5.0 MB", "1.0 MB/s", "Measuring…", "1m 05s", "—", "—", "—",
                                                     "MKV · Direct file"};

        p = {};
        p.phase = DownloadPhase::downloading;
        p.bytesReceived = 300 * 1024 * 1024;
        // 1200 MB divided by 1024 is 1.171…, shown as "1.17 GB"; the estimate flag adds the "~".
        p.totalBytes = 1200LL * 1024 * 1024;
        p.totalIsEstimate = true;
        // The percentage is cut, not rounded: 0.256 gives "25%".
        p.progress = 0.256;
        p.partsDone = 64;
        p.partsTotal = 250;
        p.speed = 2.5 * 1024 * 1024;
        // From one hour on the seconds are dropped, so 3 h 7 min 9 s reads "3h 07m".
        p.timeLeftSeconds = 3 * 3600 + 7 * 60 + 9;
        p.elapsedMs = 59'999;
        p.resolution = QStringLiteral("1920x1080");
        // Bandwidth uses steps of 1000 and is rounded to one decimal: 5.26 becomes "5.3 Mb/s".
        p.bandwidth = 5'260'000;
        p.runtimeSeconds = 6300;
        p.extension = QStringLiteral("ts");
        p.sourceKind = QStringLiteral("HLS playlist");
        p.host = QStringLiteral("cdn.example");
        QTest::newRow("hls") << p << "DOWNLOADING" << QStringList{"Stop download", "Keep downloading in the background"} << true << "25%"
                             << QStringList{"300 MB of ~1.17 GB", "2.5 MB/s", "3h 07m", "59s", "64 of 250",
                                            "1920x1080 · 5.3 Mb/s", "1h 45m", "TS · HLS playlist"};

        p.phase = DownloadPhase::finishing;
        // Cutting matters most here: 0.999 stays at "99%", so the screen does not claim 100% while
        // the file is still being finished.
        p.progress = 0.999;
        // A speed of zero shows as a dash, and a missing time left reads "Measuring…" as long as
        // the download is active.
        p.speed = 0;
        p.timeLeftSeconds = std::nullopt;
        p.partsDone = 250;
        p.bytesReceived = 1200LL * 1024 * 1024;
        p.totalIsEstimate = false;
        QTest::newRow("finishing") << p << "FINISHING" << QStringList{"Stop download", "Keep downloading in the background"} << true << "99%"
                                   << QStringList{"1.17 GB of 1.17 GB", "—", "Measuring…", "59s", "250 of 250",
                                                  "1920x1080 · 5.3 Mb/s", "1h 45m", "TS · HLS playlist"};

        // The speed is still 0 from the row above, so the average shown has to come from the bytes
        // received and the elapsed time. Time left becomes "Done" although no value is set.
        p.phase = DownloadPhase::done;
        p.progress = 1.0;
        p.elapsedMs = 120'500;
        p.finalPath = QStringLiteral("/videos/Arrival.ts");
        // Average over the whole download: 1200 MB / 120 s.
        QTest::newRow("done") << p << "SAVED — READY TO WATCH" << QStringList{"Play now", "Show in folder", "Done"}
                              << true << "100%"
                              << QStringList{"1.17 GB of 1.17 GB", "10 MB/s avg", "Done", "2m 00s", "250 of 250",
                                             "1920x1080 · 5.3 Mb/s", "1h 45m", "TS · HLS playlist"};

        // An ended download has a determinate bar even without a known size, but its percentage is
        // empty. The speed of 500 is set on purpose: after a failure it must show as a dash, and
        // so must the missing time left.
        p = {};
        p.phase = DownloadPhase::failed;
        p.bytesReceived = 1000;
        p.elapsedMs = 3000;
        p.speed = 500;
        QTest::newRow("failed, size unknown") << p << "STOPPED" << QStringList{"Try again", "Close"} << true << ""
                                              << QStringList{"1000 B", "—", "—", "3s", "—", "—", "—", "—"};

        p.phase = DownloadPhase::cancelled;
        // 4000 bytes divided by 1024 is 3.9 KB, while 1000 bytes stay below the first step and
        // keep the unit B. A time left that is present is still shown after cancelling.
        p.totalBytes = 4000;
        p.progress = 0.25;
        p.timeLeftSeconds = 6;
        QTest::newRow("cancelled") << p << "CANCELLED" << QStringList{"Try again", "Close"} << true << "25%"
                                   << QStringList{"1000 B of 3.9 KB", "—", "6s", "3s", "—", "—", "—", "—"};
    }

    void phaseTexts()
    {
        QFETCH(DownloadProgress, progress);
        auto controller = makeController();
        // The model testers are attached before the state changes, so they also check the signals
        // the models send while updating, not just the final content.
        QAbstractItemModelTester stats(controller->statistics(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester buttons(controller->buttons(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The controller reacts within this call, which is why the results are compared without
        // waiting.
        m_task->set(progress);
        QTEST(controller->stateLabel(), "label");
        QTEST(controller->buttons()->labels(), "buttons");
        QTEST(controller->determinate(), "determinate");
        QTEST(controller->percentText(), "percent");
        QTEST(values(controller->statistics()), "statistics");
        QCOMPARE(controller->active(), !isTerminalPhase(progress.phase));
    }

    // The rows sit on both sides of the changes at 60 and 3600 seconds. 36005 shows that seconds
    // vanish once hours appear: "10h 00m".
    void durationTexts_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0s";
        QTest::newRow("59") << qint64(59) << "59s";
        QTest::newRow("60") << qint64(60) << "1m 00s";
        QTest::newRow("3599") << qint64(3599) << "59m 59s";
        QTest::newRow("3600") << qint64(3600) << "1h 00m";
        QTest::newRow("36005") << qint64(36005) << "10h 00m";
    }
    void durationTexts()
    {
        QFETCH(qint64, seconds);
        QTEST(DownloadController::durationText(seconds), "text");
    }

    void activityShowsTheLastFiveLines()
    {
        auto controller = makeController();
        DownloadProgress p;
        p.phase = DownloadPhase::downloading;
        // Seven lines against a limit of five: the two oldest drop out and the rest keep their
        // order.
        for (int i = 1; i <= 7; ++i)
            p.log << QStringLiteral("line %1").arg(i);
        m_task->set(p);
        QCOMPARE(controller->activity(), (QStringList{"line 3", "line 4", "line 5", "line 6", "line 7"}));
    }

    // Recording happens some time after the done phase is reported, so the test waits for it and
    // then checks that repeated reports neither add an entry nor write the library again.
    void recordsTheEntryOnce()
    {
        // A fixed time makes the saved date of the entry comparable exactly.
        m_clock->setNow(QDateTime(QDate(2026, 3, 4), QTime(20, 15), Qt::UTC));
        const QString file = m_videos->path() + QStringLiteral("/Arrival.ts");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The size on disk matches the bytesReceived set below, so the entry's 4096 bytes agree
        // with both.
        f.write(QByteArray(4096, 'x'));
        f.close();
        QSignalSpy libraryChanged(m_library.get(), &DownloadLibrary::changed);
        auto controller = makeController();
        QSignalSpy recorded(controller.get(), &DownloadController::recordedChanged);
        DownloadProgress p;
        p.phase = DownloadPhase::downloading;
        m_task->set(p);
        QVERIFY(!controller->recorded());
        p.phase = DownloadPhase::done;
        p.progress = 1.0;
        p.finalPath = file;
        p.bytesReceived = 4096;
        p.runtimeSeconds = 125;
        p.resolution = QStringLiteral("1280x720");
        p.host = QStringLiteral("127.0.0.1");
        m_task->set(p);
        m_task->set(p); // done reported again
        QTRY_VERIFY(controller->recorded());
        // Gives a second recording, if one were queued by the repeated report, time to arrive
        // before the signals are counted.
        QTest::qWait(10);
        QCOMPARE(recorded.size(), 1);
        // Taken as a baseline rather than compared with 1, so the test does not depend on how many
        // change signals one recording sends.
        const int writes = int(libraryChanged.size());
        QCOMPARE(m_library->entries().size(), 1);
        const DownloadEntry e = m_library->entries().first();
        QCOMPARE(e.id, QStringLiteral("svc:movie:42"));
        QCOMPARE(e.title, QStringLiteral("Arrival"));
        QCOMPARE(e.subtitle, QStringLiteral("★ 7.9"));
        QCOMPARE(e.poster, std::optional<QString>(QStringLiteral("http://127.0.0.1:1/poster.jpg")));
        QCOMPARE(e.serviceId, QStringLiteral("svc"));
        QCOMPARE(e.serviceName, QStringLiteral("Home server"));
        QCOMPARE(e.filePath, file);
        QCOMPARE(e.bytes, 4096);
        QCOMPARE(e.duration, 125);
        QCOMPARE(e.resolution, QStringLiteral("1280x720"));
        QCOMPARE(e.sourceHost, QStringLiteral("127.0.0.1"));
        QCOMPARE(e.savedAt.toUTC(), m_clock->now());
        m_task->set(p);
        QCOMPARE(libraryChanged.size(), writes); // no second write
        // In the done phase the first button is "Play now"; it must be enabled once the entry is
        // recorded.
        QVERIFY(controller->buttons()->buttons().first().enabled);
    }

    void playNowOpensThePlayerOnTheFile()
    {
        const QString file = m_videos->path() + QStringLiteral("/Arrival.ts");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An empty file will do, since nothing is actually played.
        f.close();
        auto controller = makeController();
        QSignalSpy opened(&Navigation::instance(), &Navigation::playerRequested);
        DownloadProgress p;
        p.phase = DownloadPhase::done;
        p.finalPath = file;
        m_task->set(p);
        // Waits for the recording to finish before pressing the button.
        QTRY_VERIFY(controller->recorded());
        controller->trigger(QStringLiteral("play"));
        QCOMPARE(opened.size(), 1);
        // The signal carries a plain pointer. No player is there to take it over, so the test
        // deletes it at the end.
        auto *request = opened.first().first().value<PlayerRequest *>();
        QVERIFY(request);
        QCOMPARE(request->url(), file);
        QCOMPARE(request->title(), QStringLiteral("Arrival · ★ 7.9"));
        QVERIFY(request->isLocalFile()); // played as the saved file, never as a stream address
        QVERIFY(!request->channel());
        QVERIFY(request->channels().isEmpty());
        delete request;
    }

    // Walks through both answers to the stop question, then the closing rules. The fake task stays
    // in the downloading phase after cancel(), which lets the test check that close() is refused
    // until an ended phase is set.
    void stopAsksFirstWhileActive()
    {
        auto controller = makeController();
        QSignalSpy back(&Navigation::instance(), &Navigation::backRequested);
        DownloadProgress p;
        p.phase = DownloadPhase::downloading;
        m_task->set(p);
        controller->requestStop();
        QVERIFY(controller->confirmingStop());
        QCOMPARE(m_task->cancels, 0);
        controller->answerStop(false); // "Keep downloading"
        QVERIFY(!controller->confirmingStop());
        QCOMPARE(m_task->cancels, 0);
        // The button id takes the same path as requestStop() and must ask as well.
        controller->trigger(QStringLiteral("stop"));
        QVERIFY(controller->confirmingStop());
        controller->answerStop(true);
        QCOMPARE(m_task->cancels, 1);
        // The close buttons do nothing while the download runs.
        controller->close();
        QVERIFY(!controller->closing());
        QCOMPARE(back.size(), 0);
        // Ended: the stop request closes at once, and only once.
        p.phase = DownloadPhase::cancelled;
        m_task->set(p);
        // Nothing is left to stop, so this closes without a question and sends the first back
        // request.
        controller->requestStop();
        QVERIFY(!controller->confirmingStop());
        QVERIFY(controller->closing());
        // The screen is already closing, so the count of back requests stays at one.
        controller->trigger(QStringLiteral("close"));
        QCOMPARE(back.size(), 1);
    }

    // The download can end by itself while the question is open. A late "yes" must then not reach
    // the task, hence zero cancels.
    void stopQuestionAnsweredAfterTheEndChangesNothing()
    {
        auto controller = makeController();
        DownloadProgress p;
        p.phase = DownloadPhase::downloading;
        m_task->set(p);
        controller->requestStop();
        p.phase = DownloadPhase::failed;
        m_task->set(p);
        controller->answerStop(true);
        QCOMPARE(m_task->cancels, 0);
    }

    void tryAgainHoldsTheDisplayAgain()
    {
        auto controller = makeController();
        DownloadProgress p;
        p.phase = DownloadPhase::failed;
        m_task->set(p);
        // Gives up the hold by hand, so that finding it again below proves the retry took it.
        KeepAwake::instance().release(QStringLiteral("download"));
        controller->trigger(QStringLiteral("retry"));
        // One start comes from setting the request and one from the retry, both on the same task.
        QCOMPARE(m_task->starts, 2);
        QVERIFY(KeepAwake::instance().holders().contains(QStringLiteral("download")));
    }

    // The real download against a local server: Escape asks, Stop throws the
    // part file away, Try again goes on with the same log to the end.
    void realDownloadStopAndTryAgain()
    {
        // Removes the fake factory that init() installed, so the controller gets a real download.
        DownloadTask::setFactory({});
        FakeHttpServer server;
        QByteArray playlist("#EXTM3U\n#EXT-X-TARGETDURATION:2\n");
        for (int i = 0; i < 6; ++i)
            playlist += "#EXTINF:2,\n/s" + QByteArray::number(i) + ".ts\n";
        playlist += "#EXT-X-ENDLIST\n";
        // The handler captures this by reference, so the test can switch the stall off while the
        // server runs. Until then the last part never completes, which holds the download at "5 of
        // 6" and gives a steady point at which to stop.
        bool stallLast = true;
        server.setHandler([&](const FakeRequest &request) {
            const QByteArray path = request.path();
            if (path == "/list.m3u8")
                return FakeResponse::text(playlist, 200, "application/vnd.apple.mpegurl");
            FakeResponse r = FakeResponse::text(QByteArray(2000, 'v'), 200, "video/mp2t");
            r.stall = stallLast && path == "/s5.ts";
            return r;
        });
        DownloadRequest r = movieRequest();
        const QString url = server.baseUrl() + QStringLiteral("/list.m3u8");
        r.linkProvider = [url]() -> QCoro::Task<StreamSource> { co_return StreamSource{url, {}}; };
        // Built by hand because makeController() uses a request without a link provider. The
        // library is set first, since setting the request already starts the download.
        auto controller = std::make_unique<DownloadController>();
        controller->setLibrary(m_library.get());
        controller->setRequest(new DownloadScreenRequest(r));
        auto partFiles = [this] {
            return QDir(m_videos->path()).entryList({QStringLiteral("*.part")}, QDir::Files);
        };
        QTRY_VERIFY_WITH_TIMEOUT(controller->statistics()->value(QStringLiteral("Parts")).startsWith(QLatin1String("5 of 6")),
                                 10'000);
        QCOMPARE(partFiles().size(), 1);
        QCOMPARE(controller->stateLabel(), QStringLiteral("DOWNLOADING"));

        controller->requestStop();
        QVERIFY(controller->confirmingStop());
        controller->answerStop(true);
        // Cancelling a real download takes a while, so the phase is waited for before the folder
        // is checked.
        QTRY_COMPARE(controller->phase(), QStringLiteral("cancelled"));
        QVERIFY(partFiles().isEmpty());
        QVERIFY(QDir(m_videos->path()).entryList(QDir::Files).isEmpty());
        QCOMPARE(controller->buttons()->labels(), (QStringList{"Try again", "Close"}));
        QVERIFY(!controller->closing()); // the screen stays
        // A copy of the log, kept to show that the retry adds to it instead of starting a new one.
        const QStringList firstLog = controller->task()->progress().log;

        // Must come before the retry, or the last part would stall again and the download would
        // never reach done.
        stallLast = false;
        controller->trigger(QStringLiteral("retry"));
        QTRY_COMPARE_WITH_TIMEOUT(controller->phase(), QStringLiteral("done"), 10'000);
        const QStringList log = controller->task()->progress().log;
        QVERIFY(log.size() > firstLog.size());
        // The old lines must still stand unchanged at the front of the longer log.
        QCOMPARE(log.mid(0, firstLog.size()), firstLog);
        QTRY_VERIFY(controller->recorded());
        QCOMPARE(m_library->entries().size(), 1);
        QVERIFY(QFileInfo(m_library->entries().first().filePath).isFile());
        QCOMPARE(controller->percentText(), QStringLiteral("100%"));
    }

    // "Keep downloading in the background": the screen closes, the queue
    // continues from the parts already written (none is fetched twice) and
    // records the file.
    void keepDownloadingInTheBackground()
    {
        DownloadTask::setFactory({});
        FakeHttpServer server;
        QByteArray playlist("#EXTM3U\n#EXT-X-TARGETDURATION:2\n");
        QByteArray expected;
        for (int i = 0; i < 6; ++i) {
            playlist += "#EXTINF:2,\n/s" + QByteArray::number(i) + ".ts\n";
            // Each part is filled with its own letter, 'a' to 'f', so a missing, repeated or
            // misplaced part shows up when the whole file is compared.
            expected += QByteArray(2000, char('a' + i));
        }
        playlist += "#EXT-X-ENDLIST\n";
        bool stallLast = true;
        server.setHandler([&](const FakeRequest &request) {
            const QByteArray path = request.path();
            if (path == "/list.m3u8")
                return FakeResponse::text(playlist, 200, "application/vnd.apple.mpegurl");
            // Takes the number out of the path: "/s3.ts" without its first two characters is
            // "3.ts", and without the last three is "3", which selects the letter 'd'.
            const int index = path.mid(2).chopped(3).toInt();
            FakeResponse r = FakeResponse::text(QByteArray(2000, char('a' + index)), 200, "video/mp2t");
            r.stall = stallLast && path == "/s5.ts";
            return r;
        });
        DownloadRequest r = movieRequest();
        const QString url = server.baseUrl() + QStringLiteral("/list.m3u8");
        r.linkProvider = [url]() -> QCoro::Task<StreamSource> { co_return StreamSource{url, {}}; };
        // Declared before the manager that is given its address, so it is destroyed after it. The
        // controller comes last for the same reason: it goes before the manager it points to.
        ConnectionBudget budget;
        DownloadManager manager(m_data->path(), m_library.get());
        manager.setBudget(&budget);
        manager.load();
        QSignalSpy saved(&manager, &DownloadManager::saved);
        auto controller = std::make_unique<DownloadController>();
        controller->setLibrary(m_library.get());
        // Set before the request, so the manager is known by the time the download starts.
        controller->setManager(&manager);
        controller->setRequest(new DownloadScreenRequest(r));
        QTRY_VERIFY_WITH_TIMEOUT(controller->statistics()->value(QStringLiteral("Parts")).startsWith(QLatin1String("5 of 6")),
                                 10'000);
        QVERIFY(controller->buttons()->labels().contains(QStringLiteral("Keep downloading in the background")));
        // Switched off before the hand-over, so the queue's own request for the last part can
        // complete.
        stallLast = false;
        controller->trigger(QStringLiteral("background"));
        QTRY_VERIFY(controller->closing());
        // The signal comes from the manager, not from the screen, which is already closing by now.
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10'000);
        const DownloadEntry entry = saved.at(0).at(0).value<DownloadEntry>();
        QFile file(entry.filePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);
        // Stops before part 5: its first request stalled, so it may be asked for again. The first
        // five were already on disk and must not be.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(server.requestCount("/s" + QByteArray::number(i) + ".ts"), 1);
        QCOMPARE(m_library->entries().size(), 1);
        // A saved download leaves the queue, and the library holds it once.
        QCOMPARE(manager.count(), 0);
    }

private:
    // The library goes in before the request, because setting the request creates and starts the
    // task. On return m_task therefore points to the fake that belongs to this controller.
    std::unique_ptr<DownloadController> makeController()
    {
        auto controller = std::make_unique<DownloadController>();
        controller->setLibrary(m_library.get());
        controller->setRequest(new DownloadScreenRequest(movieRequest()));
        return controller;
    }

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QTemporaryDir> m_videos;
    std::unique_ptr<DownloadLibrary> m_library;
    std::unique_ptr<FakeClock> m_clock;
    // Not owned: it dangles once the controller that created the task is destroyed.
    FakeTask *m_task = nullptr;
};

// Supplies main() with an application object, which the timed waits need for their event loop. The
// moc include below is required because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestDownloadController)
#include "test_download_controller.moc"
