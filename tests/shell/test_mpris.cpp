/*
 * Drives the media-control service over a real session bus and checks the effect on a player with
 * a fake engine. A call goes from a dbus-send process to the service in this process, on to the
 * player and into the engine's log; properties come back as dbus-send's printed text. init()
 * builds a fresh backend script, application state and service for each test, and a test that
 * needs a player opens one afterwards. The engine factory, window host and keep-awake switch are
 * process-wide, so cleanup() puts them back.
 */
#include "shell/mpris/mpris_service.h"

#include "core/desktop_window.h"
#include "core/keep_awake.h"
#include "screens/player/player_controller.h"
#include "state/app_state.h"
#include "ui/player_request.h"

#include "support/fake_backend.h"
#include "support/fake_engine.h"
#include "support/fake_window_host.h"
#include "support/manual_clock.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

LiveChannel channel(qint64 id, const QString &name, const QString &logo = {})
{
    LiveChannel c;
    c.id = id;
    c.name = name;
    c.number = id;
    // Without a logo the field keeps its default, as with channel Three.
    if (!logo.isEmpty())
        c.logoUrl = logo;
    return c;
}

} // namespace

// The desktop's media controls, driven as a desktop does: dbus-send calls on
// a private session bus (the test runs under dbus-run-session).
class TestMpris : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ManualClock> clock;
    std::shared_ptr<FakeBackendScript> script;
    // Shared with the engine, so the recorded calls can still be read if the engine is gone.
    std::shared_ptr<FakeEngine::Log> log;
    // Points at the engine made last. The engine belongs to the parent given to the factory, and
    // this pointer turns null when it is deleted.
    QPointer<FakeEngine> engine;
    std::unique_ptr<AppState> state;
    std::unique_ptr<PlayerController> player;
    std::unique_ptr<MprisService> mpris;
    FakeWindowHost host;
    int raised = 0;

    // The list order is the zapping order: Next goes from One to Two. The logos cover a web
    // address, a local file and none.
    const QList<LiveChannel> three{channel(1, "One", "http://logos.example/one.png"),
                                   channel(2, "Two", "file:///etc/passwd"), channel(3, "Three")};

    // dbus-send's answer; this event loop keeps answering the bus meanwhile.
    QString send(const QStringList &args)
    {
        QProcess proc;
        // dbus-send prints error replies to stderr. Merged into the output, they can be found by
        // the tests that look for "Error".
        proc.setProcessChannelMode(QProcess::MergedChannels);
        proc.start(QStringLiteral("dbus-send"),
                   QStringList{"--session", "--print-reply", "--reply-timeout=5000",
                               "--dest=" + mpris->serviceName(), "/org/mpris/MediaPlayer2"}
                       + args);
        if (!proc.waitForStarted(5000))
            return QStringLiteral("(dbus-send did not start)");
        // The service answers from this same event loop, so one long blocking wait would keep it
        // silent until dbus-send gave up after 5000 ms. Short waits of 5 ms alternate with event
        // handling instead.
        while (!proc.waitForFinished(5))
            QCoreApplication::processEvents();
        // Runs what the call left pending, so that callers can check the log right after send()
        // returns.
        QCoreApplication::processEvents();
        return QString::fromUtf8(proc.readAll());
    }
    QString call(const QString &method) { return send({"org.mpris.MediaPlayer2.Player." + method}); }
    // Returns the whole printed reply, not the bare value. The checks therefore search it for text
    // with its D-Bus type or quotes, such as "boolean true" or "int64 60000000".
    QString property(const QString &interface, const QString &name)
    {
        return send({"org.freedesktop.DBus.Properties.Get", "string:" + interface, "string:" + name});
    }
    QString playerProperty(const QString &name) { return property("org.mpris.MediaPlayer2.Player", name); }

    // Opens channel One with all three channels as its zapping list. The state is set before the
    // request, and by the end the controller must have asked the factory for its engine.
    void openLive()
    {
        PlayerRequest *request = PlayerRequest::forChannel({QStringLiteral("http://streams.invalid/1.ts"), {}},
                                                           three[0], three, nullptr);
        player = std::make_unique<PlayerController>();
        player->setAppState(state.get());
        player->setRequest(request);
        QVERIFY(engine);
    }

private slots:
    // A skip here skips all the tests of the class, so a machine without dbus-send or a session
    // bus reports no failures.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("dbus-send").isEmpty())
            QSKIP("dbus-send is not installed");
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus: run under dbus-run-session");
    }
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        clock = std::make_unique<ManualClock>();
        script = std::make_shared<FakeBackendScript>();
        // Gives each channel the stream link that zapping should open: id 2 gets the link ending
        // in 2.ts, which the live test waits for after Next.
        for (const LiveChannel &c : three)
            script->liveUrls.insert(c.id, QStringLiteral("http://streams.invalid/%1.ts").arg(c.id));
        log = std::make_shared<FakeEngine::Log>();
        // Must be in place before a PlayerController is made. The lambda holds this test object,
        // so cleanup() replaces it with an empty factory.
        PlayerController::setEngineFactory([this](bool, QObject *parent) {
            auto *e = new FakeEngine(log, parent);
            engine = e;
            return e;
        });
        KeepAwake::instance().resetForTesting();
        // A switch that does nothing: playback in a test then leaves the machine's own sleep
        // setting alone.
        KeepAwake::instance().setSwitchForTesting([](bool) {});
        // The member is reused by all tests, so a new value clears what the last one left in it.
        host = FakeWindowHost();
        DesktopWindow::instance().attach(&host);
        state = connectedState(dir->path(), script);
        QVERIFY(state);
        mpris = std::make_unique<MprisService>();
        raised = 0;
        mpris->setRaise([this] { ++raised; });
        QVERIFY(mpris->registerOnSessionBus());
        QCOMPARE(mpris->serviceName(), QStringLiteral("org.mpris.MediaPlayer2.pelicore"));
    }
    // Takes things down in reverse order of use: the player holds a plain pointer to the state, so
    // it goes before the state. The shared objects are reset after that.
    void cleanup()
    {
        mpris.reset();
        player.reset();
        state.reset();
        PlayerController::setEngineFactory({});
        DesktopWindow::instance().attach(nullptr);
        KeepAwake::instance().setSwitchForTesting({});
        KeepAwake::instance().resetForTesting();
        clock.reset();
    }

    void identifiesTheProgram()
    {
        QVERIFY(property("org.mpris.MediaPlayer2", "Identity").contains("\"Pelicore\""));
        QVERIFY(property("org.mpris.MediaPlayer2", "DesktopEntry").contains("\"org.pelicore.Pelicore\""));
        // Raise belongs to the base interface, not the player's, so it goes through send()
        // directly instead of call().
        send({"org.mpris.MediaPlayer2.Raise"});
        QCOMPARE(raised, 1);
    }

    void withoutAPlayerItIsStopped()
    {
        QVERIFY(playerProperty("PlaybackStatus").contains("\"Stopped\""));
        QVERIFY(playerProperty("CanControl").contains("boolean false"));
        // Calls do nothing and do not fail.
        QVERIFY(!call("PlayPause").contains("Error"));
        QVERIFY(!call("Next").contains("Error"));
    }

    void liveTvPlaysPausesAndZaps()
    {
        openLive();
        engine->reportPicture();
        QVERIFY(playerProperty("PlaybackStatus").contains("\"Playing\""));
        const QString meta = playerProperty("Metadata");
        QVERIFY2(meta.contains("\"One\""), qPrintable(meta));
        QVERIFY2(meta.contains("http://logos.example/one.png"), qPrintable(meta));
        QVERIFY2(meta.contains("/org/pelicore/track/1"), qPrintable(meta));
        // Next is offered because the request carries a channel list, while a live stream cannot
        // be sought.
        QVERIFY(playerProperty("CanGoNext").contains("boolean true"));
        QVERIFY(playerProperty("CanSeek").contains("boolean false"));

        // The engine knows one toggle, so the service has to decide whether to send it. The fake
        // just counts, and the player still passes for playing after the first toggle. So Play
        // leaves the count at 1 and Pause raises it to 2.
        call("PlayPause");
        QCOMPARE(log->playOrPause, 1);
        // Play while playing changes nothing; Pause does.
        call("Play");
        QCOMPARE(log->playOrPause, 1);
        call("Pause");
        QCOMPARE(log->playOrPause, 2);

        call("Next");
        // The zap is not finished when the D-Bus call returns, so the new link is waited for.
        QTRY_COMPARE(log->urls().last(), QStringLiteral("http://streams.invalid/2.ts"));
        // Channel Two's logo names a local file: it is not passed on.
        const QString second = playerProperty("Metadata");
        QVERIFY2(second.contains("\"Two\""), qPrintable(second));
        QVERIFY2(!second.contains("passwd"), qPrintable(second));
        call("Previous");
        QTRY_COMPARE(log->urls().last(), QStringLiteral("http://streams.invalid/1.ts"));

        call("Stop");
        // Stop closes the player but does not delete it; a closed player reads as Stopped, the
        // same as none.
        QVERIFY(player->closed());
        QVERIFY(playerProperty("PlaybackStatus").contains("\"Stopped\""));
    }

    void filmsSeekAndReportLengthAndPosition()
    {
        PlayerRequest *request = PlayerRequest::forMovie({QStringLiteral("http://streams.invalid/film.mp4"), {}},
                                                         QStringLiteral("A film"), nullptr);
        player = std::make_unique<PlayerController>();
        player->setAppState(state.get());
        player->setRequest(request);
        QVERIFY(engine);
        engine->reportPicture();
        // The engine reports milliseconds and D-Bus uses microseconds: 60'000 of 600'000 ms must
        // come out as position 60000000 and length 600000000.
        engine->reportPosition(60'000, 600'000);
        const QString meta = playerProperty("Metadata");
        QVERIFY2(meta.contains("\"A film\""), qPrintable(meta));
        QVERIFY2(meta.contains("600000000"), qPrintable(meta)); // microseconds
        QVERIFY(playerProperty("Position").contains("int64 60000000"));
        QVERIFY(playerProperty("CanGoNext").contains("boolean false"));
        call("Next");
        // A film has no list to move in, so the one open recorded is still the film's own.
        QCOMPARE(log->opens.size(), 1);
        // Seek is relative: 30000000 microseconds are 30'000 ms, added to the position of 60'000
        // ms. SetPosition below is absolute, so its 120000000 becomes 120'000 ms whatever the
        // position is.
        send({"org.mpris.MediaPlayer2.Player.Seek", "int64:30000000"});
        QCOMPARE(log->seeks, QList<qint64>{90'000});
        send({"org.mpris.MediaPlayer2.Player.SetPosition", "objpath:/org/pelicore/track/0", "int64:120000000"});
        QCOMPARE(log->seeks, (QList<qint64>{90'000, 120'000}));
        // Past the end, or for another track: ignored.
        send({"org.mpris.MediaPlayer2.Player.SetPosition", "objpath:/org/pelicore/track/0", "int64:900000000"});
        // One second would be a valid position, but the film's track ends in 0, not 5. The call
        // above fails on the length instead: 900 seconds in a film of 600.
        send({"org.mpris.MediaPlayer2.Player.SetPosition", "objpath:/org/pelicore/track/5", "int64:1000000"});
        QCOMPARE(log->seeks.size(), 2);
    }
};

QTEST_MAIN(TestMpris)
#include "test_mpris.moc"
