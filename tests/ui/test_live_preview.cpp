// The live preview shared by the Live TV screen and the Home tab, against a
// scripted service, a fake engine and a clock the test moves by hand.

#include "core/connection_budget.h"
#include "core/keep_awake.h"
#include "ui/video/live_preview.h"
#include "support/fake_backend.h"
#include "support/fake_engine.h"
#include "support/live_channels.h"
#include "support/manual_clock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

LiveChannel channel(qint64 id)
{
    LiveChannel c;
    c.id = id;
    c.name = QStringLiteral("Channel %1").arg(id);
    return c;
}

} // namespace

class TestLivePreview : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ManualClock> clock;
    std::shared_ptr<FakeBackendScript> script;
    std::shared_ptr<FakeEngine::Log> log;
    std::unique_ptr<AppState> state;
    FakeEngine *engine = nullptr;
    int engines = 0;

    bool holdsPreview() const { return KeepAwake::instance().holders().contains(QStringLiteral("preview")); }
    QStringList opened() const { return log->urls(); }
    std::unique_ptr<LivePreview> makePreview(bool active = true)
    {
        auto preview = std::make_unique<LivePreview>();
        preview->setAppState(state.get());
        preview->setActive(active);
        return preview;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        clock = std::make_unique<ManualClock>();
        script = std::make_shared<FakeBackendScript>();
        for (qint64 id = 1; id <= 9; ++id)
            script->liveUrls.insert(id, urlOf(id));
        log = std::make_shared<FakeEngine::Log>();
        engines = 0;
        LivePreview::setEngineFactory([this](QObject *parent) {
            ++engines;
            engine = new FakeEngine(log, parent);
            return engine;
        });
        KeepAwake::instance().resetForTesting();
        KeepAwake::instance().setSwitchForTesting([](bool) {});
        state = connectedState(dir->path(), script);
        QVERIFY(state);
    }
    void cleanup()
    {
        state.reset();
        LivePreview::setEngineFactory({});
        KeepAwake::instance().setSwitchForTesting({});
        KeepAwake::instance().resetForTesting();
        clock.reset();
    }

    // Focus crossing five channels faster than the rest plays only the last,
    // with one engine, and holds the display awake while it plays.
    void onlyTheChannelFocusRestsOnPlays()
    {
        auto preview = makePreview();
        for (qint64 id = 1; id <= 5; ++id) {
            preview->schedule(channel(id));
            clock->advance(150);
        }
        QCOMPARE(script->liveUrlCalls, 0);
        clock->advance(550);
        QTRY_COMPARE(opened(), QStringList{urlOf(5)});
        QCOMPARE(preview->previewedId(), 5);
        QCOMPARE(engines, 1);
        QVERIFY(holdsPreview());

        preview->stop();
        QCOMPARE(preview->previewedId(), -1);
        QVERIFY(!holdsPreview());
        // Scheduled again after a stop, the same channel plays again.
        preview->schedule(channel(5));
        clock->advance(700);
        QTRY_COMPARE(opened().size(), 2);
        QCOMPARE(engines, 1);
    }

    // The preview takes a connection of the budget: a full line plays nothing
    // and says why; stop() gives the connection back.
    void previewConsultsTheConnectionBudget()
    {
        ConnectionBudget &budget = ConnectionBudget::instance();
        budget.setLimit(1);
        ConnectionBudget::TicketPtr download = budget.tryAcquire(ConnectionUse::download);
        QVERIFY(download);
        auto preview = makePreview();
        preview->preview(channel(1));
        QTRY_COMPARE(script->liveUrlCalls, 1);
        QTRY_VERIFY(!preview->refusal().isEmpty());
        QCOMPARE(preview->refusal(),
                 QStringLiteral("Your service allows one connection at a time and it is in use by a download, "
                                "so there is no preview."));
        QVERIFY(opened().isEmpty());
        QVERIFY(!holdsPreview());

        download.reset();
        preview->preview(channel(2));
        QTRY_COMPARE(opened(), QStringList{urlOf(2)});
        QVERIFY(preview->refusal().isEmpty());
        QVERIFY(preview->holdsConnection());
        QCOMPARE(budget.inUse(ConnectionUse::preview), 1);
        // Moving to another channel keeps the one connection.
        preview->preview(channel(3));
        QTRY_COMPARE(opened().size(), 2);
        QCOMPARE(budget.inUse(ConnectionUse::preview), 1);
        preview->stop();
        QCOMPARE(budget.inUse(), 0);
        budget.setLimit(0);
    }

    // A service's link that is no network address never reaches the
    // preview's player: nothing plays, no picture, the display is not kept
    // awake; the next channel previews as usual.
    void hostileLinksNeverPlay_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("av lavfi") << QStringLiteral("av://lavfi:nullsrc,metadata=mode=print:file=/tmp/canary");
        QTest::newRow("upper-case padded") << QStringLiteral("  AV://lavfi:nullsrc\t");
        QTest::newRow("edl") << QStringLiteral("edl:///etc/passwd");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("bare path") << QStringLiteral("/home/user/.bashrc");
    }
    void hostileLinksNeverPlay()
    {
        QFETCH(QString, link);
        script->liveUrls.insert(4, link);
        auto preview = makePreview();
        preview->preview(channel(4));
        QTRY_VERIFY(engine && engine->addressRefused());
        QVERIFY(opened().isEmpty());
        QVERIFY(!preview->showsPicture());
        QVERIFY(!holdsPreview());
        QCOMPARE(engine->errorText(), QStringLiteral("This stream's address is not a network address, so it was not opened."));
        preview->preview(channel(5));
        QTRY_COMPARE(opened(), QStringList{urlOf(5)});
        QVERIFY(holdsPreview());
        // From a playing channel to a refused one: it stops, the display is let go.
        const int stops = log->stops;
        preview->preview(channel(4));
        QTRY_VERIFY(engine->addressRefused());
        QVERIFY(!holdsPreview());
        QCOMPARE(log->stops, stops + 1);
    }

    // No preview starts while the screen is hidden, with the setting off, or
    // for the channel already previewed; turning the setting off stops it.
    void previewsOnlyWhenWanted()
    {
        auto hidden = makePreview(false);
        hidden->schedule(channel(1));
        clock->advance(700);
        QCoreApplication::processEvents();
        QCOMPARE(script->liveUrlCalls, 0);

        auto preview = makePreview();
        preview->preview(channel(2));
        QTRY_COMPARE(opened(), QStringList{urlOf(2)});
        preview->preview(channel(2));
        QCoreApplication::processEvents();
        QCOMPARE(script->liveUrlCalls, 1);

        state->settings().setHomePreview(false);
        QCOMPARE(preview->previewedId(), -1);
        QVERIFY(!holdsPreview());
        preview->schedule(channel(3));
        clock->advance(700);
        QCoreApplication::processEvents();
        QCOMPARE(script->liveUrlCalls, 1);
    }

    // A link that arrives after another channel was chosen, or after the
    // screen was hidden, is dropped; a failed link is silent and not retried
    // for the same channel.
    void staleAndFailedLinks()
    {
        auto preview = makePreview();
        script->holdLiveUrl = true;
        preview->preview(channel(1));
        preview->preview(channel(2));
        script->holdLiveUrl = false;
        emit script->gate.opened();
        QTRY_COMPARE(opened(), QStringList{urlOf(2)});

        script->holdLiveUrl = true;
        preview->preview(channel(3));
        preview->setActive(false);
        script->holdLiveUrl = false;
        emit script->gate.opened();
        QCoreApplication::processEvents();
        QCOMPARE(opened(), QStringList{urlOf(2)});

        preview->setActive(true);
        script->liveUrls.remove(4);
        const int calls = script->liveUrlCalls;
        preview->preview(channel(4));
        preview->preview(channel(4));
        QTRY_COMPARE(script->liveUrlCalls, calls + 1);
        QCOMPARE(opened(), QStringList{urlOf(2)});
    }

    void showsPictureFollowsTheEngine()
    {
        auto preview = makePreview();
        QSignalSpy pictures(preview.get(), &LivePreview::showsPictureChanged);
        preview->preview(channel(1));
        QTRY_VERIFY(engine);
        QVERIFY(!preview->showsPicture());
        engine->reportPicture();
        QVERIFY(preview->showsPicture());
        engine->reportError(QStringLiteral("broken"));
        QVERIFY(!preview->showsPicture());
        QCOMPARE(pictures.count(), 2);
        preview.reset();
        QVERIFY(log->disposed);
        QVERIFY(!holdsPreview());
    }
};

QTEST_MAIN(TestLivePreview)
#include "test_live_preview.moc"
