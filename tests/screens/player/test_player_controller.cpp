/*
 * Checks the player's decisions: when to open, reopen, give up, switch channel, seek, hide the
 * controls and close. The open() helper builds a request as a screen would and hands it to a fresh
 * PlayerController, whose engine comes from a factory that init() replaces with a fake. From then
 * on a test speaks as the engine through reportPosition(), reportPicture() or reportError(), moves
 * the manual clock and reads what the player did from the shared log. Answers of the scripted
 * service arrive through the event loop, so they are waited for, while timer effects show as soon
 * as the clock moves. The cleanup() step undoes the process-wide settings in between.
 */
#include "screens/player/player_controller.h"

#include "core/desktop_window.h"
#include "core/keep_awake.h"
#include "proxy/stream_proxy.h"
#include "state/app_state.h"
#include "ui/player_request.h"

#include "support/fake_backend.h"
#include "support/fake_engine.h"
#include "support/fake_http_server.h"
#include "support/fake_window_host.h"
#include "support/manual_clock.h"
#include "support/wait_for.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The archive flag is off unless asked for; in this file's list channel 1 alone has it.
LiveChannel channel(qint64 id, const QString &name, qint64 number, bool archive = false)
{
    LiveChannel c;
    c.id = id;
    c.name = name;
    c.number = number;
    c.hasArchive = archive;
    return c;
}

// Used both to fill the script and to state what is expected, so an opened address tells which
// channel it belongs to.
QString liveUrl(qint64 id)
{
    return QStringLiteral("http://streams.invalid/live/%1.ts").arg(id);
}

} // namespace

// The player's decisions, with a scripted engine and client and every wait on
// a clock the test moves.
class TestPlayerController : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ManualClock> clock;
    std::shared_ptr<FakeBackendScript> script;
    std::shared_ptr<FakeEngine::Log> log;
    // The engine belongs to the player. This pointer turns null when it is destroyed, so a stale
    // engine cannot be spoken to by mistake.
    QPointer<FakeEngine> engine;
    std::unique_ptr<AppState> state;
    std::unique_ptr<PlayerController> player;
    // Ids from the request's played signal, in order. The channel the player was opened with is
    // not reported, so an empty list means that no switch succeeded.
    QList<qint64> changedTo;
    FakeWindowHost host;

    // Ids and numbers both run from 1 to 3, so three[id - 1] is the channel with that id; the zap
    // test relies on it.
    const QList<LiveChannel> three{channel(1, QStringLiteral("One"), 1, true), channel(2, QStringLiteral("Two"), 2),
                                   channel(3, QStringLiteral("Three"), 3)};

    // Opens the player as a screen would; `withChannel` turns on live mode.
    void open(const QString &url, std::optional<LiveChannel> ch = std::nullopt, QList<LiveChannel> list = {},
              bool localFile = false)
    {
        // As a screen does: the headers its link came with.
        const StreamSource source{url, localFile ? QMap<QString, QString>() : script->headers};
        // A channel takes precedence over the file flag, and whatever is neither a channel nor a
        // file is opened as a film from the network.
        PlayerRequest *request = ch ? PlayerRequest::forChannel(source, *ch, list, nullptr)
            : localFile             ? PlayerRequest::forFile(url, QStringLiteral("A film"), nullptr)
                                    : PlayerRequest::forMovie(source, QStringLiteral("A film"), nullptr);
        // Connected before setRequest(), which opens the stream at once, so that no signal is
        // missed.
        connect(request, &PlayerRequest::played, this, [this](const LiveChannel &c) { changedTo.append(c.id); });
        player = std::make_unique<PlayerController>();
        // The state goes in before the request because opening already needs the service and the
        // settings.
        player->setAppState(state.get());
        player->setRequest(request);
        QVERIFY(engine);
    }
    // A saved film, played by its path.
    void openSaved(const QString &path) { open(path, std::nullopt, {}, true); }
    int opens() const { return int(log->opens.size()); }
    // Gives an empty string before the first open, so it can be polled while a link is still on
    // its way.
    QString lastUrl() const { return log->opens.isEmpty() ? QString() : log->opens.last().url; }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        clock = std::make_unique<ManualClock>();
        script = std::make_shared<FakeBackendScript>();
        for (const LiveChannel &c : three)
            script->liveUrls.insert(c.id, liveUrl(c.id));
        log = std::make_shared<FakeEngine::Log>();
        // Remembers the newest engine so that tests can report events as that engine. The mode
        // argument is ignored: one fake serves both modes.
        PlayerController::setEngineFactory([this](bool, QObject *parent) {
            auto *e = new FakeEngine(log, parent);
            engine = e;
            return e;
        });
        KeepAwake::instance().resetForTesting();
        KeepAwake::instance().setSwitchForTesting([](bool) {});
        // A fresh host drops the full-screen flag that an earlier test may have left, before it is
        // attached.
        host = FakeWindowHost();
        DesktopWindow::instance().attach(&host);
        state = connectedState(dir->path(), script);
        QVERIFY(state);
        changedTo.clear();
    }
    void cleanup()
    {
        // The player goes first, while the state, the engine log and the clock its timers run on
        // still exist. The clock goes last.
        player.reset();
        state.reset();
        PlayerController::setEngineFactory({});
        DesktopWindow::instance().attach(nullptr);
        KeepAwake::instance().setSwitchForTesting({});
        KeepAwake::instance().resetForTesting();
        clock.reset();
    }

    // Traces the start timer. At 11,999 ms nothing has happened; at 12,000 the stream is opened a
    // second time and the player shows that it is reconnecting. A further 12 s of silence brings
    // the error and no third open. A retry restores the one automatic reopen, so the count goes to
    // 3 and then 4.
    void neverShowingAPictureReopensOnceThenFails()
    {
        openSaved(QStringLiteral("/media/film.mp4"));
        QCOMPARE(opens(), 1);
        clock->advance(11'999);
        QCOMPARE(opens(), 1);
        clock->advance(1);
        QCOMPARE(opens(), 2);
        QVERIFY(player->reconnecting());
        QVERIFY(!player->hasError());
        clock->advance(12'000);
        QCOMPARE(opens(), 2);
        QCOMPARE(player->errorText(), PlayerController::notStartedText());
        QVERIFY(!player->reconnecting());

        // Retry starts over, with its own automatic re-open.
        player->retry();
        QVERIFY(!player->hasError());
        QCOMPARE(opens(), 3);
        clock->advance(12'000);
        QCOMPARE(opens(), 4);
        clock->advance(12'000);
        QCOMPARE(player->errorText(), PlayerController::notStartedText());
    }

    void audioOnlyCountsAsStartedButKeepsTheControls()
    {
        openSaved(QStringLiteral("/media/radio.mp3"));
        // A moving position with no picture is enough to stop the start timer, so 30 s pass
        // without a reopen.
        engine->reportPosition(500);
        clock->advance(30'000);
        QCOMPARE(opens(), 1);
        QVERIFY(!player->hasError());
        QVERIFY(!player->reconnecting());
        // started() stands for a picture, not for sound. While it is false the controls stay,
        // because there is nothing to watch behind them.
        QVERIFY(!player->started());
        QVERIFY(player->controlsVisible());

        engine->reportPicture();
        QVERIFY(player->started());
        QSignalSpy focusRoot(player.get(), &PlayerController::focusRootRequested);
        // The 4 s until the controls hide count from the picture, not from the opening 30 s
        // earlier.
        clock->advance(3999);
        QVERIFY(player->controlsVisible());
        clock->advance(1);
        QVERIFY(!player->controlsVisible());
        // Once the controls are hidden, no button can keep the keyboard focus, so the player asks
        // for it to go to the root.
        QCOMPARE(focusRoot.size(), 1);
    }

    // A seek complaint before the picture gets one second chance 700 ms later. The two messages
    // differ in case and wording, and both are recognised. The second is final: it shows the same
    // text as a stream that never started.
    void seekErrorBeforeThePictureRetriesOnceAfter700ms()
    {
        openSaved(QStringLiteral("/media/film.mp4"));
        engine->reportError(QStringLiteral("Cannot SEEK in this stream"));
        QVERIFY(!player->hasError());
        QVERIFY(player->reconnecting());
        clock->advance(699);
        QCOMPARE(opens(), 1);
        clock->advance(1);
        QCOMPARE(opens(), 2);
        engine->reportError(QStringLiteral("seek failed"));
        QCOMPARE(player->errorText(), PlayerController::notStartedText());
        QVERIFY(!player->reconnecting());
    }

    // Once there is a picture, a failed seek does not stop the film, so it causes neither an error
    // nor a reopen, even after the 700 ms have passed.
    void seekErrorAfterThePictureIsIgnored()
    {
        openSaved(QStringLiteral("/media/film.mp4"));
        engine->reportPicture();
        engine->reportError(QStringLiteral("seek failed"));
        clock->advance(1000);
        QVERIFY(!player->hasError());
        QCOMPARE(opens(), 1);
    }

    void engineErrorsBecomePlainText_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        // The part shared by the "could not reach" rows; just the name of the server in front of
        // it changes.
        const QString reach = QStringLiteral(
            ".\n\nThe portal accepted this title and handed back a valid link, so the subscription is fine — the "
            "video server itself is not responding from this network. Live TV uses a different server and may "
            "still work.\n\nIf the same title plays on another connection, this network is blocking the video "
            "server.");
        // The host is taken out of the address in the message without scheme, port and path, and
        // the wording is matched whatever its case.
        QTest::newRow("failed to open, host")
            << QStringLiteral("FAILED TO OPEN https://cdn.example.com:8080/live/1.ts")
            << QStringLiteral("Could not reach cdn.example.com") + reach;
        // With no address in the message there is no host to name, so general words take its
        // place.
        QTest::newRow("refused, no host")
            << QStringLiteral("tcp: Connection refused") << QStringLiteral("Could not reach the stream server") + reach;
        QTest::newRow("timed out") << QStringLiteral("Operation timed out for http://a.b/x")
                                   << QStringLiteral("Could not reach a.b") + reach;
        QTest::newRow("network") << QStringLiteral("Network is down") << QStringLiteral("Could not reach the stream server") + reach;
        QTest::newRow("403") << QStringLiteral("HTTP error 403 Forbidden") << PlayerController::forbiddenText();
        QTest::newRow("forbidden") << QStringLiteral("Access forbidden") << PlayerController::forbiddenText();
        QTest::newRow("404") << QStringLiteral("HTTP error 404") << PlayerController::notFoundText();
        QTest::newRow("not found") << QStringLiteral("File Not Found") << PlayerController::notFoundText();
        // A message that fits none of the known cases is shown as the engine wrote it.
        QTest::newRow("other") << QStringLiteral("Invalid data found when processing input")
                               << QStringLiteral("Invalid data found when processing input");
    }
    void engineErrorsBecomePlainText()
    {
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        openSaved(QStringLiteral("/media/film.mp4"));
        engine->reportError(raw);
        QCOMPARE(player->errorText(), shown);
        QVERIFY(!player->reconnecting());
        // A second error does not replace the first.
        engine->reportError(QStringLiteral("HTTP error 404"));
        // The first error is the one that explains the failure. A 404 reported later is ignored,
        // though on its own it would have given another text.
        QCOMPARE(player->errorText(), shown);
    }

    void probeRefinesTheText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("404 after a redirect") << 404 << PlayerController::notFoundText();
        QTest::newRow("403") << 403 << PlayerController::forbiddenText();
        QTest::newRow("503") << 503
                             << QStringLiteral("The video server is failing (503).\n\nThat is the provider's server, "
                                               "not this device or network. Try again in a little while.");
        // The empty text marks the case in which the first sentence must stay: a server that
        // answers 200 gives the probe nothing better to say.
        QTest::newRow("200 keeps the text") << 200 << QString();
    }
    // After a failed open the player asks the address itself over HTTP and replaces the first text
    // if the status explains more.
    void probeRefinesTheText()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        FakeHttpServer server;
        // The probe has to follow this redirect: the status under test is that of the second
        // address, not the 302 of the first.
        server.route("/start", FakeResponse::redirect("/media/x.ts"));
        server.route("/media/x.ts", FakeResponse::text("stream", status));
        script->headers.insert(QStringLiteral("User-Agent"), QStringLiteral("Box/1"));
        const QString url = server.url(QStringLiteral("/start")).toString();
        open(url); // no channel: libmpv mode, so the client's headers go along
        engine->reportError(QStringLiteral("Failed to open ") + url);
        const QString first = player->errorText();
        // This text appears at once, before the probe has an answer, so the user is never left
        // without a reason.
        QVERIFY(first.startsWith(QStringLiteral("Could not reach 127.0.0.1.")));
        if (shown.isEmpty()) {
            // "Nothing changed" can be checked only once the probe is over, so the request and
            // then the end of probing are waited for first.
            QTRY_COMPARE(server.requestCount("/media/x.ts"), 1);
            QTRY_VERIFY(!player->probing());
            QCOMPARE(player->errorText(), first);
        } else {
            QTRY_COMPARE(player->errorText(), shown);
        }
        // The probe must look like the player to the server, or a service that checks the
        // User-Agent could answer it differently.
        QCOMPARE(server.requests.first().header("User-Agent"), QByteArray("Box/1"));
    }

    // mpv says only "loading failed" for an HTTP 404: the probe still runs and says 404.
    void probeRunsOnAnyOpenFailure()
    {
        FakeHttpServer server;
        server.route("/media/gone.m3u8", FakeResponse::text("gone", 404));
        const QString url = server.url(QStringLiteral("/media/gone.m3u8")).toString();
        open(url);
        engine->reportError(QStringLiteral("loading failed"));
        QTRY_COMPARE(player->errorText(), PlayerController::notFoundText());
        // One request for each failure; the probe is not repeated.
        QCOMPARE(server.requestCount("/media/gone.m3u8"), 1);
    }

    void probeThatCannotConnectKeepsTheText()
    {
        // A port where nothing listens.
        const QString closed = QStringLiteral("http://127.0.0.1:1/x.ts");
        open(closed);
        engine->reportError(QStringLiteral("failed to open ") + closed);
        const QString first = player->errorText();
        // The refused connection gives no status, so the probe ends and leaves the first text
        // alone.
        QTRY_VERIFY(!player->probing());
        QCOMPARE(player->errorText(), first);
    }

    // The probe of the old address takes 300 ms, and in that time the player moves to channel 2,
    // which fails for a reason of its own. The late 404 belongs to a stream no longer shown and
    // must not overwrite the newer error.
    void probeAnswerForAnOldUrlIsDropped()
    {
        FakeHttpServer server;
        FakeResponse slow = FakeResponse::text("gone", 404);
        slow.delayMs = 300;
        server.route("/old.ts", slow);
        script->liveUrls.insert(2, QStringLiteral("rtsp://127.0.0.1:1/two"));
        const QString old = server.url(QStringLiteral("/old.ts")).toString();
        open(old, three[0], three);
        engine->reportError(QStringLiteral("failed to open ") + old);
        QVERIFY(player->probing());
        player->zap(+1);
        QTRY_COMPARE(lastUrl(), QStringLiteral("rtsp://127.0.0.1:1/two"));
        engine->reportError(QStringLiteral("Invalid data found when processing input"));
        QTRY_VERIFY(!player->probing());
        // The old probe did reach the server, so its answer really was on the way and was dropped
        // by the player.
        QCOMPARE(server.requestCount("/old.ts"), 1);
        QCOMPARE(player->errorText(), QStringLiteral("Invalid data found when processing input"));
    }

    // Whatever path a service's address comes by (the request, a channel
    // switch, catch-up), one that is no network address never reaches the
    // engine's player: the sentence is shown as it is, with no retry, no
    // probe and no start timer.
    void hostileAddressesShowTheSentence_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("address");
        // Covers upper and lower case, leading blanks and a tab, other protocols, plain paths, and
        // an http address without a host. The eight addresses over four paths make 32 rows.
        const QStringList addresses{
            QStringLiteral("av://lavfi:nullsrc=s=16x16,metadata=mode=print:file=/tmp/canary"),
            QStringLiteral("  AV://lavfi:nullsrc "), QStringLiteral("\tedl:///etc/passwd"),
            QStringLiteral("file:///etc/passwd"), QStringLiteral("FILE:/etc/passwd"), QStringLiteral("/etc/passwd"),
            QStringLiteral("media/film.mp4"), QStringLiteral("http:///etc/passwd")};
        for (const char *path : {"film", "channel", "zap", "catch-up"}) {
            // The name of the row is trimmed to be readable; the address itself keeps its blanks,
            // since they are part of the test.
            for (const QString &address : addresses)
                QTest::addRow("%s: %s", path, qPrintable(address.trimmed())) << QString::fromLatin1(path) << address;
        }
    }
    void hostileAddressesShowTheSentence()
    {
        QFETCH(QString, path);
        QFETCH(QString, address);
        const QString sentence = QStringLiteral("This stream's address is not a network address, so it was not opened.");
        // How many good streams were opened before the refused one: none if the address is in the
        // request itself, one if the player first plays channel 1.
        int goodOpens = 0;
        if (path == QLatin1String("film")) {
            open(address);
        } else if (path == QLatin1String("channel")) {
            open(address, three[0], three);
        } else if (path == QLatin1String("zap")) {
            // Here the address comes as the service's answer to a channel switch, not from the
            // request, so it takes another way into the player.
            script->liveUrls.insert(2, address);
            open(liveUrl(1), three[0], three);
            player->zap(+1);
            goodOpens = 1;
        } else {
            script->catchupUrl = address;
            open(liveUrl(1), three[0], three);
            EpgEntry past;
            past.title = QStringLiteral("Yesterday");
            player->playCatchup(past);
            goodOpens = 1;
        }
        QTRY_VERIFY(player->hasError());
        QCOMPARE(opens(), goodOpens); // the refused address never got to the player
        QCOMPARE(player->errorText(), sentence);
        QVERIFY(!player->reconnecting());
        QVERIFY(!player->probing());
        // The engine exists and has noted the refusal itself, while its log shows no open for that
        // address.
        QVERIFY(engine->addressRefused());
        // 30 s are more than two rounds of the 12 s start timer, so a timer left running would
        // show.
        clock->advance(30'000);
        QCOMPARE(opens(), goodOpens);
        QCOMPARE(player->errorText(), sentence);
        // Retry asks again, and is refused again.
        player->retry();
        QCOMPARE(player->errorText(), sentence);
        QCOMPARE(opens(), goodOpens);
        // The sentence contains the word "network", which in an engine message leads to the "could
        // not reach" text. It has to be let through before that rule applies.
        QCOMPARE(PlayerController::friendlyError(sentence), sentence);
    }

    // At the end of a film the player has let the file go: Play opens it
    // again from the start, −10 s opens it and seeks once the picture shows.
    // Paused before the end, Play only resumes.
    void endedFilmReplays()
    {
        openSaved(QStringLiteral("/media/film.mp4"));
        engine->reportPicture();
        engine->reportPosition(30'000, 60'000);
        // Stopped at 30 s of 60 s: this is a pause, so Play goes to the engine and the file is not
        // opened again.
        engine->report({.playing = false});
        player->togglePlayPause();
        QCOMPARE(log->playOrPause, 1);
        QCOMPARE(opens(), 1);

        engine->report({.playing = true});
        // 300 ms before the end already counts as the end, since the last reported position need
        // not equal the length.
        engine->reportPosition(59'700, 60'000);
        engine->report({.playing = false});
        player->togglePlayPause();
        // Still one call: Play did not reach the engine as a resume but opened the file a second
        // time.
        QCOMPARE(log->playOrPause, 1);
        QCOMPARE(opens(), 2);
        QCOMPARE(lastUrl(), QStringLiteral("/media/film.mp4"));
        engine->reportPicture();
        // Replaying from the start needs no seek, because a new open begins at 0.
        QVERIFY(log->seeks.isEmpty());

        engine->reportPosition(60'000, 60'000);
        engine->report({.playing = false});
        // From 60,000 ms, ten seconds back is 50,000. The file has to be opened first, so the seek
        // is kept until the picture shows and then sent once.
        player->skip(-10);
        QCOMPARE(opens(), 3);
        QVERIFY(log->seeks.isEmpty());
        engine->reportPicture();
        QCOMPARE(log->seeks, QList<qint64>{50'000});
    }

    void savedFilePlaysByPath()
    {
        openSaved(QStringLiteral("/media/film.mp4"));
        QCOMPARE(opens(), 1);
        QCOMPARE(log->opens.first().url, QStringLiteral("/media/film.mp4"));
        QVERIFY(log->opens.first().localFile);
        // A path on the disk has no request to go with, so no headers are passed on.
        QVERIFY(log->opens.first().headers.isEmpty());
        QVERIFY(!player->hasError());
        // The start timer runs as for any stream.
        clock->advance(12'000);
        QCOMPARE(opens(), 2);
        // The automatic reopen keeps the file flag; without it the path would be judged as a
        // network address and refused.
        QVERIFY(log->opens.last().localFile);
    }

    // `--play ARGUMENT`: a network address plays as a stream, anything else
    // as the file the user named, never as a protocol.
    void commandLinePlay_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("localFile");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("title");
        const QString cwd = QDir::currentPath();
        QTest::newRow("http") << "http://127.0.0.1:9/live/a.m3u8" << false << "http://127.0.0.1:9/live/a.m3u8" << "a.m3u8";
        // Blanks around the argument are cut off and the scheme is recognised in capitals, but the
        // address is passed on as it was typed.
        QTest::newRow("padded HTTPS") << " HTTPS://h.example/x.ts " << false << "HTTPS://h.example/x.ts" << "x.ts";
        QTest::newRow("rtsp") << "rtsp://cam.example/1" << false << "rtsp://cam.example/1" << "1";
        QTest::newRow("absolute file") << "/home/u/Videos/film.mp4" << true << "/home/u/Videos/film.mp4" << "film.mp4";
        // A bare name is resolved against the current folder, so the engine gets a full path.
        QTest::newRow("relative file") << "film.mp4" << true << cwd + "/film.mp4" << "film.mp4";
        // A file address is turned into a path with its escapes decoded: %20 becomes a blank in
        // both path and title.
        QTest::newRow("file url") << "file:///home/u/a%20b.mp4" << true << "/home/u/a b.mp4" << "a b.mp4";
        // Not a network scheme, so the argument is read as a relative path. The double slash
        // shrinks to one and the title is what follows the last slash.
        QTest::newRow("name looking like av://") << "av://lavfi:nullsrc" << true << cwd + "/av:/lavfi:nullsrc"
                                                  << "lavfi:nullsrc";
    }
    void commandLinePlay()
    {
        QFETCH(QString, argument);
        QFETCH(bool, localFile);
        QFETCH(QString, opened);
        QFETCH(QString, title);
        // The request itself decides between stream and file, so flag and title can be checked
        // before a player exists.
        PlayerRequest *request = PlayerRequest::forCommandLine(argument, nullptr);
        QCOMPARE(request->isLocalFile(), localFile);
        QCOMPARE(request->title(), title);
        player = std::make_unique<PlayerController>();
        player->setAppState(state.get());
        player->setRequest(request);
        QVERIFY(engine);
        QCOMPARE(opens(), 1);
        QCOMPARE(log->opens.first().localFile, localFile);
        QCOMPARE(log->opens.first().url, opened);
        QVERIFY(!player->hasError());
    }

    void zapWrapsAroundTheList_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<int>("delta");
        QTest::addColumn<qint64>("to");
        // Positions in the list wrap round: from index 0, one step back is index 2, channel 3. In
        // the next row one step on from index 2 is index 0, channel 1.
        QTest::newRow("down from the first") << qint64(1) << -1 << qint64(3);
        QTest::newRow("up from the last") << qint64(3) << 1 << qint64(1);
        QTest::newRow("up from the middle") << qint64(2) << 1 << qint64(3);
        // A channel missing from the list is treated as index 0, so one step back also ends at
        // channel 3.
        QTest::newRow("unknown channel counts as first") << qint64(99) << -1 << qint64(3);
    }
    void zapWrapsAroundTheList()
    {
        QFETCH(qint64, from);
        QFETCH(int, delta);
        QFETCH(qint64, to);
        const LiveChannel start = from == 99 ? channel(99, QStringLiteral("Elsewhere"), 99) : three[from - 1];
        open(liveUrl(from), start, three);
        QVERIFY(player->liveMode());
        player->zap(delta);
        QTRY_COMPARE(changedTo, QList<qint64>{to});
        QCOMPARE(player->title(), three[to - 1].name);
        QCOMPARE(lastUrl(), liveUrl(to));
        QVERIFY(player->liveMode());
        QVERIFY(!player->switching());
        // The list came with the request, so the service is not asked for its channels.
        QCOMPARE(script->liveChannelsCalls, 0);
    }

    // With no list in the request, the player fetches all channels once and steps through those.
    // Page Down means one back, from channel 2 to channel 1.
    void zapWithoutAListUsesAllChannels()
    {
        script->channels = three;
        open(liveUrl(2), three[1]);
        QVERIFY(player->handleKey(Qt::Key_PageDown));
        QTRY_COMPARE(changedTo, QList<qint64>{1});
        QCOMPARE(script->liveChannelsCalls, 1);
        QCOMPARE(lastUrl(), liveUrl(1));
    }

    void channelUpIsIgnoredWhileSwitching()
    {
        // The link for the next channel is held back, so the player stays in the middle of a
        // switch while further keys arrive.
        script->holdLiveUrl = true;
        open(liveUrl(1), three[0], three);
        QVERIFY(player->handleKey(Qt::Key_ChannelUp));
        QVERIFY(player->switching());
        // The new name shows at once, before its link has come, so the user sees that the key
        // worked.
        QCOMPARE(player->title(), QStringLiteral("Two"));
        // The keys are used up but have no effect. If they went through, a second link would be
        // asked for and the player would skip on to channel 3.
        QVERIFY(player->handleKey(Qt::Key_ChannelUp));
        QVERIFY(player->handleKey(Qt::Key_Up));
        QCOMPARE(script->liveUrlCalls, 1);
        emit script->gate.opened();
        QTRY_VERIFY(!player->switching());
        QCOMPARE(changedTo, QList<qint64>{2});
        QCOMPARE(player->title(), QStringLiteral("Two"));
    }

    void failedSwitchKeepsTheChannelAndSaysSo()
    {
        // Without an address the service cannot give a link for channel 2, so the switch fails.
        script->liveUrls.remove(2);
        script->shortEpg.insert(1, {EpgEntry{QStringLiteral("Morning news")}});
        open(liveUrl(1), three[0], three);
        QCOMPARE(player->nowTitle(), QStringLiteral("Now: Morning news"));
        player->zap(+1);
        QTRY_VERIFY(!player->switching());
        // The title had already changed for the switch, so a failure has to put back the name, the
        // channel and the guide line.
        QCOMPARE(player->title(), QStringLiteral("One"));
        QCOMPARE(player->channel()->id, qint64(1));
        QCOMPARE(player->floatingMessage(), QStringLiteral("Couldn't switch to Two — check the connection"));
        QCOMPARE(player->nowTitle(), QStringLiteral("Now: Morning news"));
        // The old stream was never closed or opened anew; it simply plays on behind the message,
        // which goes away after 2 s.
        QCOMPARE(opens(), 1);
        QVERIFY(changedTo.isEmpty());
        clock->advance(2000);
        QVERIFY(player->floatingMessage().isEmpty());
    }

    void guideOfAnEarlierChannelIsDropped()
    {
        // Holds back the guide answer for channel 1 alone, so that the one for channel 2 overtakes
        // it.
        script->holdShortEpgFor = 1;
        script->shortEpg.insert(1, {EpgEntry{QStringLiteral("One news")}});
        script->shortEpg.insert(2, {EpgEntry{QStringLiteral("Two news")}});
        open(liveUrl(1), three[0], three);
        player->zap(+1);
        QTRY_COMPARE(player->nowTitle(), QStringLiteral("Now: Two news"));
        emit script->gate.opened(); // channel 1's guide arrives late
        QTRY_COMPARE(script->shortEpgCalls, (QList<qint64>{1, 2}));
        // Lets the late answer be delivered. Without this the check below could pass simply
        // because the answer had not arrived.
        QCoreApplication::processEvents();
        QCOMPARE(player->nowTitle(), QStringLiteral("Now: Two news"));
    }

    void typedNumbers_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("box");        // while typing
        QTest::addColumn<qint64>("plays");       // 0: none
        QTest::addColumn<QString>("note");       // after the commit
        // The box shows the digits as typed, zeros included, but the search uses the number: 007
        // looks for channel 7.
        QTest::newRow("0-0-7 not found") << QList<int>{Qt::Key_0, Qt::Key_0, Qt::Key_7} << QStringLiteral("CH 007")
                                          << qint64(0) << QStringLiteral("No channel 7");
        // When a fifth digit comes, the oldest one drops out, so 1-2-3-4-5 becomes 2345.
        QTest::newRow("five digits keep four")
            << QList<int>{Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5} << QStringLiteral("CH 2345")
            << qint64(0) << QStringLiteral("No channel 2345");
        QTest::newRow("0-2 in the list") << QList<int>{Qt::Key_0, Qt::Key_2} << QStringLiteral("CH 02") << qint64(2)
                                         << QString();
        // Channel 40 is not in the list the player was given. The search goes on to all channels
        // of the service before it gives up.
        QTest::newRow("40 only among all channels") << QList<int>{Qt::Key_4, Qt::Key_0} << QStringLiteral("CH 40")
                                                    << qint64(40) << QString();
    }
    void typedNumbers()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, box);
        QFETCH(qint64, plays);
        QFETCH(QString, note);
        script->channels = three + QList<LiveChannel>{channel(40, QStringLiteral("Forty"), 40)};
        script->liveUrls.insert(40, liveUrl(40));
        open(liveUrl(1), three[0], three);
        for (int key : keys)
            QVERIFY(player->handleKey(key));
        QCOMPARE(player->numberBox(), box);
        // The clock stands still between the keys, so these 1799 ms count from the last digit. One
        // more makes 1800, and the number is committed.
        clock->advance(1799);
        QCOMPARE(player->numberBox(), box);
        clock->advance(1);
        if (plays) {
            QTRY_COMPARE(changedTo, QList<qint64>{plays});
            QVERIFY(player->numberBox().isEmpty());
        } else {
            QTRY_COMPARE(player->numberBox(), note);
            QVERIFY(changedTo.isEmpty());
            // The "No channel" note uses the same box as the digits and is cleared after 1600 ms.
            clock->advance(1600);
            QVERIFY(player->numberBox().isEmpty());
        }
    }

    void enterCommitsAtOnce()
    {
        open(liveUrl(1), three[0], three);
        QVERIFY(player->handleKey(Qt::Key_3));
        QVERIFY(player->handleKey(Qt::Key_Enter));
        QTRY_COMPARE(changedTo, QList<qint64>{3});
        // The clock has not moved, so it was Enter that committed the number and not the 1800 ms
        // wait.
        QCOMPARE(clock->monotonicMs(), qint64(0));
        // Without typed digits Enter is left to the focused control.
        QVERIFY(!player->handleKey(Qt::Key_Return));
    }

    // Number and channel keys need live mode. In a film the first key merely brings the hidden
    // controls back; after that, Up and Back are reported as not handled and are left to others.
    void channelKeysDoNothingWithoutAChannel()
    {
        openSaved(QStringLiteral("/media/film.mp4"));
        engine->reportPicture();
        clock->advance(4000);
        QVERIFY(!player->controlsVisible());
        // Hidden controls: any key brings them back and is used up.
        QVERIFY(player->handleKey(Qt::Key_5));
        QVERIFY(player->controlsVisible());
        QVERIFY(player->numberBox().isEmpty());
        QVERIFY(!player->handleKey(Qt::Key_Up));
        QVERIFY(!player->handleKey(Qt::Key_Back));
        QCOMPARE(opens(), 1);
    }

    // Plays: the picture and a few positions, as a stream that moves.
    void playFor(qint64 fromMs, qint64 toMs)
    {
        engine->reportPicture();
        for (qint64 t = fromMs; t <= toMs; t += 1000) {
            engine->reportPosition(t);
            clock->advance(1000);
        }
    }

    void liveStallReopensWithAFreshLink()
    {
        script->freshLinks = true;
        open(liveUrl(1), three[0], three);
        playFor(0, 5000);
        QVERIFY(!player->reconnecting());
        // Counted so far because each live link asked for carries its own number, which tells
        // below whether the new link is fresh.
        const int linksBefore = script->liveUrlCalls;
        // No new picture for a while: just under the limit nothing happens.
        clock->advance(stall::kLimit.count() - 1001);
        // The last position came 1000 ms before the end of playFor(), so the silence now lasts
        // kLimit - 1 ms, just short of a stall. The next 1000 ms cross the limit.
        QCOMPARE(opens(), 1);
        clock->advance(1000);
        QTRY_VERIFY(player->reconnecting());
        QTRY_COMPARE(opens(), 2);
        QCOMPARE(script->liveUrlCalls, linksBefore + 1);
        // The number in the address shows that the reopened stream uses a newly requested link and
        // not the old one, which may have expired.
        QCOMPARE(lastUrl(), liveUrl(1) + QStringLiteral("?link=%1").arg(linksBefore + 1));
        QVERIFY(!player->hasError());
        // Pictures again: playing, and the next stall starts a new count.
        playFor(0, 3000);
        QVERIFY(!player->reconnecting());
        // Moving pictures set the count of attempts back to 0, so a later stall gets the full
        // number again.
        QCOMPARE(player->stallAttempts(), 0);
        QVERIFY(player->started());
    }

    // Once a live stream has played, an engine error is treated like a stall: instead of a
    // message, the player asks for a new link and opens that. The same error before the first
    // picture would be shown.
    void expiredLinkFailingMidStreamIsRenewed()
    {
        script->freshLinks = true;
        open(liveUrl(1), three[0], three);
        playFor(0, 3000);
        // The playlist reload by the old link got 404: mpv gives up on it.
        engine->reportError(QStringLiteral("loading failed"));
        QTRY_COMPARE(opens(), 2);
        QVERIFY(player->reconnecting());
        QVERIFY(!player->hasError());
        QVERIFY(lastUrl().contains(QLatin1String("?link=")));
        playFor(0, 2000);
        QVERIFY(!player->reconnecting());
    }

    void stallThatNeverHealsEndsInOneSentence()
    {
        script->freshLinks = true;
        open(liveUrl(1), three[0], three);
        playFor(0, 3000);
        // Every reopen stays silent: the attempts, each after its pause.
        for (int attempt = 0; attempt < stall::kAttempts; ++attempt) {
            // Each round needs the silence limit and then the pause that belongs to this attempt.
            // Moving the clock by both brings exactly one more open.
            clock->advance(stall::kLimit.count() + stall::kPauses[attempt].count());
            QTRY_COMPARE(opens(), 2 + attempt);
            QVERIFY(player->reconnecting());
            QVERIFY(!player->hasError());
        }
        // After the last attempt no pause follows: one more silent period ends in the error. That
        // makes the first open plus kAttempts.
        clock->advance(stall::kLimit.count());
        QTRY_VERIFY(player->hasError());
        QCOMPARE(player->errorText(), PlayerController::stalledText());
        QVERIFY(!player->reconnecting());
        QCOMPARE(opens(), 1 + stall::kAttempts);
        // Nothing more by itself; Retry starts over.
        clock->advance(60'000);
        QCOMPARE(opens(), 1 + stall::kAttempts);
        player->retry();
        // Retry opens at once and clears the sentence.
        QCOMPARE(opens(), 2 + stall::kAttempts);
        QVERIFY(!player->hasError());
    }

    // Unlike a live channel, a film must go on where it stopped. It is opened again by the same
    // address and then moved to the last known position.
    void stalledFilmResumesAtItsPosition()
    {
        open(QStringLiteral("http://films.invalid/1.mp4"));
        engine->reportPicture();
        engine->reportPosition(60'000, 600'000);
        clock->advance(500);
        engine->reportPosition(61'000, 600'000);
        clock->advance(stall::kLimit.count());
        QTRY_COMPARE(opens(), 2);
        QCOMPARE(lastUrl(), QStringLiteral("http://films.invalid/1.mp4"));
        // A seek before the new stream has shown itself would come too early, so none has been
        // sent yet.
        QVERIFY(log->seeks.isEmpty());
        engine->reportPicture();
        engine->reportPosition(0, 600'000);
        // Two early positions arrive, yet just one seek to 61,000 ms is sent; repeating it would
        // make the picture jump back.
        engine->reportPosition(40, 600'000);
        QCOMPARE(log->seeks, QList<qint64>({61'000}));
        QVERIFY(!player->reconnecting());
    }

    void filmAtItsEndDoesNotStall()
    {
        open(QStringLiteral("http://films.invalid/1.mp4"));
        playFor(0, 3000);
        VideoStateChange ended;
        ended.playing = false;
        engine->report(ended);
        // A film that has stopped sends no more positions, which looks like a stall. The engine's
        // "not playing" is what tells the two apart.
        clock->advance(5 * stall::kLimit.count());
        QCOMPARE(opens(), 1);
        QVERIFY(!player->reconnecting());
    }

    void pausedStreamDoesNotStall()
    {
        open(liveUrl(1), three[0], three);
        playFor(0, 2000);
        // A pause by the user also ends the positions, so the stall watch has to rest for as long
        // as it lasts.
        player->togglePlayPause();
        clock->advance(5 * stall::kLimit.count());
        QCOMPARE(opens(), 1);
        QVERIFY(!player->reconnecting());
    }

    // A file on the disk is left out of the stall watch: it has no link to renew and no connection
    // to set up again.
    void savedFileDoesNotStall()
    {
        openSaved(QStringLiteral("/media/film.mp4"));
        playFor(0, 2000);
        clock->advance(5 * stall::kLimit.count());
        QCOMPARE(opens(), 1);
    }

    void catchupPlaysAndGoLiveReturns()
    {
        script->catchupUrl = QStringLiteral("http://streams.invalid/timeshift/1.ts");
        open(liveUrl(1), three[0], three);
        EpgEntry news;
        news.title = QStringLiteral("Evening news");
        player->playCatchup(news);
        QTRY_VERIFY(!player->switching());
        QCOMPARE(player->title(), QStringLiteral("One · Evening news"));
        // Catch-up leaves live mode, although the channel is kept for the title and for the way
        // back.
        QVERIFY(!player->liveMode());
        QCOMPARE(lastUrl(), *script->catchupUrl);
        // The fake engine has not yet reported a picture, and until then the player shows that it
        // is connecting.
        QVERIFY(player->reconnecting());
        // Channel keys are live-mode keys.
        QVERIFY(!player->handleKey(Qt::Key_ChannelUp));

        player->goLive();
        QCOMPARE(player->title(), QStringLiteral("One"));
        QVERIFY(player->liveMode());
        QCOMPARE(lastUrl(), liveUrl(1));
        // The live stream, the recording and the live stream again. Going back happens within the
        // call, so nothing is waited for.
        QCOMPARE(opens(), 3);
    }

    // Ends a recording as the engine does: the last position, then it stops.
    void endRecording(qint64 durationMs)
    {
        engine->reportPicture();
        engine->reportPosition(durationMs - 1000, durationMs);
        engine->reportPosition(durationMs - 200, durationMs);
        VideoStateChange ended;
        ended.playing = false;
        engine->report(ended);
    }

    void recordingInTwoFilesPlaysOnIntoItsNextPart()
    {
        const QString first = QStringLiteral("http://archive.invalid/1_100.mpg");
        const QString second = QStringLiteral("http://archive.invalid/1_100_2.mpg");
        script->catchupUrl = first;
        // The script knows a successor for the first file and none for the second, so the chain is
        // two parts long.
        script->nextParts.insert(first, second);
        open(liveUrl(1), three[0], three);
        EpgEntry news;
        news.title = QStringLiteral("Evening news");
        player->playCatchup(news);
        QTRY_VERIFY(!player->switching());
        QCOMPARE(lastUrl(), first);
        endRecording(60'000);
        QTRY_COMPARE(lastUrl(), second);
        // The service is asked with the address that has just ended; its answer is opened without
        // leaving catch-up, so the title stays.
        QCOMPARE(script->nextPartAsked, QStringList{first});
        QVERIFY(!player->hasError());
        QVERIFY(!player->liveMode());
        QCOMPARE(player->title(), QStringLiteral("One · Evening news"));
        const int opened = opens();
        // A stall in the second part reopens that part, not the programme's first.
        playFor(0, 3000);
        clock->advance(stall::kLimit.count());
        QTRY_COMPARE(opens(), opened + 1);
        // The player has to remember the part it is in. Going back to the programme's first
        // address would replay what was already seen.
        QCOMPARE(lastUrl(), second);
        // The second part is the last: asked once, then the recording ends as a film does.
        endRecording(60'000);
        QTRY_COMPARE(script->nextPartAsked, QStringList({first, second}));
        // The end is reported a second time on purpose: the service has already said that nothing
        // follows, so it must not be asked again.
        endRecording(60'000);
        clock->advance(5 * stall::kLimit.count());
        QCOMPARE(script->nextPartAsked, QStringList({first, second}));
        QCOMPARE(opens(), opened + 1);
        QVERIFY(!player->hasError());
        QVERIFY(!player->reconnecting());
    }

    void recordingPausedBeforeItsEndAsksForNoPart()
    {
        script->catchupUrl = QStringLiteral("http://archive.invalid/1_100.mpg");
        script->nextParts.insert(*script->catchupUrl, QStringLiteral("http://archive.invalid/1_100_2.mpg"));
        open(liveUrl(1), three[0], three);
        EpgEntry news;
        player->playCatchup(news);
        QTRY_VERIFY(!player->switching());
        engine->reportPicture();
        // 20 s of 60 s is far from the end, so the stop that follows is no reason to look for
        // another part.
        engine->reportPosition(20'000, 60'000);
        // Stopped far from its end (not by the user either): not the end of a part.
        VideoStateChange stopped;
        stopped.playing = false;
        engine->report(stopped);
        // Runs the event loop once, so that a question sent by mistake would have a chance to show
        // up.
        QTest::qWait(0);
        QVERIFY(script->nextPartAsked.isEmpty());
        // The live stream and the recording, and nothing after them.
        QCOMPARE(opens(), 2);
    }

    // The script has no catch-up address here, so the request fails. No second stream is opened,
    // and the failure appears as an error text, not as the short note used for a failed channel
    // switch.
    void failedCatchupShowsItsError()
    {
        open(liveUrl(1), three[0], three);
        EpgEntry news;
        news.title = QStringLiteral("Evening news");
        player->playCatchup(news);
        QTRY_VERIFY(!player->switching());
        QCOMPARE(player->errorText(), PlayerController::catchupFailedText());
        QVERIFY(!player->reconnecting());
        QCOMPARE(opens(), 1);
        // Escape closes even over the error.
        QVERIFY(player->handleKey(Qt::Key_Escape));
        QVERIFY(player->closed());
    }

    void skipStaysInsideTheProgramme_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<qint64>("seek");
        // 4000 - 10,000 would be below zero, so the target is held at 0.
        QTest::newRow("back from 4 s") << qint64(4000) << qint64(60'000) << -10 << qint64(0);
        // 55,000 + 10,000 passes the length of 60,000, so the target is the end itself.
        QTest::newRow("forward 5 s before the end") << qint64(55'000) << qint64(60'000) << 10 << qint64(60'000);
        // A length of 0 means unknown. It must not be used as the upper limit, or a skip forward
        // would jump to the start.
        QTest::newRow("forward, length unknown") << qint64(55'000) << qint64(0) << 10 << qint64(65'000);
        QTest::newRow("back in the middle") << qint64(30'000) << qint64(60'000) << -10 << qint64(20'000);
    }
    void skipStaysInsideTheProgramme()
    {
        QFETCH(qint64, position);
        QFETCH(qint64, duration);
        QFETCH(int, seconds);
        QFETCH(qint64, seek);
        openSaved(QStringLiteral("/media/film.mp4"));
        // A position alone is enough for skip() to work from; the seek is sent at once, without
        // waiting for a picture.
        engine->reportPosition(position, duration);
        player->skip(seconds);
        QCOMPARE(log->seeks, QList<qint64>{seek});
    }

    void engineModeFollowsThePreference_data()
    {
        QTest::addColumn<QString>("pref");
        QTest::addColumn<bool>("live");
        QTest::addColumn<bool>("libmpv");
        // "auto" picks by content, the native mode for a channel and libmpv for a film; the other
        // two values force one mode for either.
        QTest::newRow("auto, channel") << QStringLiteral("auto") << true << false;
        QTest::newRow("auto, film") << QStringLiteral("auto") << false << true;
        QTest::newRow("native, film") << QStringLiteral("native") << false << false;
        QTest::newRow("libmpv, channel") << QStringLiteral("libmpv") << true << true;
    }
    void engineModeFollowsThePreference()
    {
        QFETCH(QString, pref);
        QFETCH(bool, live);
        QFETCH(bool, libmpv);
        script->headers.insert(QStringLiteral("User-Agent"), QStringLiteral("Box/1"));
        // Set before the player opens, because the mode is fixed by the time the first stream is
        // opened.
        state->settings().setPlayerPref(pref);
        if (live)
            open(liveUrl(1), three[0], three);
        else
            open(QStringLiteral("http://vod.invalid/film.mp4"));
        QCOMPARE(player->libmpvMode(), libmpv);
        // The service's headers go to the engine in libmpv mode alone; the native mode opens
        // without them.
        QCOMPARE(log->opens.first().headers.isEmpty(), !libmpv);
        if (libmpv)
            QCOMPARE(log->opens.first().headers.value(QStringLiteral("User-Agent")), QStringLiteral("Box/1"));
    }

    void controlsHideOnlyWhenPlaying()
    {
        openSaved(QStringLiteral("/media/film.mp4"));
        clock->advance(4000);
        QVERIFY(player->controlsVisible()); // nothing started yet
        engine->reportPicture();
        clock->advance(3000);
        // Three seconds have gone by. The touch starts the 4 s anew, so after another three the
        // controls are still there, and one second later they are hidden.
        player->touch(); // a control action restarts the wait
        clock->advance(3000);
        QVERIFY(player->controlsVisible());
        clock->advance(1000);
        QVERIFY(!player->controlsVisible());
        QSignalSpy focusPlay(player.get(), &PlayerController::focusPlayPauseRequested);
        player->toggleControls();
        QVERIFY(player->controlsVisible());
        // Showing the controls also asks for the focus to go to Play/Pause, so that the next key
        // has a button to act on.
        QCOMPARE(focusPlay.size(), 1);
        player->toggleControls();
        QVERIFY(!player->controlsVisible());
        // With an error shown a key does not bring them back.
        engine->reportError(QStringLiteral("Invalid data"));
        QVERIFY(!player->handleKey(Qt::Key_A));
    }

    // Closing must let go of all that the player holds outside itself: full screen, the keep-awake
    // entry, the engine and the transfers still running through the stream proxy.
    void closingReleasesEverything()
    {
        FakeHttpServer upstream;
        FakeResponse stalled = FakeResponse::text(QByteArray(4096, 'x'));
        // The upstream sends 1024 of 4096 bytes and then falls silent, so the transfer stays open
        // until something ends it.
        stalled.stall = true;
        stalled.stallAfterBytes = 1024;
        upstream.route("/live.ts", stalled);
        StreamProxy &proxy = StreamProxy::instance();
        waitFor(proxy.start(), 10'000);
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(
            nam.get(QNetworkRequest(QUrl(proxy.wrap(upstream.url(QStringLiteral("/live.ts")).toString())))));

        open(liveUrl(1), three[0], three);
        QVERIFY(KeepAwake::instance().holders().contains(QStringLiteral("player")));
        // Makes sure the transfer is really running; otherwise the zero after closing would prove
        // nothing.
        QTRY_COMPARE(proxy.upstreamTransferCount(), 1);
        player->toggleFullScreen();
        QVERIFY(host.fullScreen);
        QSignalSpy engineGone(player.get(), &PlayerController::engineChanged);
        QVERIFY(player->handleKey(Qt::Key_Escape));
        QVERIFY(player->closed());
        QVERIFY(!host.fullScreen);
        QVERIFY(!KeepAwake::instance().holders().contains(QStringLiteral("player")));
        QVERIFY(log->disposed);
        QCOMPARE(engineGone.size(), 1);
        QVERIFY(!player->engine());
        // The request was made by the test and not by the player, so it is the close that ends it,
        // through the shared proxy.
        QTRY_COMPARE(proxy.upstreamTransferCount(), 0);
        // No timer of the closed player fires.
        clock->advance(60'000);
        // 60 s are enough for the start timer to have fired several times, had it outlived the
        // close.
        QCOMPARE(opens(), 1);
        // The proxy is shared by the process, so the reply is ended and the proxy stopped before
        // the local server goes away.
        reply->abort();
        proxy.stop();
    }
};

QTEST_MAIN(TestPlayerController)
#include "test_player_controller.moc"
