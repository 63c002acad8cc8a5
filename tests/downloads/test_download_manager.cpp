/*
 * Drives a DownloadManager against a local fake HTTP server and checks the queue's behaviour:
 * order, number at once, the shared connection limit, pause, cancel, restart, stored rows and
 * failure texts. init() gives a test fresh output and data folders, a library and a budget;
 * serve() loads the server with seeded bodies, and makeManager() joins library, budget and data
 * folder. A test then calls load(), enqueues requests and lets the event loop run until the rows
 * or the saved signal show the expected state. The data folder outlives a manager, so building a
 * second one on it plays a restart.
 */
#include "core/connection_budget.h"
#include "downloads/download_library.h"
#include "downloads/download_manager.h"
#include "storage/storage.h"
#include "support/fake_http_server.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// A file that cannot be opened reads as empty, so a comparison with a real body fails instead of
// crashing. A missing file and an empty one look the same here.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Seeded, so a run repeats the same bytes, while different seeds give different bodies and a
// mix-up between two files shows.
QByteArray noise(qsizetype size, quint32 seed)
{
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    // Filled in whole 32-bit words: `size` must be a multiple of 4, or the last 1 to 3 bytes stay
    // uninitialised and differ between runs.
    gen.fillRange(reinterpret_cast<quint32 *>(out.data()), size / 4);
    return out;
}

// The id is built from the service and the name, so two requests with the same name count as the
// same download even if their URLs differ. A non-null `links` counts how often a link was asked
// for and must outlive the request.
DownloadRequest requestFor(const QString &name, const QString &url, int *links = nullptr)
{
    DownloadRequest r;
    r.id = movieDownloadId(QStringLiteral("svc"), name);
    r.title = name;
    r.serviceId = QStringLiteral("svc");
    // The URL is captured by value because the provider is called after this function has
    // returned.
    r.linkProvider = [url, links]() -> QCoro::Task<StreamSource> {
        if (links)
            ++*links;
        co_return StreamSource{url, {}};
    };
    return r;
}

} // namespace

class TestDownloadManager : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for a data-driven
    // test once per row, so no queue or file carries over.
    void init();
    void cleanup();

    void runsInQueueOrderNAtOnce_data();
    void runsInQueueOrderNAtOnce();
    void budgetRefusalWaitsWithItsSentence();
    void pauseAndResumeKeepThePart();
    void cancelRemovesThePartFile();
    void restartResumesFromTheStore();
    void withoutALinkAfterRestartItSaysSo();
    void storedQueueIsNotTrusted();
    void aFailureShowsItsReasonInAnyLanguage();

private:
    // A server whose files come slowly enough to watch them run.
    void serve(FakeHttpServer &server, int files, qsizetype size, QList<int> hanging = {});
    // Returns a manager that is not loaded yet. The caller sets the limit and the link resolver
    // first, since load() can already start stored downloads.
    std::unique_ptr<DownloadManager> makeManager();

    // Folder the finished and partial files go to, named to the program through the environment.
    std::unique_ptr<QTemporaryDir> m_out;
    // Holds the stored queue and the library. It stays for the whole test, which is what lets a
    // second manager find the rows of the first.
    std::unique_ptr<QTemporaryDir> m_data;
    // Managers keep a plain pointer to the library and the budget, so both must outlive every
    // manager a test makes.
    std::unique_ptr<DownloadLibrary> m_library;
    std::unique_ptr<ConnectionBudget> m_budget;
    // Bodies by file index: m_bodies[2] is what /f2.mp4 serves. The list grows over repeated
    // serve() calls within a test.
    QList<QByteArray> m_bodies;
};

void TestDownloadManager::init()
{
    m_out = std::make_unique<QTemporaryDir>();
    m_data = std::make_unique<QTemporaryDir>();
    // Set before the library is made, so that nothing here falls back to the real download folder.
    qputenv("PELICORE_DOWNLOAD_DIR", m_out->path().toUtf8());
    m_library = std::make_unique<DownloadLibrary>(m_data->path());
    // The sweep removes leftover part files on load. Here the part files belong to the tests,
    // which check for themselves when they stay and when they go.
    m_library->setSweepOnLoad(false);
    waitFor(m_library->load(), 10'000);
    m_budget = std::make_unique<ConnectionBudget>();
    m_bodies.clear();
}

void TestDownloadManager::cleanup()
{
    // The library goes before the folders it was working in; the test's own managers are locals
    // and are gone by now.
    m_library.reset();
    m_budget.reset();
    qunsetenv("PELICORE_DOWNLOAD_DIR");
    m_out.reset();
    m_data.reset();
}

void TestDownloadManager::serve(FakeHttpServer &server, int files, qsizetype size, QList<int> hanging)
{
    // Numbering continues from earlier calls: after one file has been served, the next call starts
    // at index 1 with seed 51. `hanging` therefore holds these overall indices, not positions
    // within the call.
    const int first = int(m_bodies.size());
    for (int i = 0; i < files; ++i)
        m_bodies.append(noise(size, 50 + first + i));
    // The handler gets its own copy, so a later append to m_bodies does not change what it serves.
    // The copy includes the bodies of earlier calls, which keeps their paths answerable.
    const QList<QByteArray> bodies = m_bodies;
    server.setHandler([bodies, hanging](const FakeRequest &request) {
        // "/f12.mp4" loses "/f" and then ".mp4", leaving 12. The name must have this shape; text
        // that is no number becomes index 0.
        const int index = QByteArray(request.path()).mid(2).chopped(4).toInt();
        FakeResponse r;
        // The tag differs per file and stays the same between requests, so a part kept from the
        // first answer still matches when the download goes on.
        r.headers = {{"Content-Type", "video/mp4"}, {"ETag", "\"e" + QByteArray::number(index) + "\""}};
        // An index past the end gives an empty body rather than an assertion.
        r.body = bodies.value(index);
        r.chunkBytes = 16 * 1024;
        // A first answer that stops after 1 MB keeps the download running
        // until the test acts; the resumed one (with a Range) comes whole.
        if (hanging.contains(index) && !request.hasHeader("Range")) {
            r.stall = true;
            r.stallAfterBytes = 1024 * 1024;
        }
        return r;
    });
}

std::unique_ptr<DownloadManager> TestDownloadManager::makeManager()
{
    // The manager borrows the library and, below, the budget. Two managers made in one test share
    // both, along with the stored queue.
    auto manager = std::make_unique<DownloadManager>(m_data->path(), m_library.get());
    manager->setBudget(m_budget.get());
    manager->setTickInterval(std::chrono::milliseconds(10));
    return manager;
}

void TestDownloadManager::runsInQueueOrderNAtOnce_data()
{
    QTest::addColumn<int>("atOnce");
    QTest::newRow("one at once") << 1;
    QTest::newRow("two at once") << 2;
}

void TestDownloadManager::runsInQueueOrderNAtOnce()
{
    QFETCH(int, atOnce);
    FakeHttpServer server;
    serve(server, 4, 600 * 1024);
    auto manager = makeManager();
    manager->setMaxRunning(atOnce);
    manager->load();
    int most = 0;
    QStringList started;
    // Samples the queue whenever it reports a change. `most` keeps the highest number seen
    // running, and `started` notes a title the first time it is seen running, which gives the
    // starting order.
    connect(manager.get(), &DownloadManager::changed, this, [&]() {
        most = std::max(most, manager->runningCount());
        for (const QueuedDownload &d : manager->items()) {
            if (d.state == QueuedState::running && !started.contains(d.request.title))
                started.append(d.request.title);
        }
    });
    QSignalSpy saved(manager.get(), &DownloadManager::saved);
    for (int i = 0; i < 4; ++i)
        QVERIFY(manager->enqueue(requestFor(QStringLiteral("Film %1").arg(i), server.baseUrl() + QStringLiteral("/f%1.mp4").arg(i))));
    // The same title twice is one download.
    QVERIFY(!manager->enqueue(requestFor(QStringLiteral("Film 0"), server.baseUrl() + "/f0.mp4")));
    QCOMPARE(manager->count(), 4);
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 4, 60'000);
    // Equality checks both sides: the limit was not exceeded at any sample, and it was really
    // reached. With two at once, a manager that ran one by one would give 1 and fail.
    QCOMPARE(most, atOnce);
    QCOMPARE(started, (QStringList{"Film 0", "Film 1", "Film 2", "Film 3"}));
    QCOMPARE(manager->count(), 0);
    QCOMPARE(m_library->entries().size(), 4);
    for (int i = 0; i < 4; ++i) {
        const DownloadEntry entry = saved.at(i).at(0).value<DownloadEntry>();
        // With two running, the files may finish in another order than they were queued, so the
        // body is found by the title's last digit: "Film 2" gives 2. This holds for single-digit
        // numbers.
        const int index = entry.title.back().digitValue();
        QCOMPARE(readFile(entry.filePath), m_bodies.at(index));
    }
    // One at a time, a download ends before the next begins, so here the saving order must be the
    // queue order too.
    if (atOnce == 1) {
        for (int i = 0; i < 4; ++i)
            QCOMPARE(saved.at(i).at(0).value<DownloadEntry>().title, QStringLiteral("Film %1").arg(i));
    }
}

void TestDownloadManager::budgetRefusalWaitsWithItsSentence()
{
    FakeHttpServer server;
    serve(server, 1, 200 * 1024);
    m_budget->setLimit(1);
    // Holding this ticket uses up the limit of 1. The refused preview on the next lines shows that
    // the limit counts across the kinds of use.
    ConnectionBudget::TicketPtr watching = m_budget->tryAcquire(ConnectionUse::watching);
    QVERIFY(watching);
    QVERIFY(!m_budget->tryAcquire(ConnectionUse::preview));
    auto manager = makeManager();
    manager->load();
    QSignalSpy saved(manager.get(), &DownloadManager::saved);
    const DownloadRequest request = requestFor(QStringLiteral("Film"), server.baseUrl() + "/f0.mp4");
    QVERIFY(manager->enqueue(request));
    // No event loop turn lies between enqueue() and these checks, so the refusal and its sentence
    // must be there as soon as enqueue() returns.
    QCOMPARE(manager->runningCount(), 0);
    QCOMPARE(manager->waitingReason(request.id),
             QStringLiteral("Your service allows one connection at a time and it is in use; this starts when one is free."));
    QCOMPARE(server.requests.size(), 0);
    // Letting go of the ticket is the whole trigger: the test makes no further call, and the
    // waiting download must start by itself.
    watching.reset();
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 30'000);
    QCOMPARE(m_budget->inUse(), 0);

    // Watching while a download holds the one connection: the sentence offers the pause.
    serve(server, 1, 4 * 1024 * 1024, {1});
    // This is index 1, as /f0.mp4 came from the first serve(). Its answer stops at 1 of 4 MB, so
    // the download keeps its connection while the checks below run.
    QVERIFY(manager->enqueue(requestFor(QStringLiteral("Long"), server.baseUrl() + "/f1.mp4")));
    QTRY_COMPARE(m_budget->inUse(ConnectionUse::download), 1);
    QVERIFY(!m_budget->tryAcquire(ConnectionUse::watching));
    QCOMPARE(m_budget->refusal(ConnectionUse::watching),
             QStringLiteral("Your service allows one connection at a time and it is in use by a download. "
                            "Pause a download to watch this?"));
    // A queued download must not take the room the pause makes.
    serve(server, 1, 1024, {});
    QVERIFY(manager->enqueue(requestFor(QStringLiteral("Queued"), server.baseUrl() + "/f2.mp4")));
    // The pause must free the connection before the call returns, because the next lines look at
    // the budget without waiting.
    QVERIFY(manager->pauseOneForRoom());
    QCOMPARE(m_budget->inUse(), 0);
    // The ticket is a temporary, released at the end of this statement. Even with the connection
    // free again, the row "Queued" must not have moved up, which the next three checks confirm.
    QVERIFY(m_budget->tryAcquire(ConnectionUse::watching));
    QCOMPARE(manager->runningCount(), 0);
    QCOMPARE(manager->items().first().state, QueuedState::paused);
    QCOMPARE(manager->items().last().state, QueuedState::queued);
}

void TestDownloadManager::pauseAndResumeKeepThePart()
{
    FakeHttpServer server;
    serve(server, 1, 3 * 1024 * 1024, {0});
    auto manager = makeManager();
    manager->load();
    QSignalSpy saved(manager.get(), &DownloadManager::saved);
    const DownloadRequest request = requestFor(QStringLiteral("Film"), server.baseUrl() + "/f0.mp4");
    manager->enqueue(request);
    // job() can be null until the download has started, hence the check before the byte count. The
    // answer stalls at 1 MB, so the 256 KB mark is passed while the download is still unfinished.
    QTRY_VERIFY(manager->job(request.id) && manager->job(request.id)->bytesReceived() > 256 * 1024);
    manager->pause(request.id);
    // value(0) yields a default row if the list is empty, so polling cannot run past its end.
    QTRY_COMPARE(manager->items().value(0).state, QueuedState::paused);
    // Read while the row exists; a finished download leaves the queue.
    const QString finalPath = manager->items().value(0).finalPath;
    QVERIFY(!finalPath.isEmpty());
    const qint64 kept = QFileInfo(partPathFor(finalPath)).size();
    QVERIFY(kept > 0);
    // The share kept is remembered for the paused row's bar.
    QCOMPARE(manager->items().value(0).keptFraction, double(kept) / double(3 * 1024 * 1024));
    manager->resume(request.id);
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 30'000);
    QCOMPARE(readFile(finalPath), m_bodies.at(0));
    // Byte offsets start at 0, so the size kept is also the first byte missing. With 1048576 bytes
    // kept, the header is "bytes=1048576-" and the bar above stood at one third.
    QCOMPARE(server.requests.last().header("Range"), "bytes=" + QByteArray::number(kept) + '-');
}

void TestDownloadManager::cancelRemovesThePartFile()
{
    FakeHttpServer server;
    serve(server, 2, 3 * 1024 * 1024, {0, 1});
    auto manager = makeManager();
    manager->load();
    const DownloadRequest running = requestFor(QStringLiteral("Running"), server.baseUrl() + "/f0.mp4");
    const DownloadRequest paused = requestFor(QStringLiteral("Paused"), server.baseUrl() + "/f1.mp4");
    // Both must run together, so that one can be paused and the other cancelled in mid-transfer.
    // Both first answers hang, so neither can finish early.
    manager->setMaxRunning(2);
    manager->enqueue(running);
    manager->enqueue(paused);
    QTRY_VERIFY(manager->job(paused.id) && manager->job(paused.id)->bytesReceived() > 100 * 1024);
    manager->pause(paused.id);
    QTRY_COMPARE(manager->items().value(1).state, QueuedState::paused);
    QTRY_VERIFY(manager->job(running.id) && manager->job(running.id)->bytesReceived() > 100 * 1024);
    // The paths are noted before cancelling, since the rows they come from disappear. The running
    // download gives its path through the job, the paused one through its row.
    const QString runningPart = partPathFor(*manager->job(running.id)->finalPath());
    const QString pausedPart = partPathFor(manager->items().value(1).finalPath);
    QVERIFY(QFileInfo::exists(runningPart));
    QVERIFY(QFileInfo::exists(pausedPart));
    manager->cancel(running.id);
    manager->cancel(paused.id);
    // Waits for the rows to go, as stopping a running job may take some turns of the event loop.
    // The files are looked for only after that.
    QTRY_COMPARE(manager->count(), 0);
    QVERIFY(!QFileInfo::exists(runningPart));
    QVERIFY(!QFileInfo::exists(DownloadJob::resumeNotePath(runningPart)));
    QVERIFY(!QFileInfo::exists(pausedPart));
    QVERIFY(!QFileInfo::exists(DownloadJob::resumeNotePath(pausedPart)));
    // Catches anything left under another name too: no part, note or finished file may remain in
    // the folder.
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files), QStringList());
    QVERIFY(m_library->entries().isEmpty());
}

void TestDownloadManager::restartResumesFromTheStore()
{
    FakeHttpServer server;
    serve(server, 2, 3 * 1024 * 1024, {0});
    QString finalPath;
    {
        auto manager = makeManager();
        manager->load();
        // The link provider is code and cannot be stored. The JSON object is stored with the row
        // instead and comes back as `source`, from which a new link can be made.
        manager->enqueue(requestFor(QStringLiteral("First"), server.baseUrl() + "/f0.mp4"), QJsonObject{{"file", "f0"}});
        manager->enqueue(requestFor(QStringLiteral("Second"), server.baseUrl() + "/f1.mp4"), QJsonObject{{"file", "f1"}});
        const QString id = manager->items().first().request.id;
        QTRY_VERIFY(manager->job(id) && manager->job(id)->bytesReceived() > 512 * 1024);
        // Taken before the block ends and destroys the manager, as the part file is found by this
        // path afterwards.
        finalPath = manager->items().first().finalPath;
        // The program ends with the download running.
    }
    QVERIFY(QFileInfo::exists(partPathFor(finalPath)));
    const qint64 kept = QFileInfo(partPathFor(finalPath)).size();

    auto manager = makeManager();
    QStringList resolved;
    // Set before load(), which starts the stored rows with no further call. Each row's "file"
    // value becomes a URL on the same server, so "f0" leads to /f0.mp4.
    manager->setLinkResolver([&](const QueuedDownload &d) -> LinkProvider {
        const QString file = d.source.value("file").toString();
        resolved.append(file);
        const QString url = server.baseUrl() + '/' + file + ".mp4";
        return [url]() -> QCoro::Task<StreamSource> { co_return StreamSource{url, {}}; };
    });
    QSignalSpy saved(manager.get(), &DownloadManager::saved);
    // Index of the first request after the restart. If the first run made one request, `before` is
    // 1 and requests.at(1) is the one that must carry the Range.
    const int before = int(server.requests.size());
    manager->load();
    QCOMPARE(manager->count(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 2, 60'000);
    // One call per row, in queue order.
    QCOMPARE(resolved, (QStringList{"f0", "f1"}));
    QCOMPARE(readFile(finalPath), m_bodies.at(0));
    QCOMPARE(server.requests.at(before).header("Range"), "bytes=" + QByteArray::number(kept) + '-');
    QCOMPARE(m_library->entries().size(), 2);
}

void TestDownloadManager::withoutALinkAfterRestartItSaysSo()
{
    {
        auto manager = makeManager();
        manager->load();
        DownloadRequest r = requestFor(QStringLiteral("Film"), QStringLiteral("http://127.0.0.1:9/none"));
        manager->pause(r.id);
        manager->enqueue(r);
        manager->pause(r.id);
        QTRY_COMPARE(manager->items().value(0).state, QueuedState::paused);
    }
    auto manager = makeManager();
    // An empty provider stands for a service that is not connected.
    manager->setLinkResolver([](const QueuedDownload &) { return LinkProvider(); });
    manager->load();
    // Having no link does not matter to a paused row when it is loaded. It fails only once
    // resume() needs the link.
    QCOMPARE(manager->items().value(0).state, QueuedState::paused);
    manager->resume(manager->items().value(0).request.id);
    QTRY_COMPARE(manager->items().value(0).state, QueuedState::failed);
    QCOMPARE(manager->items().value(0).message,
             QStringLiteral("Connect to the service this title came from to continue it."));
}

void TestDownloadManager::storedQueueIsNotTrusted()
{
    // A stored path outside the download folder is never written to.
    Storage storage(m_data->path());
    // Four entries, of which one may survive: the first, with its state kept and its path emptied.
    // The bare 7 is no object, the third has no id, and the last repeats the id "a".
    storage.writeText(QStringLiteral("pelicore_download_queue"),
                      QStringLiteral(R"([{"id":"a","title":"A","state":"paused","final_path":"/etc/passwd"},)"
                                     R"( 7, {"title":"no id"}, {"id":"a","title":"again"}])"));
    auto manager = makeManager();
    manager->load();
    QCOMPARE(manager->count(), 1);
    QCOMPARE(manager->items().value(0).finalPath, QString());
    QCOMPARE(manager->items().value(0).state, QueuedState::paused);
}

namespace {
// Translates a single sentence, the one wrapped around a failure's reason. Code that cut the
// reason out by looking for the English words would fail under it.
class StoppedTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // A null string tells Qt that there is no translation here, so other texts, the reason
        // among them, stay in English.
        return QByteArray(context) == "Downloads" && QByteArray(source) == "Stopped: %1" ? QStringLiteral("Angehalten – %1")
                                                                                          : QString();
    }
    // No translation file is loaded, so the base class would report this translator as empty.
    bool isEmpty() const override { return false; }
};
} // namespace

// A failed row shows the reason alone, whatever the language of the sentence around it.
void TestDownloadManager::aFailureShowsItsReasonInAnyLanguage()
{
    StoppedTranslator translator;
    QCoreApplication::installTranslator(&translator);
    FakeHttpServer server;
    server.route("/gone.mp4", FakeResponse::text("gone", 404, "text/html"));
    auto manager = makeManager();
    manager->load();
    manager->enqueue(requestFor(QStringLiteral("Film"), server.baseUrl() + "/gone.mp4"));
    // The message must be built while the translator is installed, so it is removed only after the
    // row has failed.
    QTRY_COMPARE(manager->items().value(0).state, QueuedState::failed);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(manager->items().value(0).message,
             QStringLiteral("The video server has no such file (HTTP 404). The title may have been removed."));
}

// Provides a QCoreApplication, whose event loop the server and the downloads run on, without a
// GUI. The .moc include after it is needed because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestDownloadManager)
#include "test_download_manager.moc"
