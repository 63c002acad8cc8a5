// Record on the guide: what it offers on a programme on air, ahead and
// past; what each choice records or schedules (margins, the stored
// schedule, the mark on the block); Record again stops or drops it; and the
// Record key's dialog in the screen owns the keys and Back closes it alone.

#include "screens/guide/guide_controller.h"
#include "screens/guide/guide_recorder.h"

#include "core/connection_budget.h"
#include "core/keep_awake.h"
#include "downloads/download_library.h"
#include "downloads/recordings.h"
#include "providers/xtream/xtream_records.h"
#include "ui/back_chain.h"
#include "ui/navigation.h"

#include "support/fake_engine.h"
#include "support/fake_http_server.h"
#include "support/live_tv_backend.h"
#include "support/manual_clock.h"
#include "support/find_item.h"
#include "support/wait_for.h"
#include "pelicore_qml_plugins.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

namespace {

// 2027-01-02 14:10 UTC.
constexpr qint64 kNow = 1798899000;
// With a length of 1800 s this programme ends at kNow + 1200, which is exactly kAheadStart. The
// programmes in init() therefore touch without gap or overlap, and one step right or left lands on
// the neighbour.
constexpr qint64 kOnAirStart = kNow - 600;      // 14:00–14:30
constexpr qint64 kAheadStart = kNow + 1200;     // 14:30–15:30

EpgEntry programme(const QString &title, qint64 start, qint64 stop)
{
    EpgEntry e;
    e.title = title;
    e.setTimes(start, stop);
    return e;
}

// How many items of that name are shown.
int shownCount(QQuickItem *from, const QString &name)
{
    // In Qt an item's visibility includes its ancestors', so nothing below a hidden item can be
    // shown and skipping the whole branch loses no match. A null start counts as 0.
    if (!from || !from->isVisible())
        return 0;
    int n = from->objectName() == name ? 1 : 0;
    // Walks the visual tree, not the QObject tree, so delegates of views and repeaters are reached
    // too.
    for (QQuickItem *child : from->childItems())
        n += shownCount(child, name);
    return n;
}

// Keeps the order of the choices, so comparing with a list also checks the order in which they are
// offered. A choice without a "key" would show up as an empty string.
QStringList keysOf(const QVariantList &choices)
{
    QStringList out;
    for (const QVariant &c : choices)
        out << c.toMap().value(QStringLiteral("key")).toString();
    return out;
}

} // namespace

// Each test gets a new fixture from init(). Most drive a GuideController and a GuideRecorder
// directly, on the fixture's own Recordings; the last two load the real QML screen, where Record
// works on Recordings::instance() instead.
class TestGuideRecord : public QObject
{
    Q_OBJECT
private:
    // Data directory of the state, the library and the recordings. A second Recordings opened on
    // the same path reads what the first one stored.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QTemporaryDir> out;
    std::unique_ptr<ManualClock> clock;
    // Shared with the backend that the state creates, so a test can still read its counters, such
    // as liveUrlCalls, after login.
    std::shared_ptr<FakeBackendScript> script;
    std::shared_ptr<LiveTvScript> live;
    std::shared_ptr<FakeEngine::Log> log;
    std::unique_ptr<AppState> state;
    // Handed to the recordings as a plain pointer, so it has to outlive them; cleanup() keeps to
    // that order.
    std::unique_ptr<DownloadLibrary> library;
    std::unique_ptr<Recordings> recordings;
    std::unique_ptr<FakeHttpServer> stream;
    // Counts links fetched through the resolver for scheduled recordings. Links of the channels
    // themselves count in script->liveUrlCalls, so the two numbers together tell which way a
    // recording was started.
    int linksAsked = 0;

    // Handling one event may queue further work, so zero-length clock steps and event loop passes
    // alternate for 20 rounds. It waits for no condition: what needs real time, such as network
    // traffic, is awaited with QTRY_ checks.
    void settle()
    {
        for (int i = 0; i < 20; ++i) {
            clock->advance(0);
            QCoreApplication::processEvents();
        }
    }
    // The focused block of the focused row, as the view reads it.
    QVariantMap focusedBlock(const GuideController &screen)
    {
        // Asks the model for the role the QML delegates use, so the mark is checked in the data
        // that reaches the view. Without a focused block the result is an empty map, whose values
        // read as false.
        const QModelIndex row = const_cast<GuideController &>(screen).rows()->index(screen.focusRow(), 0);
        for (const QVariant &b : row.data(GuideRowListModel::BlocksRole).toList()) {
            if (b.toMap().value(QStringLiteral("focused")).toBool())
                return b.toMap();
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        // The screen's own Record works on the program's recordings: kept here.
        static QTemporaryDir shared;
        // The directory is static because it must outlive this function: the shared instances are
        // still used by the screen tests that run later.
        Recordings::setSharedDataDir(shared.path());
        DownloadLibrary::setSharedDataDir(shared.path());
    }
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        out = std::make_unique<QTemporaryDir>();
        qputenv("PELICORE_DOWNLOAD_DIR", out->path().toUtf8());
        clock = std::make_unique<ManualClock>();
        // Set before the state and the recordings exist, so that they start at 14:10, ten minutes
        // into "On air".
        clock->setNow(QDateTime::fromSecsSinceEpoch(kNow, QTimeZone::utc()));
        // The channel's stream: a first stretch, then nothing until stopped.
        stream = std::make_unique<FakeHttpServer>();
        stream->setHandler([](const FakeRequest &) {
            FakeResponse r;
            r.headers = {{"Content-Type", "video/mp2t"}};
            // 188 bytes is the size of an MPEG transport stream packet and 'G' (0x47) its sync
            // byte. The body announces 400 packets, 75,200 bytes, but stalls after 37,600: a
            // recording gets some bytes and then stays open until it is stopped.
            r.body = QByteArray(188 * 400, 'G');
            r.stall = true;
            r.stallAfterBytes = 188 * 200;
            return r;
        });
        script = std::make_shared<FakeBackendScript>();
        live = std::make_shared<LiveTvScript>();
        live->categories = {{QStringLiteral("10"), QStringLiteral("News"), false}};
        // Two channels, so that the tests can check that a recording and its mark belong to one
        // channel and not to the time slot.
        for (qint64 id = 1; id <= 2; ++id) {
            LiveChannel c;
            c.id = id;
            c.name = QStringLiteral("Channel %1").arg(id);
            c.number = id;
            c.categoryId = QStringLiteral("10");
            script->channels << c;
            script->liveUrls.insert(id, stream->baseUrl() + QStringLiteral("/live%1.ts").arg(id));
        }
        // 13:00–14:00, 14:00–14:30 and 14:30–15:30. The entries name no channel; both channels
        // show the same programmes.
        script->archive = {programme(QStringLiteral("Before"), kOnAirStart - 3600, kOnAirStart),
                           programme(QStringLiteral("On air"), kOnAirStart, kOnAirStart + 1800),
                           programme(QStringLiteral("Ahead"), kAheadStart, kAheadStart + 3600)};
        log = std::make_shared<FakeEngine::Log>();
        LivePreview::setEngineFactory([this](QObject *parent) { return new FakeEngine(log, parent); });
        KeepAwake::instance().resetForTesting();
        // An empty function takes the place of the real switch, so the tests do not change the
        // machine's sleep setting.
        KeepAwake::instance().setSwitchForTesting([](bool) {});
        state = std::make_unique<AppState>(dir->path(), [this](const ServiceProfile &) {
            return std::unique_ptr<IptvBackend>(new LiveTvBackend(script, live));
        });
        auto xtream = std::make_shared<XtreamProfile>();
        xtream->host = QStringLiteral("tv.example.com");
        xtream->username = QStringLiteral("user");
        xtream->password = QStringLiteral("pw");
        QVERIFY(waitFor(state->login(xtream), 10'000));
        // A running preview would ask for live links of its own and blur the count in
        // liveUrlCalls. The preview test turns it on again for itself.
        state->settings().setHomePreview(false);
        library = std::make_unique<DownloadLibrary>(dir->path());
        library->setSweepOnLoad(false);
        waitFor(library->load(), 10'000);
        recordings = std::make_unique<Recordings>(dir->path(), library.get());
        linksAsked = 0;
        const QString url = stream->baseUrl() + QStringLiteral("/scheduled.ts");
        // The outer function only hands back a provider; the count goes up inside the coroutine,
        // when a link is really asked for. A programme that is merely scheduled therefore leaves
        // linksAsked at 0. The path differs from the channels' own /live1.ts and /live2.ts.
        recordings->setLinkResolver([this, url](const ScheduledRecording &) -> LinkProvider {
            return [this, url]() -> QCoro::Task<StreamSource> {
                ++linksAsked;
                co_return StreamSource{url, {}};
            };
        });
        recordings->load();
    }
    void cleanup()
    {
        // Users go before what they use: the recordings before the library they point to, both
        // before the stream server, and the clock after everything that may wait on it.
        recordings.reset();
        library.reset();
        state.reset();
        stream.reset();
        // The factory captures this fixture, so it is taken back once the state is gone.
        LivePreview::setEngineFactory({});
        KeepAwake::instance().setSwitchForTesting({});
        KeepAwake::instance().resetForTesting();
        clock.reset();
        qunsetenv("PELICORE_DOWNLOAD_DIR");
    }

    // What Record offers where the focus is, and what the header hints.
    void offersByWhereTheFocusIs_data()
    {
        QTest::addColumn<int>("rightSteps"); // from the programme on air; negative: left
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("hint");
        QTest::newRow("on air") << 0 << QStringList{"end", "0", "30", "60", "120"} << QStringLiteral("record");
        QTest::newRow("ahead") << 1 << QStringList{"schedule"} << QStringLiteral("record");
        QTest::newRow("past") << -1 << QStringList{} << QString();
    }
    void offersByWhereTheFocusIs()
    {
        QFETCH(int, rightSteps);
        QFETCH(QStringList, keys);
        QFETCH(QString, hint);
        GuideController screen;
        GuideRecorder recorder;
        // The fixture's recordings replace the program's shared ones here, so the schedule, the
        // store and linksAsked belong to this test alone.
        recorder.setRecordings(recordings.get());
        recorder.setController(&screen);
        screen.setAppState(state.get());
        QTRY_VERIFY(!screen.loading());
        // There is no view to report which rows are on screen, so the test does it. settle() then
        // lets the programmes arrive, before which there is no block to act on.
        screen.setVisibleRows(0, 2);
        settle();
        for (int i = 0; i < std::abs(rightSteps); ++i)
            QVERIFY(rightSteps > 0 ? screen.moveRight() : screen.moveLeft());
        QCOMPARE(keysOf(recorder.choices()), keys);
        QCOMPARE(recorder.hint(), hint);
        QSignalSpy messages(&Navigation::instance(), &Navigation::messageRequested);
        // request() tells whether there is anything to choose. With nothing to offer it returns
        // false and explains itself in one message.
        QCOMPARE(recorder.request(), !keys.isEmpty());
        if (keys.isEmpty()) {
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages.at(0).at(0).toString(),
                     QStringLiteral("Only a programme on air or still to come can be recorded."));
        }
        // A key it did not offer does nothing.
        recorder.choose(QStringLiteral("unschedule"));
        // Both keys look valid but are not on the list: "unschedule" belongs to a programme
        // already scheduled, and "45" is not among the lengths 0, 30, 60 and 120.
        recorder.choose(QStringLiteral("45"));
        QVERIFY(recordings->scheduled().isEmpty());
        QVERIFY(recordings->running().isEmpty());
    }

    // On air "until it ends": kept as a scheduled programme with its margins
    // that starts at once, marked on its block; Record again stops it and it
    // is saved as a recording.
    void onAirRecordsUntilItEndsAndStops()
    {
        GuideController screen;
        GuideRecorder recorder;
        recorder.setRecordings(recordings.get());
        recorder.setController(&screen);
        screen.setAppState(state.get());
        QTRY_VERIFY(!screen.loading());
        screen.setVisibleRows(0, 2);
        settle();
        QVERIFY(!focusedBlock(screen).value(QStringLiteral("recording")).toBool());
        QSignalSpy saved(recordings.get(), &Recordings::saved);

        recorder.choose(QStringLiteral("end"));
        // The entry is there as soon as choose() returns; the recording itself starts later,
        // through the event loop.
        QCOMPARE(recordings->scheduled().size(), 1);
        const ScheduledRecording r = recordings->scheduled().first();
        // The id is built from the service, the channel's name and the programme's start, so it
        // can be worked out again from a block in the guide, as the test does here.
        QCOMPARE(r.id, GuideRecorder::scheduleId(state->activeServiceId().value_or(QString()), QStringLiteral("Channel 1"),
                                                 kOnAirStart));
        QCOMPARE(r.programme, QStringLiteral("On air"));
        // The start stays the programme's 14:00 although Record was chosen at 14:10. The end is
        // 14:30 plus a margin of five minutes, 14:35.
        QCOMPARE(r.start.toSecsSinceEpoch(), kOnAirStart);
        QCOMPARE(r.recordUntil().toSecsSinceEpoch(), kOnAirStart + 1800 + 5 * 60);
        QCOMPARE(r.source.value(QStringLiteral("type")).toString(), QStringLiteral("live"));
        // The mark follows the schedule and does not wait for the stream: that the recording runs
        // is only awaited further down.
        QVERIFY(focusedBlock(screen).value(QStringLiteral("recording")).toBool());
        // The other channel's programme at the same time is not marked.
        screen.moveDown();
        QVERIFY(!focusedBlock(screen).value(QStringLiteral("recording")).toBool());
        screen.moveUp();

        QTRY_VERIFY(recordings->isRecording(r.id));
        // One link, asked through the resolver: "until it ends" takes the path of a scheduled
        // recording even when the programme is already on air.
        QCOMPARE(linksAsked, 1);
        QCOMPARE(keysOf(recorder.choices()), QStringList{"stop"});
        QCOMPARE(recorder.hint(), QStringLiteral("stop"));
        // Waits for the first bytes before stopping, so that there is something to save. The list
        // is tested for being empty first, since first() on an empty list is not allowed.
        QTRY_VERIFY(!recordings->running().isEmpty() && recordings->running().first().bytes > 0);
        recorder.choose(QStringLiteral("stop"));
        QTRY_COMPARE(saved.size(), 1);
        const DownloadEntry entry = saved.first().first().value<DownloadEntry>();
        QCOMPARE(entry.kind, DownloadKind::recording);
        QCOMPARE(entry.title, QStringLiteral("On air"));
        QVERIFY(entry.subtitle.startsWith(QStringLiteral("Channel 1 · ")));
        QVERIFY(entry.bytes > 0);
        // By the time saved is emitted the schedule entry is gone too, so neither a second start
        // nor a mark is left behind.
        QVERIFY(recordings->scheduled().isEmpty());
        QVERIFY(!focusedBlock(screen).value(QStringLiteral("recording")).toBool());
    }

    // On air for a length: the channel's own link, asked afresh, not the schedule.
    void onAirForALength()
    {
        GuideController screen;
        GuideRecorder recorder;
        recorder.setRecordings(recordings.get());
        recorder.setController(&screen);
        screen.setAppState(state.get());
        QTRY_VERIFY(!screen.loading());
        screen.setVisibleRows(0, 2);
        settle();
        // Moves off the first row, so the checks show that the focused channel is recorded and not
        // simply the first.
        screen.moveDown();
        // Taken just before choosing, so that links asked while the guide loaded do not count.
        const int before = script->liveUrlCalls;
        recorder.choose(QStringLiteral("30"));
        QVERIFY(recordings->scheduled().isEmpty());
        QTRY_COMPARE(recordings->running().size(), 1);
        QCOMPARE(recordings->running().first().channelName, QStringLiteral("Channel 2"));
        QCOMPARE(recordings->running().first().title, QStringLiteral("On air"));
        QCOMPARE(script->liveUrlCalls, before + 1);
        QCOMPARE(linksAsked, 0);
        QVERIFY(focusedBlock(screen).value(QStringLiteral("recording")).toBool());
        recordings->stop(recordings->running().first().id);
        // Stopping finishes through the event loop; waiting here ends the recording before
        // cleanup() takes the server away.
        QTRY_VERIFY(recordings->running().isEmpty());
    }

    // Ahead: scheduled with the margins, stored, marked; Record again drops it.
    void aheadIsScheduledAndDropped()
    {
        GuideController screen;
        GuideRecorder recorder;
        recorder.setRecordings(recordings.get());
        recorder.setController(&screen);
        screen.setAppState(state.get());
        QTRY_VERIFY(!screen.loading());
        screen.setVisibleRows(0, 2);
        settle();
        QVERIFY(screen.moveRight());
        recorder.choose(QStringLiteral("schedule"));
        QCOMPARE(recordings->scheduled().size(), 1);
        const ScheduledRecording r = recordings->scheduled().first();
        // Two minutes early and five minutes late: 14:28 to 15:35 for a programme from 14:30 to
        // 15:30. The clock stays at 14:10, so nothing starts during the test.
        QCOMPARE(r.recordFrom().toSecsSinceEpoch(), kAheadStart - 2 * 60);
        QCOMPARE(r.recordUntil().toSecsSinceEpoch(), kAheadStart + 3600 + 5 * 60);
        QCOMPARE(r.programme, QStringLiteral("Ahead"));
        QVERIFY(recordings->running().isEmpty()); // waits for its time
        QCOMPARE(linksAsked, 0);
        QVERIFY(focusedBlock(screen).value(QStringLiteral("recording")).toBool());
        QCOMPARE(keysOf(recorder.choices()), QStringList{"unschedule"});
        QCOMPARE(recorder.hint(), QStringLiteral("unschedule"));
        // Kept in the store: another start of the program still has it.
        {
            // A second object on the same directory stands in for a restart. Its scope ends before
            // the entry is dropped, so it takes no part in that change.
            Recordings again(dir->path(), library.get());
            again.load();
            QCOMPARE(again.scheduled().size(), 1);
        }
        recorder.choose(QStringLiteral("unschedule"));
        QVERIFY(recordings->scheduled().isEmpty());
        QVERIFY(!focusedBlock(screen).value(QStringLiteral("recording")).toBool());
        // Dropping has to reach the store as well, or the programme would be back, and recorded,
        // after the next start.
        Recordings after(dir->path(), library.get());
        after.load();
        QVERIFY(after.scheduled().isEmpty());
    }

    // The Record key in the screen: its choice owns the keys, the arrows
    // move along it, Back closes it alone (nothing recorded), OK records,
    // the block shows the mark, and Record again offers to stop.
    void recordKeyInTheScreen()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Pelicore/Screens/Guide/GuideScreen.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(1600, 900);
        // Initial properties are set before the component completes, so the screen has its state
        // from the beginning.
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{"appState", QVariant::fromValue(state.get())}}));
        auto *screen = qobject_cast<QQuickItem *>(object.get());
        QVERIFY2(screen, qPrintable(component.errorString()));
        // This sets the visual parent only; the unique_ptr still owns the screen. The size is
        // given by hand because nothing else lays the item out.
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(1600, 900));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *c = qvariant_cast<GuideController *>(screen->property("controller"));
        QVERIFY(c);
        QTRY_VERIFY(!c->loading());
        settle();
        // Gives an empty string while nothing has the focus, so QTRY_COMPARE can go on polling
        // during a change of focus.
        auto focused = [&] { return window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString(); };
        QTRY_COMPARE(focused(), QStringLiteral("guideGrid"));
        QCOMPARE(findItem(window.contentItem(), QStringLiteral("recordHintText"))->property("text").toString(),
                 QStringLiteral("R: record"));
        // The instance the screen records with; the fixture's recordings and linksAsked see
        // nothing of this test.
        Recordings &program = Recordings::instance();

        QCOMPARE(shownCount(window.contentItem(), QStringLiteral("recordMark")), 0);
        QTest::keyClick(&window, Qt::Key_R);
        QTRY_COMPARE(focused(), QStringLiteral("guideRecord_end"));
        // The open choice adds one step to the Back chain. It must be 0 again after closing, or
        // the next Back would go to a dialog that is gone.
        QCOMPARE(BackChain::instance().depth(), 1);
        QTest::keyClick(&window, Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("guideRecord_0"));
        // Keys meant for the grid do not reach it while the choice is open.
        QTest::keyClick(&window, Qt::Key_Right);
        // Had the grid received the Right key, the focus would now be on "Ahead".
        QCOMPARE(c->focusedTitle(), QStringLiteral("On air"));
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY(!findItem(window.contentItem(), QStringLiteral("guideRecordChoice")));
        QTRY_COMPARE(focused(), QStringLiteral("guideGrid"));
        QCOMPARE(BackChain::instance().depth(), 0);
        QVERIFY(program.running().isEmpty() && program.scheduled().isEmpty());

        // The remote's Record key; "Until I stop it".
        QTest::keyClick(&window, Qt::Key_MediaRecord);
        QTRY_COMPARE(focused(), QStringLiteral("guideRecord_end"));
        QTest::keyClick(&window, Qt::Key_Down);
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_COMPARE(focused(), QStringLiteral("guideGrid"));
        QTRY_COMPARE(program.running().size(), 1);
        QCOMPARE(program.running().first().channelName, QStringLiteral("Channel 1"));
        // Only the block on air of the channel recording.
        QTRY_COMPARE(shownCount(window.contentItem(), QStringLiteral("recordMark")), 1);
        QTRY_COMPARE(findItem(window.contentItem(), QStringLiteral("recordHintText"))->property("text").toString(),
                     QStringLiteral("R: stop recording"));

        QTest::keyClick(&window, Qt::Key_R);
        // "stop" is the only choice now and has the focus at once, so Return alone ends the
        // recording.
        QTRY_COMPARE(focused(), QStringLiteral("guideRecord_stop"));
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_VERIFY(program.running().isEmpty());
        QTRY_COMPARE(focused(), QStringLiteral("guideGrid"));
        QTRY_COMPARE(shownCount(window.contentItem(), QStringLiteral("recordMark")), 0);
        object.reset();
    }

    // A preview the line has no room for says so in one sentence where its
    // picture would be; with room again, the sentence goes.
    void previewRefusalIsShownWhereThePreviewWouldBe()
    {
        state->settings().setHomePreview(true);
        // With a limit of one and the download holding that one ticket, the preview can get none.
        ConnectionBudget::instance().setLimit(1);
        ConnectionBudget::TicketPtr download = ConnectionBudget::instance().tryAcquire(ConnectionUse::download);
        QVERIFY(download);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Pelicore/Screens/Guide/GuideScreen.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(1600, 900);
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{"appState", QVariant::fromValue(state.get())}}));
        auto *screen = qobject_cast<QQuickItem *>(object.get());
        QVERIFY(screen);
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(1600, 900));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *c = qvariant_cast<GuideController *>(screen->property("controller"));
        QTRY_VERIFY(!c->loading());
        // Moves the clock by 800 ms at a time until the preview has tried. Ten rounds at most, so
        // a refusal that never comes fails the comparison below instead of hanging the test.
        for (int i = 0; i < 10 && c->preview()->refusal().isEmpty(); ++i) {
            clock->advance(800);
            settle();
        }
        const QString sentence = QStringLiteral(
            "Your service allows one connection at a time and it is in use by a download, so there is no preview.");
        QCOMPARE(c->preview()->refusal(), sentence);
        QQuickItem *text = findItem(window.contentItem(), QStringLiteral("previewRefusalText"));
        QVERIFY(text);
        QTRY_VERIFY(text->isVisible());
        QCOMPARE(text->property("text").toString(), sentence);
        QVERIFY(findItem(window.contentItem(), QStringLiteral("guidePreview"))->isVisible());
        // Another channel with room again: it plays, the sentence goes.
        download.reset();
        QTest::keyClick(&window, Qt::Key_Down);
        for (int i = 0; i < 10 && !c->preview()->refusal().isEmpty(); ++i) {
            clock->advance(800);
            settle();
        }
        QVERIFY(c->preview()->refusal().isEmpty());
        // The same item is checked as before: the text is hidden, not destroyed, so the pointer
        // stays valid.
        QTRY_VERIFY(!text->isVisible());
        object.reset();
        // The budget is shared by the whole process, so the limit must not carry over into other
        // tests. The screen and its preview are gone by then.
        ConnectionBudget::instance().setLimit(0);
    }
};

QTEST_MAIN(TestGuideRecord)
#include "test_guide_record.moc"
