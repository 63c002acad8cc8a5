// The Home tab's Continue watching and Recently watched rails against a
// scripted service: their order, opening from them and taking a title off.

#include "screens/home/home_feed_controller.h"

#include "core/keep_awake.h"
#include "ui/download_sources.h"
#include "ui/navigation.h"
#include "ui/player_request.h"
#include "ui/watch_items.h"

#include "support/home_backend.h"
#include "support/fake_engine.h"
#include "support/manual_clock.h"
#include "support/wait_for.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks that the home feed's two rails follow the stores behind them, both when the feed loads
// and while it is shown. Each test writes watch progress or recent channels into a logged-in
// AppState, loads a feed on that state and reads the rail models back as lists of titles. Opening
// a row is observed through the Navigation singleton's playerRequested signal, whose argument
// carries the request to inspect. Login has to come first, because the records are filed under the
// active service's id.
LiveChannel channel(qint64 id)
{
    LiveChannel c;
    c.id = id;
    c.name = QStringLiteral("Channel %1").arg(id);
    c.number = id;
    return c;
}

Movie movie(qint64 id)
{
    Movie m;
    m.id = id;
    m.name = QStringLiteral("Film %1").arg(id);
    return m;
}

QString movieLink(qint64 id)
{
    return QStringLiteral("http://vod.invalid/movie/%1.mp4").arg(id);
}

// Films have links here.
class FilmBackend : public HomeBackend
{
public:
    using HomeBackend::HomeBackend;
    // The link depends only on the film's id, so a test can compute the expected URL with
    // movieLink. The body never suspends, so the reference m is not used after the caller has
    // moved on.
    QCoro::Task<StreamSource> movieUrl(const Movie &m) override { co_return StreamSource{movieLink(m.id), {}}; }
};

// Milliseconds, held in 64 bits: 90 * kMinute is 5,400,000.
constexpr qint64 kMinute = 60'000;

} // namespace

// QtTest runs init before and cleanup after each test function, so no test sees the progress or
// recent channels of another.
class TestHomeWatchRails : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ManualClock> clock;
    std::shared_ptr<FakeBackendScript> script;
    std::unique_ptr<AppState> state;

    QString service() const { return state->activeServiceId().value_or(QString()); }
    void stopFilm(qint64 id, qint64 positionMs, qint64 at)
    {
        // The length is fixed at 90 minutes, so positionMs alone sets the fraction watched. The
        // caller supplies the time stamp, which makes the order independent of how fast the test
        // runs.
        state->watchProgress().record(watch_items::forMovie(service(), movie(id)), positionMs, 90 * kMinute, at);
    }
    static QStringList titles(const QAbstractItemModel &model)
    {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.index(row, 0).data(Qt::DisplayRole).toString();
        return out;
    }
    // Returns null if loading takes over five seconds, so callers check the result before using
    // it. The feed gets a bare pointer to the state; as a local of the test it is destroyed before
    // cleanup resets that state.
    std::unique_ptr<HomeFeedController> loadedFeed()
    {
        auto feed = std::make_unique<HomeFeedController>();
        feed->setAppState(state.get());
        feed->load();
        if (!QTest::qWaitFor([&] { return !feed->loading(); }, 5000))
            return nullptr;
        return feed;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        clock = std::make_unique<ManualClock>();
        script = std::make_shared<FakeBackendScript>();
        for (qint64 id = 1; id <= 30; ++id) {
            script->channels.append(channel(id));
            script->liveUrls.insert(id, QStringLiteral("http://live.invalid/%1.ts").arg(id));
        }
        auto log = std::make_shared<FakeEngine::Log>();
        // The lambda holds its own reference to the log, which keeps it alive after init returns
        // and until cleanup clears the factory.
        LivePreview::setEngineFactory([log](QObject *parent) { return new FakeEngine(log, parent); });
        KeepAwake::instance().resetForTesting();
        KeepAwake::instance().setSwitchForTesting([](bool) {});
        state = std::make_unique<AppState>(dir->path(), [this](const ServiceProfile &) {
            return std::unique_ptr<IptvBackend>(new FilmBackend(script, {}, {}));
        });
        auto xtream = std::make_shared<XtreamProfile>();
        xtream->host = QStringLiteral("tv.example.com");
        xtream->username = QStringLiteral("user");
        xtream->password = QStringLiteral("pw");
        QVERIFY(waitFor(state->login(xtream), 10'000));
    }
    void cleanup()
    {
        // The state goes first, while the clock and the test hooks it ran with are still in place.
        state.reset();
        LivePreview::setEngineFactory({});
        KeepAwake::instance().setSwitchForTesting({});
        KeepAwake::instance().resetForTesting();
        clock.reset();
    }

    // Most recently stopped first, watched ones not at all; OK opens a fresh
    // link that carries the title (the player asks); removal is per title.
    void continueWatchingOrderOpenAndRemove()
    {
        stopFilm(1, 20 * kMinute, 100);
        stopFilm(2, 30 * kMinute, 200);
        stopFilm(3, 40 * kMinute, 300);
        stopFilm(4, 89 * kMinute, 400); // watched
        auto feed = loadedFeed();
        QVERIFY(feed);
        QAbstractItemModelTester tester(feed->continueWatching(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Film 4 has the latest stamp, 400, and would lead the list if 89 of 90 minutes did not
        // count as watched. The others follow their stamps: 300, 200, 100.
        QCOMPARE(titles(*feed->continueWatching()), (QStringList{"Film 3", "Film 2", "Film 1"}));
        const QModelIndex first = feed->continueWatching()->index(0, 0);
        QCOMPARE(first.data(ContinueWatchingModel::ProgressRole).toDouble(), 40.0 / 90.0);
        QCOMPARE(first.data(ContinueWatchingModel::RemainingRole).toString(), QStringLiteral("50 min left"));

        // Watched on: the rail follows at once.
        stopFilm(1, 25 * kMinute, 500);
        QCOMPARE(titles(*feed->continueWatching()), (QStringList{"Film 1", "Film 3", "Film 2"}));

        QSignalSpy player(&Navigation::instance(), &Navigation::playerRequested);
        // Row 1 is Film 3 now, since the new stamp of 500 moved Film 1 to the top.
        feed->openContinue(1);
        QTRY_COMPARE(player.count(), 1);
        auto *request = player.at(0).at(0).value<PlayerRequest *>();
        QCOMPARE(request->url(), movieLink(3));
        QVERIFY(request->watchItem());
        QCOMPARE(request->watchItem()->key, WatchProgress::movieKey(3));
        QCOMPARE(request->watchItem()->serviceId, service());
        request->finish();

        QSignalSpy removed(feed->continueWatching(), &QAbstractItemModel::rowsRemoved);
        feed->removeContinue(1);
        // Exactly one rowsRemoved signal is expected, so a model that reset itself instead would
        // fail here.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(titles(*feed->continueWatching()), (QStringList{"Film 1", "Film 2"}));
        // The stored record must be gone too, not just the row.
        QVERIFY(!state->watchProgress().find(service(), WatchProgress::movieKey(3)));
        // Out of range: nothing happens.
        feed->removeContinue(7);
        feed->openContinue(-1);
        QCOMPARE(feed->continueWatching()->count(), 2);
    }

    // A title of another service is never on this service's rail.
    void otherServicesStayApart()
    {
        // Twenty of 90 minutes is enough to put a film on the rail, so only the service id keeps
        // this one off.
        WatchItem elsewhere = watch_items::forMovie(QStringLiteral("another"), movie(9));
        state->watchProgress().record(elsewhere, 20 * kMinute, 90 * kMinute, 100);
        auto feed = loadedFeed();
        QVERIFY(feed);
        QCOMPARE(feed->continueWatching()->count(), 0);
    }

    // The channels played last, newest first, each once; OK plays one.
    void recentlyWatchedChannels()
    {
        // Channel 5 is noted twice and keeps its later place: 5, 9, 5, 7 reads back as 7, 5, 9.
        for (qint64 id : {5, 9, 5, 7})
            state->recentChannels().note(service(), id);
        auto feed = loadedFeed();
        QVERIFY(feed);
        QAbstractItemModelTester tester(feed->recentRail(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(titles(*feed->recentRail()), (QStringList{"Channel 7", "Channel 5", "Channel 9"}));
        // A channel played while the feed is shown moves to the front.
        state->recentChannels().note(service(), 9);
        // Channel 9 moves up from the last place without leaving a second entry, so the count
        // stays at 3.
        QCOMPARE(titles(*feed->recentRail()), (QStringList{"Channel 9", "Channel 7", "Channel 5"}));
        QCOMPARE(feed->recentCount(), 3);

        QSignalSpy player(&Navigation::instance(), &Navigation::playerRequested);
        feed->openRecent(1);
        QTRY_COMPARE(player.count(), 1);
        auto *request = player.at(0).at(0).value<PlayerRequest *>();
        QCOMPARE(request->channel()->id, 7);
        request->finish();
    }
};

// Supplies main; the moc include below is needed because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(TestHomeWatchRails)
#include "test_home_watch_rails.moc"
