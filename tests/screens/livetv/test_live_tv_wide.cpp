// The wide Live TV screen's controller against a scripted service, a fake
// preview engine and a clock the test moves by hand.

#include "screens/livetv/live_tv_wide_controller.h"
#include "screens/livetv/epg_entry_list_model.h"

#include <QRegularExpression>

#include "core/keep_awake.h"
#include "domain/sort.h"
#include "ui/navigation.h"
#include "ui/player_request.h"

#include "support/live_tv_backend.h"
#include "support/fake_engine.h"
#include "support/live_channels.h"
#include "support/manual_clock.h"
#include "support/pin_script.h"
#include "ui/controls/pin_request.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Builds a channel whose number equals its id. The main category is a string and the further ones
// are numbers, so a channel can sit in "10" and also be listed under 20, which adultHiding needs.
LiveChannel channel(qint64 id, const QString &name, const QString &category = QString(), QList<qint64> list = {},
                    bool censored = false)
{
    LiveChannel c;
    c.id = id;
    c.name = name;
    c.number = id;
    c.categoryId = category;
    c.categoryIdList = list;
    c.censored = censored;
    return c;
}

// Sets the title and leaves the times at their defaults. That is enough for the guide tests, which
// compare titles and row counts.
EpgEntry entry(const QString &title)
{
    EpgEntry e;
    e.title = title;
    return e;
}

} // namespace

// Qt Test calls init() before each test function and each data row, and cleanup() after it, also
// when a check failed. A test therefore starts from a fresh state and may change the script
// freely. Most tests adjust script or live first, then call makeScreen(), then move focus and
// advance the clock.
class TestLiveTvWide : public QObject
{
    Q_OBJECT
private:
    // Holds the files of the state, so it has to outlive it: cleanup() resets state while this
    // folder still exists, and init() replaces the folder afterwards.
    std::unique_ptr<QTemporaryDir> dir;
    // Preview and guide delays pass when a test calls advance(). Answers from the scripted service
    // still come through the event loop, which is why a check after advance() is often a QTRY one.
    std::unique_ptr<ManualClock> clock;
    // Shared with the fake service behind state, so a change made after connecting still counts.
    // linkFailureShowsItsSentence removes a link and puts it back this way.
    std::shared_ptr<FakeBackendScript> script;
    std::shared_ptr<LiveTvScript> live;
    // One log for all the engines the factory makes in a test, so it keeps the addresses even when
    // previews come and go.
    std::shared_ptr<FakeEngine::Log> log;
    std::unique_ptr<AppState> state;

    // The addresses given to preview engines. Comparing the whole list checks their order and also
    // that no extra preview was started.
    QStringList opened() const { return log->urls(); }
    // A started screen whose channels are loaded.
    std::unique_ptr<LiveTvWideController> makeScreen(bool active = true)
    {
        // Visibility is set before the state, because setAppState() starts the load and the load
        // may focus and preview a channel. With active set to false, nothing may be scheduled in
        // between.
        auto screen = std::make_unique<LiveTvWideController>();
        screen->setActive(active);
        screen->setAppState(state.get());
        // loading() is already true on a new controller, so this wait can't end before the load
        // has begun. It also ends when the load fails, so loadFailureAndRetry still gets a screen;
        // null means five seconds went by, and callers check for it.
        if (!QTest::qWaitFor([&] { return !screen->loading(); }, 5000))
            return nullptr;
        return screen;
    }
    // Finds a category's row by id, since the pseudo categories shift the service's own: with the
    // default script "10" is row 3 and "20" is row 4. Returns -1 for an unknown id, which callers
    // must not pass on as a row.
    int rowOf(LiveTvWideController &screen, const QString &id)
    {
        const auto &list = screen.categories()->categories();
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).id == id)
                return i;
        return -1;
    }
    // The ids in the order they are shown, so one comparison covers filtering and sorting.
    QList<qint64> shown(LiveTvWideController &screen) { return idsOf(screen.channels()->channels()); }

private slots:
    // The guide's times read as the clock's: the system's short format
    // without seconds, whatever the program's own default locale is.
    void guideTimesFollowTheClock()
    {
        // Copies the current default locale so that it can be put back below.
        const QLocale before;
        // A default that may differ from the system's locale, so that a time formatted with the
        // default shows up as a mismatch. Where the system itself uses US English both give the
        // same text.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        EpgEntry e;
        e.start = QDateTime(QDate(2026, 3, 7), QTime(20, 5));
        QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
        // Takes out the seconds with the separator before them: "HH:mm:ss" becomes "HH:mm", and
        // "h.mm.ss" becomes "h.mm". A space left at the end is trimmed in the comparison.
        format.remove(QRegularExpression(QStringLiteral("[:.]?s+")));
        const QString shown = EpgEntryListModel::startText(e);
        // Restored before the comparison, because QCOMPARE returns from the function on a mismatch
        // and the changed default would then reach the later tests.
        QLocale::setDefault(before);
        QCOMPARE(shown, QLocale::system().toString(QTime(20, 5), format.trimmed()));
    }
    // Order matters here: the clock, the script and the engine factory are in place before the
    // state is connected, and tests create their screens only after that.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        clock = std::make_unique<ManualClock>();
        script = std::make_shared<FakeBackendScript>();
        live = std::make_shared<LiveTvScript>();
        // Night carries the flag that makes it the adult category of the adultHiding and PIN
        // tests; its name alone does not suggest it.
        live->categories = {{QStringLiteral("10"), QStringLiteral("News"), false},
                            {QStringLiteral("20"), QStringLiteral("Night"), true},
                            {QStringLiteral("30"), QStringLiteral("Sport"), false}};
        // Ids start at 1 and follow the list order, so in the unfiltered list the row is the id
        // minus one: onChannelFocused(4) means channel 5. All twelve are in News, which leaves
        // Night and Sport empty.
        for (qint64 id = 1; id <= 12; ++id) {
            script->channels << channel(id, QStringLiteral("Channel %1").arg(id), QStringLiteral("10"));
            script->liveUrls.insert(id, urlOf(id));
            script->shortEpg.insert(id, {entry(QStringLiteral("Now on %1").arg(id)), entry(QStringLiteral("Next"))});
        }
        log = std::make_shared<FakeEngine::Log>();
        // The factory is static and captures this test object, so it has to be cleared in
        // cleanup(). It reads log when an engine is made and so uses the current test's log.
        LivePreview::setEngineFactory([this](QObject *parent) { return new FakeEngine(log, parent); });
        KeepAwake::instance().resetForTesting();
        // A switch that does nothing. The tests look at holders() to see whether the preview asks
        // to keep the screen awake.
        KeepAwake::instance().setSwitchForTesting([](bool) {});
        state = connectedLiveTvState(dir->path(), script, live);
        QVERIFY(state);
        // Starts with the lock off whatever the default is, so tests that are not about it see all
        // their channels.
        state->parental().setAdultLock(false);
    }
    // Undoes init() in reverse. The state goes first, while the clock and the factory it may still
    // use exist; the screens are locals of the test functions and are gone by now. The
    // process-wide hooks are cleared so that nothing carries over to the next test.
    void cleanup()
    {
        state.reset();
        LivePreview::setEngineFactory({});
        KeepAwake::instance().setSwitchForTesting({});
        KeepAwake::instance().resetForTesting();
        clock.reset();
    }

    // Categories first, then every channel once; the pseudo categories lead,
    // All is selected and its first channel is focused and previewed.
    void loadsCategoriesThenAllChannels()
    {
        // Built by hand instead of with makeScreen(), because the model testers and the signal spy
        // must be attached before the load begins to see its row changes and the focus request.
        auto screen = std::make_unique<LiveTvWideController>();
        QAbstractItemModelTester categoriesTester(screen->categories(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester channelsTester(screen->channels(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester epgTester(screen->epg(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy focusFirst(screen.get(), &LiveTvWideController::focusFirstCardRequested);
        QVERIFY(screen->loading());
        screen->setAppState(state.get());
        QTRY_VERIFY(!screen->loading());
        // One request brings the channels of all categories; choosing a category later filters
        // what is already there.
        QCOMPARE(script->liveChannelsCalls, 1);
        QStringList names;
        for (const Category &c : screen->categories()->categories())
            names << c.name;
        QCOMPARE(names, (QStringList{QStringLiteral("All Channels"), QStringLiteral("★ Favorites"),
                                     QStringLiteral("↺ Recently watched"), QStringLiteral("News"),
                                     QStringLiteral("Night"), QStringLiteral("Sport")}));
        QCOMPARE(screen->selectedRow(), 0);
        QCOMPARE(screen->channels()->rowCount(), 12);
        QCOMPARE(screen->focusedChannelId(), 1);
        QCOMPARE(screen->focusedName(), QStringLiteral("Channel 1"));
        QCOMPARE(focusFirst.count(), 1);
        // A focused channel is previewed after resting for 700 ms. setActive() was not called, so
        // this also shows that a new screen counts as active.
        clock->advance(700);
        QTRY_COMPARE(opened(), QStringList{urlOf(1)});
        QCOMPARE(screen->error(), QString());
    }

    // A service without live categories still offers All, Favorites and Recently watched.
    void serviceWithoutCategories()
    {
        // Cleared before the screen exists, as the load reads the categories once at its start.
        live->categories.clear();
        auto screen = makeScreen();
        QVERIFY(screen);
        QCOMPARE(screen->categories()->rowCount(), 3);
        QCOMPARE(screen->categories()->categories().at(0).name, QStringLiteral("All Channels"));
        QCOMPARE(screen->categories()->categories().at(1).id, QStringLiteral("fav"));
        QCOMPARE(screen->categories()->categories().at(2).id, QStringLiteral("recent"));
        QCOMPARE(screen->channels()->rowCount(), 12);
    }

    // A failing load shows the failure's sentence; Retry loads again.
    void loadFailureAndRetry()
    {
        live->categoriesFailure = QStringLiteral("The server did not answer. Try again later.");
        auto screen = makeScreen();
        QVERIFY(screen);
        QCOMPARE(screen->error(), QStringLiteral("The server did not answer. Try again later."));
        QCOMPARE(screen->channels()->rowCount(), 0);
        // The categories are asked for first, and when they fail the channels are not requested at
        // all.
        QCOMPARE(script->liveChannelsCalls, 0);
        live->categoriesFailure.reset();
        // The same controller loads again, so this also checks that the old error text is cleared.
        screen->load();
        QTRY_VERIFY(!screen->loading());
        QCOMPARE(screen->error(), QString());
        QCOMPARE(screen->channels()->rowCount(), 12);
    }

    // The category column holds the id passed to rowOf(), and a default QString stands for All.
    // The expected ids are in display order.
    void adultHiding_data()
    {
        QTest::addColumn<bool>("lock");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QList<qint64>>("expected");
        // 1 plain, 2 adult name without category, 3 censored, 4 in the adult
        // category, 5 listed in the adult category, 6 plain in News;
        // favourites are 1, 2 and 5.
        QTest::newRow("lock off, All") << false << false << QString() << QList<qint64>{1, 2, 3, 4, 5, 6};
        QTest::newRow("locked, All") << true << false << QString() << QList<qint64>{1, 6};
        // Of the favourites 1, 2 and 5, the second is hidden by its name and the fifth by its
        // extra category 20, so 1 remains.
        QTest::newRow("locked, Favorites") << true << false << QStringLiteral("fav") << QList<qint64>{1};
        // News holds 3, 5 and 6. Channel 3 is hidden as censored and 5 because it is also listed
        // in category 20, although its main category is News.
        QTest::newRow("locked, News") << true << false << QStringLiteral("10") << QList<qint64>{6};
        // Inside the adult category its channels are shown even while locked. Asking for the PIN
        // is the task of openCategory(), not of this filter.
        QTest::newRow("locked, inside the adult category") << true << false << QStringLiteral("20") << QList<qint64>{4, 5};
        QTest::newRow("unlocked, All") << true << true << QString() << QList<qint64>{1, 2, 3, 4, 5, 6};
        QTest::newRow("unlocked, Favorites") << true << true << QStringLiteral("fav") << QList<qint64>{1, 2, 5};
    }
    void adultHiding()
    {
        QFETCH(bool, lock);
        QFETCH(bool, unlocked);
        QFETCH(QString, category);
        QFETCH(QList<qint64>, expected);
        script->channels = {channel(1, QStringLiteral("Morning News")), channel(2, QStringLiteral("XXX Nights")),
                            channel(3, QStringLiteral("Film One"), QStringLiteral("10"), {}, true),
                            channel(4, QStringLiteral("Late"), QStringLiteral("20")),
                            channel(5, QStringLiteral("Later"), QStringLiteral("10"), {20}),
                            channel(6, QStringLiteral("Weather"), QStringLiteral("10"))};
        for (qint64 id : {1, 2, 5})
            state->favorites().toggleFavorite(id);
        // The PIN is set before the lock is turned on and before unlockAdult() compares against
        // it.
        state->parental().setAdultPin(QStringLiteral("1234"));
        state->parental().setAdultLock(lock);
        if (unlocked)
            QVERIFY(state->parental().unlockAdult(QStringLiteral("1234")));
        auto screen = makeScreen();
        QVERIFY(screen);
        const int row = rowOf(*screen, category);
        QVERIFY(row >= 0);
        // selectCategory() switches without a PIN question, so the locked rows can look at the
        // filter alone. openCategory() is the way in that asks.
        screen->selectCategory(row);
        QCOMPARE(shown(*screen), expected);
    }

    // A locked category opens only with the right PIN.
    void lockedCategoryAsksThePin()
    {
        state->parental().setAdultPin(QStringLiteral("1234"));
        state->parental().setAdultLock(true);
        script->channels << channel(40, QStringLiteral("Late"), QStringLiteral("20"));
        auto screen = makeScreen();
        QVERIFY(screen);
        const int row = rowOf(*screen, QStringLiteral("20"));
        {
            // Each block has its own PinScript, so the answers of the first attempt end with its
            // scope and the second attempt gets the right PIN.
            PinScript pins({QStringLiteral("cancel")});
            QSignalSpy asked(&PinDialog::instance(), &PinDialog::requested);
            screen->openCategory(row);
            QTRY_COMPARE(asked.count(), 1);
            // A QPointer turns null when the request is deleted. Waiting for that makes the checks
            // below meaningful: before the answer is handled, row 0 would be selected in either
            // case.
            QPointer<PinRequest> request = asked.at(0).at(0).value<PinRequest *>();
            // Closed requests are deleted after the answer was handed on.
            QTRY_VERIFY(request.isNull());
            QCOMPARE(screen->selectedRow(), 0);
            QVERIFY(!screen->drilledIn());
        }
        {
            PinScript pins({QStringLiteral("1234")});
            screen->openCategory(row);
            QTRY_COMPARE(screen->selectedRow(), row);
            QCOMPARE(shown(*screen), QList<qint64>{40});
            QVERIFY(screen->drilledIn());
        }
    }

    // Focus crossing five channels within 700 ms previews only the last.
    void crossingFiveChannelsPreviewsOnlyTheLast()
    {
        auto screen = makeScreen();
        QVERIFY(screen);
        // Each move restarts the 700 ms wait. After the loop 500 ms have gone by in total, but
        // just 100 since channel 5 got the focus, so the 600 further down complete its wait
        // exactly.
        for (int index = 0; index < 5; ++index) {
            screen->onChannelFocused(index);
            clock->advance(100);
        }
        // Even the link is not asked for while the focus is moving, which spares the service a
        // request for each channel crossed.
        QCOMPARE(script->liveUrlCalls, 0);
        QCOMPARE(screen->focusedChannelId(), 5);
        clock->advance(600);
        QTRY_COMPARE(opened(), QStringList{urlOf(5)});
        QCOMPARE(screen->preview()->previewedId(), 5);
        QVERIFY(KeepAwake::instance().holders().contains(QStringLiteral("preview")));
        // A long time later there is still one link request, so the preview is not started a
        // second time.
        clock->advance(5000);
        QCOMPARE(script->liveUrlCalls, 1);
    }

    // Focus crossing channels within 450 ms loads only the last one's guide,
    // and the guide shown before goes at the first move.
    void guideOfTheLastChannelOnly()
    {
        auto screen = makeScreen();
        QVERIFY(screen);
        screen->onChannelFocused(0);
        clock->advance(450);
        QTRY_COMPARE(screen->epg()->rowCount(), 2);
        QCOMPARE(screen->epg()->data(screen->epg()->index(0), EpgEntryListModel::TitleRole).toString(),
                 QStringLiteral("Now on 1"));
        QCOMPARE(script->shortEpgCalls, QList<qint64>{1});

        // The old guide must go at once, without waiting for the clock, or the panel would show
        // channel 1's programmes beside channel 2's name.
        screen->onChannelFocused(1);
        QCOMPARE(screen->epg()->rowCount(), 0);
        for (int index = 2; index < 5; ++index) {
            clock->advance(100);
            screen->onChannelFocused(index);
        }
        // The last move was made after the last 100 ms step, so channel 5's wait starts at zero
        // here. At 449 ms nothing is requested and one more millisecond makes it 450. Channels 2
        // to 4 never reach the service.
        clock->advance(449);
        QCOMPARE(script->shortEpgCalls, QList<qint64>{1});
        clock->advance(1);
        QTRY_COMPARE(screen->epg()->rowCount(), 2);
        QCOMPARE(script->shortEpgCalls, (QList<qint64>{1, 5}));
        QCOMPARE(screen->epg()->data(screen->epg()->index(0), EpgEntryListModel::TitleRole).toString(),
                 QStringLiteral("Now on 5"));
    }

    // A guide answer that arrives after focus moved on is dropped; a failed
    // guide is empty; at most six entries show.
    void staleAndFailedGuides()
    {
        // Nine entries for channel 2, more than the six the guide shows.
        QList<EpgEntry> many;
        for (int i = 0; i < 9; ++i)
            many << entry(QStringLiteral("Programme %1").arg(i));
        script->shortEpg.insert(2, many);
        // Channel 1's answer is held back until the gate opens, and channel 3's guide fails. Both
        // are set before the screen exists, so no early request slips through.
        script->holdShortEpgFor = 1;
        live->epgFailsFor = {3};
        auto screen = makeScreen();
        QVERIFY(screen);
        screen->onChannelFocused(0);
        clock->advance(450);
        // Makes sure channel 1's request is really under way before focus moves on; otherwise
        // there would be no late answer to drop.
        QTRY_COMPARE(script->shortEpgCalls, QList<qint64>{1});
        screen->onChannelFocused(1);
        clock->advance(450);
        QTRY_COMPARE(screen->epg()->rowCount(), 6);
        emit script->gate.opened(); // channel 1's answer, now stale
        QCOMPARE(screen->epg()->rowCount(), 6);
        QCOMPARE(screen->epgOwner(), 2);

        screen->onChannelFocused(2);
        QCOMPARE(screen->epg()->rowCount(), 0);
        clock->advance(450);
        // The third request was made, so the empty guide comes from the failure and not from a
        // request that was skipped.
        QCOMPARE(script->shortEpgCalls.size(), 3);
        QCOMPARE(screen->epg()->rowCount(), 0);
    }

    // Enter within 700 ms of focusing a channel opens the player and no
    // preview starts behind it; after the player closes on the same
    // channel, its preview comes back.
    void enterBeforeThePreviewOpensThePlayerOnly()
    {
        auto screen = makeScreen();
        QVERIFY(screen);
        QSignalSpy players(&Navigation::instance(), &Navigation::playerRequested);
        screen->onChannelFocused(2);
        // Less than the 700 ms, so the preview is still waiting when the channel is opened and has
        // to be cancelled.
        clock->advance(300);
        screen->openChannel(2);
        QTRY_COMPARE(players.count(), 1);
        auto *request = players.at(0).at(0).value<PlayerRequest *>();
        QCOMPARE(request->url(), urlOf(3));
        QCOMPARE(request->title(), QStringLiteral("Channel 3"));
        QCOMPARE(request->channel()->id, 3);
        // The player gets the whole shown list, which it needs for zapping.
        QCOMPARE(idsOf(request->channels()).size(), 12);
        clock->advance(5000);
        QVERIFY(opened().isEmpty());
        // The single link request is the player's own. A previewed id of -1 below means that no
        // channel is previewed.
        QCOMPARE(script->liveUrlCalls, 1);
        QCOMPARE(screen->preview()->previewedId(), -1);

        request->finish();
        // The clock may be moved only once the preview is scheduled again. Advancing earlier would
        // use up the 700 ms before the wait has begun.
        QTRY_VERIFY(screen->preview()->scheduled());
        clock->advance(700);
        QTRY_COMPARE(opened(), QStringList{urlOf(3)});
    }

    // Opening a channel stops the preview that plays before asking for the link.
    void openingStopsThePreviewFirst()
    {
        auto screen = makeScreen();
        QVERIFY(screen);
        clock->advance(700);
        QTRY_COMPARE(screen->preview()->previewedId(), 1);
        QSignalSpy players(&Navigation::instance(), &Navigation::playerRequested);
        // Holding the link keeps the screen between the key press and the player, so the checks
        // can see that the preview and its keep-awake hold are gone while no player has been asked
        // for.
        script->holdLiveUrl = true;
        screen->openChannel(0);
        QCOMPARE(screen->preview()->previewedId(), -1);
        QVERIFY(!KeepAwake::instance().holders().contains(QStringLiteral("preview")));
        QCOMPARE(players.count(), 0);
        // Turned off before the gate opens, so the waiting request is answered and later ones are
        // not held.
        script->holdLiveUrl = false;
        emit script->gate.opened();
        QTRY_COMPARE(players.count(), 1);
        players.at(0).at(0).value<PlayerRequest *>()->finish();
    }

    // Zapping from channel 5 to 9 in the player brings the focus back to 9.
    void zappingReturnsToTheLastChannel()
    {
        auto screen = makeScreen();
        QVERIFY(screen);
        QSignalSpy players(&Navigation::instance(), &Navigation::playerRequested);
        QSignalSpy returns(screen.get(), &LiveTvWideController::returnToRequested);
        screen->onChannelFocused(4);
        screen->openChannel(4);
        QTRY_COMPARE(players.count(), 1);
        auto *request = players.at(0).at(0).value<PlayerRequest *>();
        // Index 8 is channel 9. The request remembers it as the last one played, and finish() then
        // sends the focus there instead of to channel 5.
        request->notePlayed(script->channels.at(8));
        request->finish();
        QTRY_COMPARE(returns.count(), 1);
        QCOMPARE(returns.at(0).at(0).toInt(), 8);
        QCOMPARE(screen->returnId(), 9);
        QCOMPARE(screen->focusedChannelId(), 9);
        // The card itself could not be focused: the preview of 9 follows.
        screen->returnFocusFailed();
        clock->advance(700);
        QTRY_COMPARE(opened(), QStringList{urlOf(9)});
    }

    // The scroll range plus the view is the height of the whole list, and dividing it by the count
    // gives the height per channel. The target is the channel's position less a third of the view,
    // kept between 0 and maxExtent.
    void returnScroll_data()
    {
        QTest::addColumn<qreal>("maxExtent");
        QTest::addColumn<qreal>("viewport");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<qreal>("expected");
        // (1000 + 300) / 13 per channel: channel 8 at 800, minus a third of the view.
        QTest::newRow("a third into the view") << 1000.0 << 300.0 << 13 << 8 << 700.0;
        // 0 minus 100 would be -100, so the result is held at 0.
        QTest::newRow("first channel") << 1000.0 << 300.0 << 13 << 0 << 0.0;
        // 12 times 100 minus 100 gives 1100, which is past the end and is held at 1000.
        QTest::newRow("last channel clamps") << 1000.0 << 300.0 << 13 << 12 << 1000.0;
        QTest::newRow("nothing to scroll") << 0.0 << 300.0 << 3 << 2 << 0.0;
        // With no channels the height per channel can't be worked out, so a count of 0 needs its
        // own answer.
        QTest::newRow("no channels") << 0.0 << 300.0 << 0 << 0 << 0.0;
    }
    void returnScroll()
    {
        QFETCH(qreal, maxExtent);
        QFETCH(qreal, viewport);
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(qreal, expected);
        QCOMPARE(LiveTvWideController::returnScroll(maxExtent, viewport, count, index), expected);
    }

    // Typing filters at once (classic: drills into All and keeps editing);
    // a channel opened from the search clears it and comes back in the
    // unfiltered list.
    void searchOpenedChannelReturnsUnfiltered()
    {
        // Index 6 is channel 7 and index 9 is channel 10. The capitals in the second name check
        // that the search ignores case.
        script->channels[6].name = QStringLiteral("Sport Extra");
        script->channels[9].name = QStringLiteral("BIG SPORT");
        state->settings().setClassicUi(true);
        auto screen = makeScreen();
        QVERIFY(screen);
        // Starts in another category, so that the selected row 0 below shows that typing moved the
        // search to All.
        screen->selectCategory(rowOf(*screen, QStringLiteral("30")));
        QSignalSpy edit(screen.get(), &LiveTvWideController::editSearchRequested);
        screen->setSearchText(QStringLiteral("sport"));
        QCOMPARE(shown(*screen), (QList<qint64>{7, 10}));
        QCOMPARE(screen->selectedRow(), 0);
        QVERIFY(screen->drilledIn());
        QCOMPARE(edit.count(), 1);
        QCOMPARE(script->liveChannelsCalls, 1);

        QSignalSpy players(&Navigation::instance(), &Navigation::playerRequested);
        QSignalSpy returns(screen.get(), &LiveTvWideController::returnToRequested);
        // Row 1 of the results is channel 10, whose row in the full list is 9. The return has to
        // be worked out by id, not by the row it was opened from.
        screen->onChannelFocused(1);
        screen->openChannel(1);
        QCOMPARE(screen->searchText(), QString());
        QCOMPARE(screen->channels()->rowCount(), 12);
        QTRY_COMPARE(players.count(), 1);
        auto *request = players.at(0).at(0).value<PlayerRequest *>();
        // The screen already shows all twelve again, yet the player zaps through the search
        // results, so the list has to be taken before the search is cleared.
        QCOMPARE(idsOf(request->channels()), (QList<qint64>{7, 10}));
        request->finish();
        QTRY_COMPARE(returns.count(), 1);
        QCOMPARE(returns.at(0).at(0).toInt(), 9);
        QCOMPARE(screen->returnId(), 10);
    }

    // The info panel, guide and preview follow what the search leaves shown:
    // the first result when the focused channel is hidden, nothing when there
    // are no results; one preview at a time all along. Big lists (filtered on
    // a worker) are answered the same way.
    void searchHidingTheFocusedChannel_data()
    {
        // The two sizes take different paths: the small list can be filtered at once, while the
        // large one is answered later. The checks after a search therefore wait with QTRY instead
        // of comparing straight away.
        QTest::addColumn<int>("count");
        QTest::newRow("small list") << 12;
        QTest::newRow("filtered on a worker") << 25'000;
    }
    void searchHidingTheFocusedChannel()
    {
        QFETCH(int, count);
        script->channels.clear();
        for (qint64 id = 1; id <= count; ++id) {
            script->channels << channel(id, id == 9 ? QStringLiteral("Kestrel One") : QStringLiteral("Channel %1").arg(id),
                                        QStringLiteral("10"));
            script->liveUrls.insert(id, urlOf(id));
            script->shortEpg.insert(id, {entry(QStringLiteral("Now on %1").arg(id))});
        }
        auto screen = makeScreen();
        QVERIFY(screen);
        // Row 2 is channel 3, whose name does not contain the word searched for below, so it is
        // the focused channel that gets hidden.
        screen->onChannelFocused(2);
        clock->advance(700);
        QTRY_COMPARE(screen->preview()->previewedId(), 3);
        QTRY_COMPARE(screen->epg()->rowCount(), 1);

        screen->setSearchText(QStringLiteral("kestrel"));
        QTRY_COMPARE(shown(*screen), QList<qint64>{9});
        QTRY_COMPARE(screen->focusedChannelId(), 9);
        QCOMPARE(screen->focusedName(), QStringLiteral("Kestrel One"));
        QVERIFY(screen->hasFocusedChannel());
        // The hidden channel no longer plays behind the panel.
        QCOMPARE(screen->preview()->previewedId(), -1);
        clock->advance(700);
        QTRY_COMPARE(screen->preview()->previewedId(), 9);
        QTRY_COMPARE(screen->epg()->data(screen->epg()->index(0), EpgEntryListModel::TitleRole).toString(),
                     QStringLiteral("Now on 9"));
        // Just these two were opened, so no channel in between was previewed while the search
        // moved the focus.
        QCOMPARE(opened(), (QStringList{urlOf(3), urlOf(9)}));

        screen->setSearchText(QStringLiteral("kestrelx"));
        QTRY_COMPARE(screen->channels()->rowCount(), 0);
        QTRY_VERIFY(!screen->hasFocusedChannel());
        QCOMPARE(screen->focusedName(), QString());
        QCOMPARE(screen->preview()->previewedId(), -1);
        QCOMPARE(screen->epg()->rowCount(), 0);
        // Enough time for a preview left scheduled by mistake to start. The count of opened
        // addresses stays at two.
        clock->advance(5000);
        QCOMPARE(screen->preview()->previewedId(), -1);
        QCOMPARE(opened().size(), 2);
    }

    // A list big enough to be filtered off the interface thread: typed fast,
    // the search ends on the newest query's channels and stays there; a sort
    // and clearing the search are answered the same way.
    void bigListShowsTheNewestQueryOnly()
    {
        script->channels.clear();
        QList<qint64> sports;
        // Ids 7, 1007 and so on up to 29007 are sports channels, 30 of the 30,000.
        for (qint64 id = 1; id <= 30'000; ++id) {
            const bool sport = id % 1000 == 7;
            script->channels << channel(id, sport ? QStringLiteral("Sport %1").arg(id) : QStringLiteral("Channel %1").arg(id),
                                        QStringLiteral("10"));
            if (sport)
                sports << id;
        }
        auto screen = makeScreen();
        QVERIFY(screen);
        QCOMPARE(screen->channels()->rowCount(), 30'000);
        // The queries follow each other without the event loop running. "c" and "ch" match the
        // other 29,970 channels and none of the sports ones, so an older answer that came last
        // would be plain to see.
        for (const QString &typed : {QStringLiteral("c"), QStringLiteral("ch"), QStringLiteral("s"),
                                     QStringLiteral("sp"), QStringLiteral("spo"), QStringLiteral("sport")})
            screen->setSearchText(typed);
        QTRY_COMPARE(shown(*screen), sports);
        // No older answer arrives after the newest.
        QTest::qWait(300);
        QCOMPARE(shown(*screen), sports);

        screen->setSort(QStringLiteral("nameDesc"));
        QList<LiveChannel> sportChannels;
        for (qint64 id : sports)
            sportChannels << script->channels.at(id - 1);
        // The expected order comes from the program's own applySort(), so this test is about the
        // sort reaching the filtered list, not about how names compare. The check below makes sure
        // the order really changes.
        const QList<qint64> descending = idsOf(applySort(sportChannels, SortMode::nameDesc));
        QVERIFY(descending != sports);
        QTRY_COMPARE(shown(*screen), descending);
        screen->setSearchText(QString());
        QTRY_COMPARE(screen->channels()->rowCount(), 30'000);
    }

    // A failing link says so and brings the preview back.
    void linkFailureShowsItsSentence()
    {
        // Without an entry here the link request for channel 2 fails. The link comes back further
        // down because the preview asks for the same one.
        script->liveUrls.remove(2);
        auto screen = makeScreen();
        QVERIFY(screen);
        QSignalSpy messages(&Navigation::instance(), &Navigation::messageRequested);
        QSignalSpy players(&Navigation::instance(), &Navigation::playerRequested);
        screen->onChannelFocused(1);
        screen->openChannel(1);
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("The channel link could not be loaded."));
        // A failed link must not open a player; the message is the whole outcome until the preview
        // returns.
        QCOMPARE(players.count(), 0);
        script->liveUrls.insert(2, urlOf(2));
        clock->advance(700);
        QTRY_COMPARE(opened(), QStringList{urlOf(2)});
    }

    // Yellow on the classic category page selects Favorites without drilling in.
    void yellowSelectsFavoritesWithoutDrilling()
    {
        state->settings().setClassicUi(true);
        state->favorites().toggleFavorite(3);
        auto screen = makeScreen();
        QVERIFY(screen);
        screen->openFavorites();
        QCOMPARE(screen->selectedRow(), 1);
        QVERIFY(!screen->drilledIn());
        QCOMPARE(shown(*screen), QList<qint64>{3});
    }

    // The last three columns are what handleBack() should do: whether it uses up the key, how
    // often it asks for focus on the category row, and how often it leaves the channel page. When
    // the key is not used, the caller is left to handle Back.
    void handleBack_data()
    {
        QTest::addColumn<bool>("classic");
        QTest::addColumn<bool>("drilled");
        QTest::addColumn<bool>("listHasFocus");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<int>("rowFocusRequests");
        QTest::addColumn<int>("undrills");
        QTest::newRow("side by side, on a channel") << false << false << false << true << 1 << 0;
        QTest::newRow("side by side, on the list") << false << false << true << false << 0 << 0;
        QTest::newRow("classic category page") << true << false << true << false << 0 << 0;
        QTest::newRow("classic channel page") << true << true << false << true << 0 << 1;
    }
    void handleBack()
    {
        QFETCH(bool, classic);
        QFETCH(bool, drilled);
        QFETCH(bool, listHasFocus);
        QFETCH(bool, consumed);
        QFETCH(int, rowFocusRequests);
        QFETCH(int, undrills);
        state->settings().setClassicUi(classic);
        auto screen = makeScreen();
        QVERIFY(screen);
        // The preview is brought to play first, so that the -1 at the end shows that leaving the
        // channel page stopped it.
        if (drilled) {
            screen->openCategory(rowOf(*screen, QStringLiteral("10")));
            QTRY_VERIFY(screen->drilledIn());
            clock->advance(700);
            QTRY_COMPARE(screen->preview()->previewedId(), 1);
        }
        QSignalSpy rowFocus(screen.get(), &LiveTvWideController::focusCategoryRowRequested);
        QSignalSpy undrilled(screen.get(), &LiveTvWideController::undrilled);
        QCOMPARE(screen->handleBack(listHasFocus), consumed);
        QCOMPARE(rowFocus.count(), rowFocusRequests);
        QCOMPARE(undrilled.count(), undrills);
        QVERIFY(!screen->drilledIn());
        if (drilled)
            QCOMPARE(screen->preview()->previewedId(), -1);
    }

    // The sort applies to the shown channels and is remembered as "live".
    void sortIsRememberedAsLive()
    {
        // Names run backwards against the ids: channel 1 becomes "L channel" and channel 12 "A
        // channel". Sorting by name therefore puts 12 first and 1 last, which can't be confused
        // with the order of the service.
        for (int i = 0; i < script->channels.size(); ++i)
            script->channels[i].name = QString(QChar(u'L' - i)) + QStringLiteral(" channel");
        {
            // The first screen is gone at the end of this block, so the second can know the sort
            // only from the storage.
            auto screen = makeScreen();
            QVERIFY(screen);
            screen->setSort(QStringLiteral("nameAsc"));
            QCOMPARE(shown(*screen).first(), 12);
            QCOMPARE(shown(*screen).last(), 1);
        }
        QCOMPARE(state->storage().loadSort(QStringLiteral("live")), SortMode::nameAsc);
        auto again = makeScreen();
        QVERIFY(again);
        QCOMPARE(again->sortMode(), QStringLiteral("nameAsc"));
        QCOMPARE(shown(*again).first(), 12);
    }

    // Red toggles the focused channel with a short floating message; in
    // Favorites the list follows.
    void redTogglesTheFocusedChannel()
    {
        auto screen = makeScreen();
        QVERIFY(screen);
        screen->openFavorites();
        QCOMPARE(screen->channels()->rowCount(), 0);
        screen->selectCategory(0);
        // Row 3 is channel 4. Selecting All focused its first channel, so the focus is moved to
        // have a toggle that differs from that default.
        screen->onChannelFocused(3);
        QSignalSpy messages(&Navigation::instance(), &Navigation::messageRequested);
        QSignalSpy hides(&Navigation::instance(), &Navigation::hideMessageRequested);
        screen->toggleFavorite();
        QVERIFY(state->favorites().isFavorite(4));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("★  Added “Channel 4” to Favorites"));
        QCOMPARE(messages.at(0).at(1).toInt(), 1300);
        QCOMPARE(messages.at(0).at(2).toBool(), true);
        // The toggle also asks for the earlier message to be hidden, so quick presses do not leave
        // a row of old messages.
        QCOMPARE(hides.count(), 1);
        // The star of the shown row is updated in place, without loading the channels again.
        QVERIFY(screen->channels()->data(screen->channels()->index(3), ChannelListModel::FavoriteRole).toBool());

        // Opening Favorites focuses its first channel, so the second toggle acts on channel 4
        // without a focus call. Removing it empties the list at once.
        screen->openFavorites();
        QCOMPARE(shown(*screen), QList<qint64>{4});
        screen->toggleFavorite();
        QCOMPARE(messages.at(1).at(0).toString(), QStringLiteral("Removed “Channel 4” from Favorites"));
        QCOMPARE(screen->channels()->rowCount(), 0);
    }

    // Hidden, or with the setting off, nothing plays; the setting turned on
    // again previews the focused channel; going hidden stops the preview.
    void previewFollowsVisibilityAndSetting()
    {
        auto screen = makeScreen(false);
        QVERIFY(screen);
        clock->advance(2000);
        QVERIFY(opened().isEmpty());

        // The setting is turned off before the screen becomes visible, so the next check is about
        // the setting alone and the one above about visibility alone.
        state->settings().setHomePreview(false);
        screen->setActive(true);
        screen->onChannelFocused(1);
        clock->advance(2000);
        QVERIFY(opened().isEmpty());

        // No focus move is needed: the change of the setting itself starts the 700 ms wait for
        // channel 2, which is still focused.
        state->settings().setHomePreview(true);
        clock->advance(700);
        QTRY_COMPARE(opened(), QStringList{urlOf(2)});
        // Stopping does not wait for the clock or the event loop, and the keep-awake hold is
        // released together with the preview.
        screen->setActive(false);
        QCOMPARE(screen->preview()->previewedId(), -1);
        QVERIFY(!KeepAwake::instance().holders().contains(QStringLiteral("preview")));
    }
};

QTEST_MAIN(TestLiveTvWide)
#include "test_live_tv_wide.moc"
