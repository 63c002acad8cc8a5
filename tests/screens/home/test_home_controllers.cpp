// The home screens' decisions without drawing: the Home tab's favourites,
// rail and preview against a scripted service, a fake engine and a clock the
// test moves by hand; the wide home's tabs, Back and keys; the top bar clock;
// shutting down.

#include "providers/stalker/stalker_profile.h"
#include "screens/home/clock_ticker.h"
#include "screens/home/home_feed_controller.h"
#include "screens/home/showcase_home_controller.h"

#include "core/desktop_window.h"
#include "core/keep_awake.h"
#include "proxy/stream_proxy.h"
#include "ui/navigation.h"
#include "ui/player_request.h"

#include "support/home_backend.h"
#include "support/fake_engine.h"
#include "support/live_channels.h"
#include "support/manual_clock.h"
#include "support/wait_for.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QKeyEvent>
#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

LiveChannel channel(qint64 id, const QString &name = QString(), const QString &category = QString())
{
    LiveChannel c;
    c.id = id;
    c.name = name.isEmpty() ? QStringLiteral("Channel %1").arg(id) : name;
    c.categoryId = category;
    c.number = id * 10;
    return c;
}

std::unique_ptr<AppState> connected(const QString &dir, std::shared_ptr<FakeBackendScript> script,
                                    QList<Category> categories = {}, ServiceProfilePtr profile = nullptr)
{
    return connectedHome(dir, std::move(script), std::move(categories), {}, std::move(profile));
}

} // namespace

class TestHomeControllers : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ManualClock> clock;
    std::shared_ptr<FakeBackendScript> script;
    std::shared_ptr<FakeEngine::Log> log;
    std::unique_ptr<AppState> state;
    FakeEngine *engine = nullptr;

    QStringList opened() const { return log->urls(); }
    bool holdsPreview() const { return KeepAwake::instance().holders().contains(QStringLiteral("preview")); }
    std::unique_ptr<HomeFeedController> loadedFeed(bool active = true)
    {
        auto feed = std::make_unique<HomeFeedController>();
        feed->setAppState(state.get());
        feed->setActive(active);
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
        for (qint64 id = 1; id <= 60; ++id) {
            script->channels.append(channel(id));
            script->liveUrls.insert(id, urlOf(id));
        }
        log = std::make_shared<FakeEngine::Log>();
        engine = nullptr;
        LivePreview::setEngineFactory([this](QObject *parent) {
            engine = new FakeEngine(log, parent);
            return engine;
        });
        KeepAwake::instance().resetForTesting();
        KeepAwake::instance().setSwitchForTesting([](bool) {});
        state = connected(dir->path(), script);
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

    // Favourites appear in the order of the service's list, not the order
    // they were marked; the first is the hero and plays after the rest.
    void favouritesInListOrderAndHeroPreview()
    {
        for (qint64 id : {9, 3, 5})
            state->favorites().toggleFavorite(id);
        auto feed = loadedFeed();
        QVERIFY(feed);
        QCOMPARE(feed->error(), QString());
        QCOMPARE(idsOf(feed->channels()), (QList<qint64>{3, 5, 9}));
        QCOMPARE(feed->rail()->rowCount(), 3);
        QVERIFY(feed->hasHero());
        QCOMPARE(feed->heroName(), QStringLiteral("Channel 3"));
        QCOMPARE(feed->heroNumber(), 30);
        QCOMPARE(script->liveUrlCalls, 0);
        clock->advance(700);
        QTRY_COMPARE(opened(), QStringList{urlOf(3)});
        QVERIFY(holdsPreview());

        // Focus moving along the rail makes each the hero; only the one it
        // rests on plays.
        feed->onChannelFocused(1);
        clock->advance(300);
        feed->onChannelFocused(2);
        QCOMPARE(feed->heroName(), QStringLiteral("Channel 9"));
        clock->advance(699);
        QCOMPARE(opened().size(), 1);
        clock->advance(1);
        QTRY_COMPARE(opened(), (QStringList{urlOf(3), urlOf(9)}));
    }

    void noFavouritesAndFailures()
    {
        auto feed = loadedFeed();
        QVERIFY(feed);
        QCOMPARE(feed->count(), 0);
        QVERIFY(!feed->hasHero());
        QCOMPARE(feed->heroName(), QStringLiteral("Pelicore"));
        clock->advance(700);
        QCOMPARE(script->liveUrlCalls, 0);

        script->channelsFailure = QStringLiteral("The service did not answer.");
        feed->load();
        QTRY_VERIFY(!feed->loading());
        QCOMPARE(feed->error(), QStringLiteral("The service did not answer."));

        script->channelsFailure.reset();
        state->favorites().toggleFavorite(4);
        feed->load();
        QTRY_VERIFY(!feed->loading());
        QCOMPARE(feed->error(), QString());
        QCOMPARE(feed->count(), 1);
    }

    // While the adult lock is on, favourites flagged by the service, in an
    // adult category (by id or by list) or without category and with an
    // adult name are left out; unlocked, all show.
    void adultFilter_data()
    {
        QTest::addColumn<LiveChannel>("favourite");
        QTest::addColumn<bool>("hiddenWhileLocked");
        LiveChannel flagged = channel(1, QStringLiteral("Plain News"), QStringLiteral("10"));
        flagged.censored = true;
        LiveChannel listed = channel(2, QStringLiteral("Night Club"));
        listed.categoryIdList = {20};
        LiveChannel adultNameWithCategory = channel(3, QStringLiteral("XXX Hits"), QStringLiteral("10"));
        LiveChannel adultNameAlone = channel(4, QStringLiteral("XXX Hits"));
        QTest::newRow("flagged") << flagged << true;
        QTest::newRow("adult category by list") << listed << true;
        QTest::newRow("adult category by id") << channel(5, QStringLiteral("Late"), QStringLiteral("20")) << true;
        QTest::newRow("adult name in a plain category") << adultNameWithCategory << false;
        QTest::newRow("adult name, no category") << adultNameAlone << true;
        QTest::newRow("plain") << channel(6, QStringLiteral("News 24"), QStringLiteral("10")) << false;
        QTest::newRow("adult swim") << channel(7, QStringLiteral("Adult Swim")) << false;
    }
    void adultFilter()
    {
        QFETCH(LiveChannel, favourite);
        QFETCH(bool, hiddenWhileLocked);
        script->channels = {channel(100), favourite};
        state = connected(dir->path(), script,
                          {{QStringLiteral("10"), QStringLiteral("News"), false},
                           {QStringLiteral("20"), QStringLiteral("For Adults"), false}});
        QVERIFY(state);
        state->favorites().toggleFavorite(100);
        state->favorites().toggleFavorite(favourite.id);
        QVERIFY(state->parental().adultLock());
        auto feed = loadedFeed();
        QVERIFY(feed);
        QCOMPARE(idsOf(feed->channels()).contains(favourite.id), !hiddenWhileLocked);
        QVERIFY(idsOf(feed->channels()).contains(100));

        state->parental().setAdultPin(QStringLiteral("1234"));
        QVERIFY(state->parental().unlockAdult(QStringLiteral("1234")));
        feed->load();
        QTRY_VERIFY(!feed->loading());
        QCOMPARE(idsOf(feed->channels()), (QList<qint64>{100, favourite.id}));
    }

    // Name tiles unless one channel of the rail has a logo; at most 40 tiles.
    void railTiles_data()
    {
        QTest::addColumn<int>("favourites");
        QTest::addColumn<int>("withLogo");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<bool>("logoTiles");
        QTest::newRow("no logo") << 3 << 0 << 3 << false;
        QTest::newRow("one logo") << 3 << 1 << 3 << true;
        QTest::newRow("fifty favourites") << 50 << 0 << 40 << false;
        QTest::newRow("a logo only beyond the rail") << 50 << 45 << 40 << false;
    }
    void railTiles()
    {
        QFETCH(int, favourites);
        QFETCH(int, withLogo);
        QFETCH(int, tiles);
        QFETCH(bool, logoTiles);
        if (withLogo > 0)
            script->channels[withLogo - 1].logoUrl = QStringLiteral("http://127.0.0.1:1/logo.png");
        for (qint64 id = 1; id <= favourites; ++id)
            state->favorites().toggleFavorite(id);
        auto feed = loadedFeed();
        QVERIFY(feed);
        QCOMPARE(feed->count(), favourites);
        QCOMPARE(feed->rail()->rowCount(), tiles);
        QCOMPARE(feed->logoTiles(), logoTiles);
    }

    // Opening a channel stops the preview first, plays the link with the
    // favourites as the zapping list, and when the player closes the hero's
    // preview comes back after the rest.
    void openChannelStopsThePreviewAndComesBack()
    {
        for (qint64 id : {2, 4, 6})
            state->favorites().toggleFavorite(id);
        auto feed = loadedFeed();
        QVERIFY(feed);
        clock->advance(700);
        QTRY_COMPARE(opened().size(), 1);
        QVERIFY(holdsPreview());

        QSignalSpy player(&Navigation::instance(), &Navigation::playerRequested);
        feed->openChannel(1);
        QCOMPARE(feed->preview()->previewedId(), -1);
        QVERIFY(!holdsPreview());
        QTRY_COMPARE(player.count(), 1);
        auto *request = player.at(0).at(0).value<PlayerRequest *>();
        QCOMPARE(request->url(), urlOf(4));
        QCOMPARE(request->title(), QStringLiteral("Channel 4"));
        QCOMPARE(request->channel()->id, 4);
        QCOMPARE(idsOf(request->channels()), (QList<qint64>{2, 4, 6}));
        // Nothing previews while the player is open.
        clock->advance(2000);
        QCOMPARE(opened().size(), 1);

        request->finish();
        QTRY_COMPARE(clock->pending(), 1);
        clock->advance(700);
        QTRY_COMPARE(opened(), (QStringList{urlOf(2), urlOf(2)}));

        // A link failure shows the service's sentence.
        QSignalSpy message(&Navigation::instance(), &Navigation::messageRequested);
        script->liveUrls.remove(6);
        feed->openChannel(2);
        QTRY_COMPARE(message.count(), 1);
        QCOMPARE(message.at(0).at(0).toString(), QStringLiteral("The channel link could not be loaded."));
        QCOMPARE(player.count(), 1);
    }

    // Leaving the tab stops the preview; coming back schedules the hero and
    // asks for the Play button's focus.
    void activeOnAndOff()
    {
        state->favorites().toggleFavorite(7);
        auto feed = loadedFeed(false);
        QVERIFY(feed);
        clock->advance(700);
        QCOMPARE(script->liveUrlCalls, 0);

        QSignalSpy focusPlay(feed.get(), &HomeFeedController::focusPlayRequested);
        feed->setActive(true);
        QCOMPARE(focusPlay.count(), 1);
        clock->advance(700);
        QTRY_COMPARE(opened(), QStringList{urlOf(7)});
        QVERIFY(holdsPreview());
        feed->setActive(false);
        QCOMPARE(feed->preview()->previewedId(), -1);
        QVERIFY(!holdsPreview());
        feed->setActive(true);
        clock->advance(700);
        QTRY_COMPARE(opened().size(), 2);
    }

    // The first layout flag seen picks the first screen; a change of the
    // setting starts over there, whatever tab was on show.
    void layoutFlag()
    {
        state->settings().setClassicUi(false);
        ShowcaseHomeController home;
        QSignalSpy focus(&home, &ShowcaseHomeController::focusTabRequested);
        home.setAppState(state.get());
        QCOMPARE(home.currentTab(), 0);
        QVERIFY(!home.classic());
        QCOMPARE(focus.count(), 1);
        home.goTo(ShowcaseHomeController::MoviesTab);
        QCOMPARE(home.currentTab(), 2);
        state->settings().setClassicUi(true);
        QCOMPARE(home.currentTab(), -1);
        QVERIFY(home.classic());
        home.goTo(ShowcaseHomeController::MoviesTab);
        state->settings().setClassicUi(false);
        QCOMPARE(home.currentTab(), 0);
        // Other changes of the state leave the tab alone.
        home.goTo(ShowcaseHomeController::SeriesTab);
        state->favorites().toggleFavorite(3);
        QCOMPARE(home.currentTab(), 3);
    }

    // One Back step between the tabs, by tab and layout; the tab screen's own
    // handler comes first through the focus chain (tests/ui/test_back_chain.cpp).
    void backNav_data()
    {
        QTest::addColumn<bool>("classic");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("used");
        QTest::addColumn<int>("after");
        QTest::newRow("classic landing") << true << -1 << false << -1;
        QTest::newRow("gold home") << false << 0 << false << 0;
        QTest::newRow("classic home") << true << 0 << true << -1;
        QTest::newRow("gold movies") << false << 2 << true << 0;
        QTest::newRow("classic live") << true << 1 << true << -1;
        QTest::newRow("classic series") << true << 3 << true << -1;
    }
    void backNav()
    {
        QFETCH(bool, classic);
        QFETCH(int, tab);
        QFETCH(bool, used);
        QFETCH(int, after);
        state->settings().setClassicUi(classic);
        ShowcaseHomeController home;
        home.setAppState(state.get());
        home.goTo(tab);
        QCOMPARE(home.back(), used);
        QCOMPARE(home.currentTab(), after);
    }

    // The colour keys are taken ahead of the focused item, but only while
    // the home page holds the focus and only on Home; Back goes through the
    // focus chain to the page's handler.
    void globalKeys()
    {
        state->settings().setClassicUi(false);
        QQuickWindow window;
        window.resize(800, 600);
        auto *page = new QQuickItem(window.contentItem());
        auto *inside = new QQuickItem(page);
        inside->setFlag(QQuickItem::ItemIsFocusScope, false);
        inside->setActiveFocusOnTab(true);
        auto *other = new QQuickItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        ShowcaseHomeController home;
        home.setAppState(state.get());
        home.setPage(page);
        inside->forceActiveFocus();
        QVERIFY(inside->hasActiveFocus());
        QVERIFY(home.onTop());

        QTest::keyClick(&window, Qt::Key_F3); // Yellow on Home: Movies
        QCOMPARE(home.currentTab(), 2);
        QTest::keyClick(&window, Qt::Key_F4); // not on Home: left to the screen
        QCOMPARE(home.currentTab(), 2);
        // Back is not a key of its own here: it reaches the page's handler.
        QVERIFY(!home.handleGlobalKey(Qt::Key_Escape));
        QCOMPARE(home.currentTab(), 2);
        QVERIFY(home.back());
        QCOMPARE(home.currentTab(), 0);
        // The remote's own colour keys (QTest cannot type them).
        QKeyEvent green(QEvent::KeyPress, Qt::Key_Green, Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &green);
        QCOMPARE(home.currentTab(), 1);
        home.goTo(0);

        // Something else above the page (a pushed page, a dialog) has the keys.
        other->forceActiveFocus();
        QVERIFY(!home.onTop());
        QVERIFY(!home.handleGlobalKey(Qt::Key_F2));
        QCOMPARE(home.currentTab(), 0);
        inside->forceActiveFocus();
        page->setVisible(false);
        QVERIFY(!home.onTop());
        QVERIFY(!home.handleGlobalKey(Qt::Key_Escape));
        page->setVisible(true);
        QVERIFY(home.handleGlobalKey(Qt::Key_Blue));
        QCOMPARE(home.currentTab(), 3);
        QVERIFY(!home.handleGlobalKey(Qt::Key_A));
    }

    void accountAndSeries()
    {
        ShowcaseHomeController home;
        home.setAppState(state.get());
        QVERIFY(home.hasSeries());
        auto stalker = std::make_shared<StalkerProfile>();
        stalker->portal = QStringLiteral("http://portal.example.com/c/");
        stalker->mac = QStringLiteral("00:1A:79:00:00:01");
        auto portal = connected(dir->path(), script, {}, stalker);
        QVERIFY(portal);
        home.setAppState(portal.get());
        QVERIFY(!home.hasSeries());
    }

    // Shut down stops the proxy and quits.
    void shutDown()
    {
        StreamProxy &proxy = StreamProxy::instance();
        waitFor(proxy.start(), 5000);
        QVERIFY(proxy.isRunning());
        QVERIFY(proxy.isRunning());
        int exits = 0;
        DesktopWindow::instance().setExitFunction([&exits](int code) {
            QCOMPARE(code, 0);
            ++exits;
        });
        ShowcaseHomeController home;
        home.shutDown();
        QVERIFY(!proxy.isRunning());
        QCOMPARE(exits, 1);
        // A stopped proxy does not stop the quit.
        home.shutDown();
        QCOMPARE(exits, 2);
        DesktopWindow::instance().setExitFunction({});
    }

    // The clock waits for the start of the next minute, then every minute.
    void clockWaits_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<qint64>("wait");
        QTest::newRow("mid minute") << QTime(12, 34, 20, 500) << qint64(39'500);
        QTest::newRow("on the minute") << QTime(12, 34, 0) << qint64(60'000);
        QTest::newRow("last second of the day") << QTime(23, 59, 59, 999) << qint64(1);
    }
    void clockWaits()
    {
        QFETCH(QTime, now);
        QFETCH(qint64, wait);
        const QDateTime start(QDate(2026, 3, 14), now);
        QCOMPARE(qint64(ClockTicker::untilNextMinute(start).count()), wait);

        clock->setNow(start);
        clock->sleeps.clear();
        ClockTicker ticker;
        QCOMPARE(ticker.text(), QLocale::system().toString(now, ClockTicker::hoursAndMinutes()));
        QVERIFY(!ClockTicker::hoursAndMinutes().contains(u's'));
        QCOMPARE(clock->sleeps, QList<qint64>{wait});
        QSignalSpy changed(&ticker, &ClockTicker::textChanged);
        clock->advance(wait);
        QTRY_COMPARE(clock->sleeps.size(), 2);
        QCOMPARE(clock->sleeps.at(1), 60'000);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(ticker.text(), QLocale::system().toString(start.addMSecs(wait).time(), ClockTicker::hoursAndMinutes()));
    }
};

QTEST_MAIN(TestHomeControllers)
#include "test_home_controllers.moc"
