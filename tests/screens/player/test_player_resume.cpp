/*
 * Drives a PlayerController against a fake engine, backend and window host and a clock moved by
 * hand, and checks what it opens, seeks and remembers. init() installs the engine factory and
 * builds the app state; openFilm() or openChannel() then makes a request and a player, and the
 * factory leaves the new engine in `engine`. Tests play the engine's part by reporting picture and
 * position, then read the shared log, the stored watch progress, the recent channels and the ids
 * gathered from PlayerRequest::played. Stored progress has to be recorded before the film is
 * opened, since the question is decided by the time the helper returns.
 */
#include "screens/player/player_controller.h"

#include "core/desktop_window.h"
#include "core/keep_awake.h"
#include "state/app_state.h"
#include "ui/player_request.h"

#include "support/fake_backend.h"
#include "support/fake_engine.h"
#include "support/fake_window_host.h"
#include "support/manual_clock.h"
#include "support/wait_for.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The number equals the id, so typing 1 in a test selects the channel whose id is 1.
LiveChannel channel(qint64 id, const QString &name)
{
    LiveChannel c;
    c.id = id;
    c.name = name;
    c.number = id;
    return c;
}

// Used both for the backend's answers and for the first request, so the two agree on a channel's
// address.
QString liveUrl(qint64 id)
{
    return QStringLiteral("http://streams.invalid/live/%1.ts").arg(id);
}

constexpr qint64 kFilmMs = 3 * 3600 * 1000; // a three-hour film

} // namespace

// The player's part in resuming: the question before a title opens again,
// where it stopped when it closes or ends, and the last-channel key.
class TestPlayerResume : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ManualClock> clock;
    std::shared_ptr<FakeBackendScript> script;
    // Shared with the engine the factory makes, so opens and seeks can still be read after that
    // engine is gone.
    std::shared_ptr<FakeEngine::Log> log;
    // Set by the factory; turns null by itself when the engine is destroyed.
    QPointer<FakeEngine> engine;
    std::unique_ptr<AppState> state;
    std::unique_ptr<PlayerController> player;
    QPointer<PlayerRequest> request;
    // Ids in the order PlayerRequest::played reported them, repeats included.
    QList<qint64> changedTo;
    FakeWindowHost host;

    // The order matters: zap(+1) from One must reach Two, then Three.
    const QList<LiveChannel> four{channel(1, QStringLiteral("One")), channel(2, QStringLiteral("Two")),
                                  channel(3, QStringLiteral("Three")), channel(4, QStringLiteral("Four"))};

    QString service() const { return state->activeServiceId().value_or(QString()); }
    // Built anew on every call; tests record and look up progress with the same service and key,
    // which is what ties an entry to the film.
    WatchItem film() const
    {
        WatchItem item;
        item.serviceId = service();
        item.key = WatchProgress::movieKey(7);
        item.title = QStringLiteral("A film");
        return item;
    }
    void openFilm()
    {
        request = PlayerRequest::forMovie({QStringLiteral("http://streams.invalid/movie/7.mp4"), {}},
                                          QStringLiteral("A film"), nullptr);
        request->setWatchItem(film());
        player = std::make_unique<PlayerController>();
        player->setAppState(state.get());
        player->setRequest(request);
        // The engine exists even while the question is still waiting; only its opening is held
        // back, which is why tests count opens() rather than look for an engine.
        QVERIFY(engine);
    }
    void openChannel(const LiveChannel &c)
    {
        request = PlayerRequest::forChannel({liveUrl(c.id), {}}, c, four, nullptr);
        // Connected before the player gets the request, so a signal sent during the first opening
        // would be caught too.
        connect(request, &PlayerRequest::played, this, [this](const LiveChannel &p) { changedTo.append(p.id); });
        player = std::make_unique<PlayerController>();
        player->setAppState(state.get());
        player->setRequest(request);
        QVERIFY(engine);
    }
    int opens() const { return int(log->opens.size()); }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        clock = std::make_unique<ManualClock>();
        script = std::make_shared<FakeBackendScript>();
        for (const LiveChannel &c : four)
            script->liveUrls.insert(c.id, liveUrl(c.id));
        log = std::make_shared<FakeEngine::Log>();
        // Has to be in place before a player is made. It captures this test object, so cleanup()
        // replaces it with an empty one.
        PlayerController::setEngineFactory([this](bool, QObject *parent) {
            auto *e = new FakeEngine(log, parent);
            engine = e;
            return e;
        });
        KeepAwake::instance().resetForTesting();
        KeepAwake::instance().setSwitchForTesting([](bool) {});
        host = FakeWindowHost();
        // Only the address is handed over, so the host is a member that lasts until cleanup()
        // detaches it.
        DesktopWindow::instance().attach(&host);
        state = connectedState(dir->path(), script);
        QVERIFY(state);
        changedTo.clear();
    }
    void cleanup()
    {
        // The player goes first because it was given a plain pointer to the state. The temporary
        // folder stays until the next init() replaces it, after the state that was opened on it
        // has gone.
        player.reset();
        state.reset();
        PlayerController::setEngineFactory({});
        DesktopWindow::instance().attach(nullptr);
        KeepAwake::instance().setSwitchForTesting({});
        KeepAwake::instance().resetForTesting();
        clock.reset();
    }

    // A title stopped part way: nothing opens until the answer; Resume opens
    // at the place (an engine that cannot start there seeks once the picture
    // shows), Start over opens at the beginning, Back closes.
    void questionBeforeOpening_data()
    {
        QTest::addColumn<qint64>("storedMs");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("startsItself");
        // 42 * 60'000 + 10'000 is 2'530'000 ms, or 42 min 10 s. The next row, 3'723'000 ms, is
        // 3723 s: 1 h, 2 min and 3 s, with minutes and seconds padded to two digits once hours
        // show.
        QTest::newRow("resume, minutes") << qint64(42 * 60'000 + 10'000) << "resume" << "Resume from 42:10" << false;
        QTest::newRow("resume, hours") << qint64(3'723'000) << "resume" << "Resume from 1:02:03" << false;
        QTest::newRow("resume, the engine starts there") << qint64(600'000) << "resume" << "Resume from 10:00" << true;
        QTest::newRow("start over") << qint64(600'000) << "over" << "Resume from 10:00" << false;
        QTest::newRow("start over, the engine could start there") << qint64(600'000) << "over" << "Resume from 10:00" << true;
        QTest::newRow("back") << qint64(600'000) << "back" << "Resume from 10:00" << false;
    }
    void questionBeforeOpening()
    {
        QFETCH(qint64, storedMs);
        QFETCH(QString, answer);
        QFETCH(QString, text);
        QFETCH(bool, startsItself);
        // Set before openFilm(), so the engine has this ability from the moment it is made.
        log->startsItself = startsItself;
        state->watchProgress().record(film(), storedMs, kFilmMs, 100);
        openFilm();
        WatchSession *watch = player->watch();
        QVERIFY(watch->asked());
        QCOMPARE(watch->resumeText(), text);
        QCOMPARE(opens(), 0);
        // No start timer runs meanwhile: waiting does not open or fail it.
        clock->advance(60'000);
        QCOMPARE(opens(), 0);
        QVERIFY(!player->hasError());

        if (answer == QLatin1String("back")) {
            watch->cancel();
            QVERIFY(player->closed());
            // The request may already be destroyed by now, so a null pointer passes as well as a
            // finished request.
            QVERIFY(!request || request->isFinished());
            QCOMPARE(opens(), 0);
            // Not opened: the place stays.
            QCOMPARE(state->watchProgress().resumePosition(service(), film().key), std::optional<qint64>(storedMs));
            return;
        }
        if (answer == QLatin1String("resume"))
            watch->resume();
        else
            watch->startOver();
        QVERIFY(!watch->asked());
        QCOMPARE(opens(), 1);
        // Opening alone must not seek, whichever answer was given; a seek has to wait for the
        // picture.
        QVERIFY(log->seeks.isEmpty());
        const bool resumed = answer == QLatin1String("resume");
        // Starting over passes no start position at all, even to an engine that could take one.
        QCOMPARE(log->opens.first().startMs, resumed && startsItself ? std::optional<qint64>(storedMs) : std::nullopt);
        engine->reportPicture();
        // The place is applied once, by one route. With 600'000 stored, an engine that starts
        // there gets startMs 600'000 and no seek; with 2'530'000 and one that cannot, startMs is
        // empty and the single seek is 2'530'000.
        QCOMPARE(log->seeks, resumed && !startsItself ? QList<qint64>{storedMs} : QList<qint64>{});
        // Closed at once: the place the engine started at is what is kept.
        engine->reportPosition(resumed ? storedMs : 0, kFilmMs);
        player->close();
        if (resumed)
            QCOMPARE(state->watchProgress().resumePosition(service(), film().key), std::optional<qint64>(storedMs));
    }

    // With nothing recorded for the film, setting the request opens it straight away, without an
    // answer.
    void noQuestionWithoutAPlace()
    {
        openFilm();
        QVERIFY(!player->watch()->asked());
        QCOMPARE(opens(), 1);
    }

    // Where the player stops is kept: at closing, once a picture showed
    // and the seek asked for was made; at the end it counts as watched.
    void stoppingRecordsThePlace_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("closeIt");
        // The types must match the columns exactly, hence the qint64() casts and the plain int
        // here. Real places are not negative, which leaves -1 and -2 free as markers.
        QTest::addColumn<int>("expect"); // -1 nothing, -2 watched, else the place
        QTest::newRow("closed part way") << true << qint64(30'000) << qint64(240'000) << true << true << 30'000;
        // 200 s of 240 s leaves 40 s, which already counts as watched; 30 s in the row above is
        // kept as a place.
        QTest::newRow("closed near the end") << true << qint64(200'000) << qint64(240'000) << true << true << -2;
        QTest::newRow("closed after a few seconds") << true << qint64(4'000) << qint64(240'000) << true << true << -1;
        QTest::newRow("closed before any picture") << false << qint64(30'000) << qint64(240'000) << true << true << -1;
        // Nobody closes the player here: position equal to duration with playing off is what marks
        // the end.
        QTest::newRow("played to its end") << true << qint64(240'000) << qint64(240'000) << false << false << -2;
        QTest::newRow("still playing") << true << qint64(30'000) << qint64(240'000) << true << false << -1;
    }
    void stoppingRecordsThePlace()
    {
        QFETCH(bool, picture);
        QFETCH(qint64, positionMs);
        QFETCH(qint64, durationMs);
        QFETCH(bool, playing);
        QFETCH(bool, closeIt);
        QFETCH(int, expect);
        openFilm();
        if (picture)
            engine->reportPicture();
        // Position goes before the playing flag, so the final place is known when playback is
        // reported as stopped.
        engine->reportPosition(positionMs, durationMs);
        engine->report({.playing = playing});
        if (closeIt)
            player->close();
        // Looks up the whole entry, because a resume position alone would not tell a watched film
        // from one with no record.
        const std::optional<WatchEntry> entry = state->watchProgress().find(service(), film().key);
        if (expect == -1) {
            QVERIFY(!entry);
        } else if (expect == -2) {
            QVERIFY(entry && entry->watched);
        } else {
            QVERIFY(entry && !entry->watched);
            QCOMPARE(entry->positionMs, qint64(expect));
            QCOMPARE(entry->durationMs, durationMs);
            QCOMPARE(entry->item.title, QStringLiteral("A film"));
        }
    }

    // Resumed and closed before the seek was made: the place is not lost.
    void closedBeforeTheResumeSeekKeepsThePlace()
    {
        state->watchProgress().record(film(), 600'000, kFilmMs, 100);
        openFilm();
        player->watch()->resume();
        // Position 0 arrives while the seek to 600'000 is still due; closing must not store that 0
        // over the old place.
        engine->reportPosition(0, kFilmMs);
        player->close();
        QCOMPARE(state->watchProgress().resumePosition(service(), film().key), std::optional<qint64>(600'000));
    }

    // The last-channel key goes back to the channel before and again to the
    // one after, through several zaps; each channel played is noted, newest first.
    void lastChannelTogglesThroughZaps()
    {
        openChannel(four[0]);
        // Nothing before the first channel: the key does nothing.
        QVERIFY(player->handleKey(Qt::Key_Backspace));
        QCOMPARE(changedTo, QList<qint64>{});

        player->zap(+1);
        // The change may finish later through the event loop, so each step waits for its id before
        // the next key is sent.
        QTRY_COMPARE(changedTo, (QList<qint64>{2}));
        player->zap(+1);
        QTRY_COMPARE(changedTo, (QList<qint64>{2, 3}));
        QVERIFY(player->handleKey(Qt::Key_Backspace));
        QTRY_COMPARE(changedTo, (QList<qint64>{2, 3, 2}));
        QVERIFY(player->handleKey(Qt::Key_LastNumberRedial));
        // The key swaps the last two channels: from 3 back to 2, then from 2 to 3 again.
        QTRY_COMPARE(changedTo, (QList<qint64>{2, 3, 2, 3}));
        // A typed number, then the key: back to where the number came from.
        player->addDigit(1);
        // Applies the typed number at once; the manual clock is not moved for it.
        player->commitNumber();
        QTRY_COMPARE(changedTo, (QList<qint64>{2, 3, 2, 3, 1}));
        QVERIFY(player->handleKey(Qt::Key_Backspace));
        // The channel before 1 is 3, where the number was typed, not 2.
        QTRY_COMPARE(changedTo, (QList<qint64>{2, 3, 2, 3, 1, 3}));
        QCOMPARE(player->title(), QStringLiteral("Three"));
        QVERIFY(!player->switching());

        // A channel played again moves to the front instead of appearing twice: after 2, 3, 2, 3,
        // 1, 3 the list is 3, 1, 2.
        QCOMPARE(state->recentChannels().ids(service()), (QList<qint64>{3, 1, 2}));
    }

    // Films have no previous channel: the key is not taken.
    void lastChannelKeyIsNotUsedByFilms()
    {
        openFilm();
        engine->reportPicture();
        player->handleKey(Qt::Key_Backspace);
        // Still the one opening from openFilm(), so the key did not reopen or change anything.
        QCOMPARE(opens(), 1);
        QVERIFY(state->recentChannels().ids(service()).isEmpty());
    }
};

QTEST_MAIN(TestPlayerResume)
#include "test_player_resume.moc"
