/*
 * Checks how the player shares the service's limited connections with downloads, recordings and
 * other viewers. The init() step builds a scripted service, a fake engine, a library and a
 * download manager around the process-wide ConnectionBudget and sets its limit to 1. A test then
 * takes up the connection by a ticket or a real download from a local server, opens the player and
 * compares the budget's count with the number of streams the engine was told to open. Since the
 * budget, engine factory, window and keep-awake objects are shared by the whole process, cleanup()
 * puts them back after each test.
 */
#include "screens/player/player_controller.h"

#include "core/connection_budget.h"
#include "core/desktop_window.h"
#include "core/keep_awake.h"
#include "downloads/download_library.h"
#include "downloads/download_manager.h"
#include "downloads/recordings.h"
#include "screens/downloads/download_queue_list_model.h"
#include "state/app_state.h"
#include "ui/player_request.h"

#include "support/fake_backend.h"
#include "support/fake_engine.h"
#include "support/fake_http_server.h"
#include "support/fake_window_host.h"
#include "support/manual_clock.h"
#include "support/wait_for.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

LiveChannel channel(qint64 id, const QString &name, qint64 number)
{
    LiveChannel c;
    c.id = id;
    c.name = name;
    c.number = number;
    return c;
}

// Which sentence appears depends on who holds the connection. When it is a download, pausing it
// can help, so the text asks; when it is another viewer there is nothing to offer.
const QString kFull = QStringLiteral("Your service allows one connection at a time and it is in use.");
const QString kFullByDownload = QStringLiteral(
    "Your service allows one connection at a time and it is in use by a download. Pause a download to watch this?");

} // namespace

// Watching takes a connection of the service's budget: refused streams say
// why and offer to pause a download; the connection is kept while zapping and
// given back on close.
class TestPlayerBudget : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QTemporaryDir> out;
    std::unique_ptr<ManualClock> clock;
    std::shared_ptr<FakeBackendScript> script;
    // Shared with the engines, so that the counts can still be read after the player has destroyed
    // its engine.
    std::shared_ptr<FakeEngine::Log> log;
    std::unique_ptr<AppState> state;
    std::unique_ptr<DownloadLibrary> library;
    std::unique_ptr<DownloadManager> downloads;
    std::unique_ptr<PlayerController> player;
    // DesktopWindow is given the address of this object, so cleanup() detaches it.
    FakeWindowHost host;
    const QList<LiveChannel> two{channel(1, QStringLiteral("One"), 1), channel(2, QStringLiteral("Two"), 2)};

    // One budget for the process: the limit and the tickets taken in one test would carry over to
    // the next if they were not given back.
    ConnectionBudget &budget() { return ConnectionBudget::instance(); }
    // Counts the streams that reached the engine. A refused stream leaves it unchanged, which is
    // how the tests tell refusal from a failed start.
    int opens() const { return int(log->opens.size()); }

    // The request comes last because setRequest() opens the stream within the call. By then the
    // player must know the app state, and the download manager too if it is to offer a pause.
    void openChannel()
    {
        const StreamSource source{QStringLiteral("http://streams.invalid/live/1.ts"), {}};
        player = std::make_unique<PlayerController>();
        player->setDownloadManager(downloads.get());
        player->setAppState(state.get());
        player->setRequest(PlayerRequest::forChannel(source, two.first(), two, nullptr));
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        out = std::make_unique<QTemporaryDir>();
        // Set before the library and the manager exist, so that no file goes to the user's own
        // folder.
        qputenv("PELICORE_DOWNLOAD_DIR", out->path().toUtf8());
        clock = std::make_unique<ManualClock>();
        script = std::make_shared<FakeBackendScript>();
        for (const LiveChannel &c : two)
            script->liveUrls.insert(c.id, QStringLiteral("http://streams.invalid/live/%1.ts").arg(c.id));
        log = std::make_shared<FakeEngine::Log>();
        // The lambda captures this test object and its log, so cleanup() replaces it with an empty
        // factory.
        PlayerController::setEngineFactory([this](bool, QObject *parent) { return new FakeEngine(log, parent); });
        KeepAwake::instance().resetForTesting();
        // A switch that does nothing keeps the tests from changing the sleep setting of the
        // machine they run on.
        KeepAwake::instance().setSwitchForTesting([](bool) {});
        host = FakeWindowHost();
        DesktopWindow::instance().attach(&host);
        state = connectedState(dir->path(), script);
        QVERIFY(state);
        library = std::make_unique<DownloadLibrary>(dir->path());
        library->setSweepOnLoad(false);
        waitFor(library->load(), 10'000);
        downloads = std::make_unique<DownloadManager>(dir->path(), library.get());
        downloads->setBudget(&budget());
        downloads->setTickInterval(std::chrono::milliseconds(10));
        downloads->load();
        // One connection is the tightest case: a ticket too many shows at once as a refused
        // stream.
        budget().setLimit(1);
    }
    void cleanup()
    {
        // Users go before what they use: the player points to the manager and the state, and the
        // manager to the library.
        player.reset();
        downloads.reset();
        library.reset();
        state.reset();
        budget().setLimit(0);
        PlayerController::setEngineFactory({});
        DesktopWindow::instance().attach(nullptr);
        KeepAwake::instance().setSwitchForTesting({});
        KeepAwake::instance().resetForTesting();
        clock.reset();
        qunsetenv("PELICORE_DOWNLOAD_DIR");
    }

    // Holds the budget at one ticket across a channel change. With a limit of 1, a zap that asked
    // for a second ticket while keeping the first would be refused, so the second open proves that
    // the ticket is carried over.
    void oneConnectionIsHeldWhileZappingAndGivenBackOnClose()
    {
        openChannel();
        QCOMPARE(opens(), 1);
        QVERIFY(player->holdsConnection());
        QCOMPARE(budget().inUse(ConnectionUse::watching), 1);
        player->zap(+1);
        QTRY_COMPARE(opens(), 2);
        QVERIFY(!player->hasError());
        QCOMPARE(budget().inUse(ConnectionUse::watching), 1);
        player->close();
        QCOMPARE(budget().inUse(), 0);
    }

    void aFullLineSaysSoAndRetryPlaysOnceFree()
    {
        // Stands for another viewer on the same service. The connection stays taken for as long as
        // this ticket object lives.
        ConnectionBudget::TicketPtr other = budget().tryAcquire(ConnectionUse::watching);
        QVERIFY(other);
        openChannel();
        QCOMPARE(opens(), 0);
        QCOMPARE(player->errorText(), kFull);
        QVERIFY(!player->offersPauseDownload());
        // Nothing to wait for: no start timer re-opens behind the sentence.
        clock->advance(60'000);
        // A stream that was opened but stays silent is opened again after 12 s; a refused one was
        // never opened, so even 60 s bring nothing.
        QCOMPARE(opens(), 0);
        // Retry asks the budget again. The ticket is still out, so the same sentence returns and
        // no stream is opened.
        player->retry();
        QCOMPARE(opens(), 0);
        QCOMPARE(player->errorText(), kFull);
        // Destroying the ticket gives the connection back, and the next retry gets it.
        other.reset();
        player->retry();
        QCOMPARE(opens(), 1);
        QVERIFY(!player->hasError());
        QVERIFY(player->holdsConnection());
    }

    void aDownloadOnTheLineIsOfferedToPause()
    {
        FakeHttpServer server;
        // The server stops after 256 KiB of 4 MiB, so the download can neither finish nor fail and
        // keeps its connection while the player tries to open.
        server.setHandler([](const FakeRequest &) {
            FakeResponse r;
            r.headers = {{"Content-Type", "video/mp4"}, {"ETag", "\"e1\""}};
            r.body = QByteArray(4 * 1024 * 1024, 'x');
            r.chunkBytes = 16 * 1024;
            r.stall = true;
            r.stallAfterBytes = 256 * 1024;
            return r;
        });
        DownloadRequest request;
        request.id = movieDownloadId(QStringLiteral("svc"), QStringLiteral("Film"));
        request.title = QStringLiteral("Film");
        request.serviceId = QStringLiteral("svc");
        const QString url = server.baseUrl() + QStringLiteral("/f1.mp4");
        // The address is copied into the lambda. A coroutine lambda reads its captures from the
        // lambda object, so a reference to a local could outlive its target.
        request.linkProvider = [url]() -> QCoro::Task<StreamSource> { co_return StreamSource{url, {}}; };
        QVERIFY(downloads->enqueue(request));
        QTRY_COMPARE(budget().inUse(ConnectionUse::download), 1);
        // Waiting for the exact byte count fixes what the part file holds, which the progress
        // check below depends on.
        QTRY_VERIFY(downloads->job(request.id) && downloads->job(request.id)->bytesReceived() == 256 * 1024);

        openChannel();
        QCOMPARE(opens(), 0);
        QCOMPARE(player->errorText(), kFullByDownload);
        QVERIFY(player->offersPauseDownload());

        // One call does both steps: it pauses the download and, once the connection is free, opens
        // the channel without a further retry. The single connection moves from download to
        // watching.
        player->pauseDownloadForRoom();
        QTRY_COMPARE(opens(), 1);
        QVERIFY(!player->hasError());
        QVERIFY(!player->offersPauseDownload());
        QCOMPARE(budget().inUse(ConnectionUse::watching), 1);
        QCOMPARE(budget().inUse(ConnectionUse::download), 0);
        // The state may change a little after the connection is freed, hence the wait. value(0)
        // gives a default item instead of crashing if the list is empty.
        QTRY_COMPARE(downloads->items().value(0).state, QueuedState::paused);
        // The paused row's bar shows what its part file already keeps.
        DownloadQueueListModel inProgress;
        inProgress.setManager(downloads.get());
        inProgress.setRecordings(nullptr);
        QCOMPARE(inProgress.count(), 1);
        QCOMPARE(inProgress.data(inProgress.index(0), DownloadQueueListModel::StateTextRole).toString(), QStringLiteral("Paused"));
        // 256 KiB of 4096 KiB is 0.0625, a fraction that binary floating point holds exactly.
        QCOMPARE(inProgress.data(inProgress.index(0), DownloadQueueListModel::ProgressRole).toDouble(), 256.0 / 4096.0);
        player->close();
        QCOMPARE(budget().inUse(), 0);
    }

    // Follows a recording from the key to the library: R asks how long, record() starts it, the
    // in-progress list shows it, and the Record key ends it.
    void recordKeyRecordsTheChannelIntoDownloads()
    {
        // Watching and recording take one connection each.
        budget().setLimit(2);
        FakeHttpServer server;
        server.setHandler([](const FakeRequest &) {
            FakeResponse r;
            r.headers = {{"Content-Type", "video/mp2t"}};
            // 0x47 is the sync byte of an MPEG transport stream, whose packets are 188 bytes long.
            // Filled with it, the body has one wherever a packet begins.
            r.body = QByteArray(2 * 1024 * 1024, char(0x47));
            r.chunkBytes = 188 * 64;
            r.stall = true;
            // 188 * 1024 is 192512 bytes, 16 chunks of 12032, so the server stops on a packet
            // boundary and the expected size is exact.
            r.stallAfterBytes = 188 * 1024;
            return r;
        });
        // Replaces the address that init() gave channel 1. The recorder gets its bytes from this
        // server, while the fake engine opens the address in the request and fetches nothing.
        script->liveUrls.insert(1, server.baseUrl() + QStringLiteral("/live/1.ts"));
        Recordings recordings(dir->path(), library.get());
        QSignalSpy saved(&recordings, &Recordings::saved);
        openChannel();
        player->setRecordings(&recordings);
        QVERIFY(player->canRecord());
        QSignalSpy choice(player.get(), &PlayerController::recordChoiceRequested);
        QVERIFY(player->handleKey(Qt::Key_R));
        // The key alone starts nothing: it emits the request for a choice, and recording() stays
        // false until record() is called.
        QCOMPARE(choice.size(), 1);
        QVERIFY(!player->recording());

        // "Until I stop it" from the choice.
        player->record(0);
        QVERIFY(player->recording());
        DownloadQueueListModel inProgress;
        inProgress.setManager(downloads.get());
        inProgress.setRecordings(&recordings);
        QTRY_COMPARE(inProgress.count(), 1);
        const QModelIndex row = inProgress.index(0);
        QCOMPARE(inProgress.data(row, DownloadQueueListModel::StateTextRole).toString(), QStringLiteral("Recording"));
        QCOMPARE(inProgress.data(row, DownloadQueueListModel::SubtitleRole).toString(), QStringLiteral("One"));
        // What it wrote so far shows and follows the recording.
        QTRY_COMPARE(inProgress.data(inProgress.index(0), DownloadQueueListModel::DetailRole).toString().section(QStringLiteral(" · "), 0, 0),
                     formatBytes(188 * 1024));

        // The remote's Record key stops it; what was recorded becomes a saved title.
        QVERIFY(player->handleKey(Qt::Key_MediaRecord));
        // Still one: while a recording runs, the key stops it and does not ask again.
        QCOMPARE(choice.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 20'000);
        const DownloadEntry entry = saved.at(0).at(0).value<DownloadEntry>();
        QCOMPARE(entry.kind, DownloadKind::recording);
        // All that arrived before the server fell silent is kept: stopping a recording gives a
        // finished title, not a failed one.
        QCOMPARE(entry.bytes, 188 * 1024);
        QVERIFY(QFileInfo::exists(entry.filePath));
        QTRY_COMPARE(inProgress.count(), 0);
        QVERIFY(!player->recording());
        // The library takes the entry in its own time after the saved signal, so this is waited
        // for.
        QTRY_VERIFY(library->contains(entry.id));
    }

    void savedFilesNeedNoConnection()
    {
        // Uses up the single connection, so a player that asked for one would be refused here.
        ConnectionBudget::TicketPtr other = budget().tryAcquire(ConnectionUse::watching);
        player = std::make_unique<PlayerController>();
        player->setAppState(state.get());
        player->setRequest(PlayerRequest::forFile(QStringLiteral("/media/film.mp4"), QStringLiteral("A film"), nullptr));
        QCOMPARE(opens(), 1);
        QVERIFY(!player->hasError());
        // A local file plays with no ticket at all, so there is none to give back either.
        QVERIFY(!player->holdsConnection());
    }
};

QTEST_MAIN(TestPlayerBudget)
#include "test_player_budget.moc"
