/*
 * Tests the series page from its controller up to the drawn QML screen. A test fills a script with
 * seasons, links or a failure, signs in against a backend that reads it, and opens the controller;
 * loading then fills the season and episode models, from which the checks read. Playing and
 * downloading leave the page as requests sent through the shared Navigation object, where signal
 * spies pick them up. The download library is also shared between tests, so it is moved to a
 * temporary folder before the first one, and the test that adds an entry removes it again.
 */
#include "screens/series/episode_list_model.h"
#include "screens/series/season_list_model.h"
#include "screens/series/series_detail_controller.h"

#include "downloads/download_library.h"
#include "providers/backend_exception.h"
#include "state/app_state.h"
#include "ui/navigation.h"

#include "support/series_backend.h"
#include "support/find_item.h"
#include "support/wait_for.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "pelicore_qml_plugins.h"

namespace {

// Numbers run from 1 to count, so a count of 0 gives a season that exists without episodes, which
// the controller treats differently from having no season.
QList<Episode> episodes(qint64 season, int count)
{
    QList<Episode> out;
    for (int n = 1; n <= count; ++n)
        out << seriesEpisode(season, n, QStringLiteral("Part %1").arg(n));
    return out;
}

// The id 42 comes back in the recorded service calls and in the download ids. The cover points at
// the local machine, so drawing the page needs no outside host.
Series series(qint64 id = 42)
{
    Series s;
    s.id = id;
    s.name = QStringLiteral("Harbour Lights");
    s.coverUrl = QStringLiteral("http://127.0.0.1:1/cover.jpg");
    s.rating = QStringLiteral("7.9");
    s.plot = QStringLiteral("A lighthouse keeper and a town that keeps secrets.");
    return s;
}

QStringList column(QAbstractItemModel *model, int role)
{
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data(role).toString();
    return out;
}

} // namespace

using SeasonCounts = QList<std::pair<qint64, int>>;

class TestSeriesDetail : public QObject
{
    Q_OBJECT

    QTemporaryDir m_libraryDir;

    // Members are destroyed from the last to the first: the model testers go before the controller
    // whose models they watch, the controller before the state it points to, and the folder last.
    // Keep this order when adding one.
    struct Fixture
    {
        QTemporaryDir dir;
        std::shared_ptr<SeriesScript> script = std::make_shared<SeriesScript>();
        std::unique_ptr<AppState> state;
        std::unique_ptr<SeriesDetailController> detail;
        std::unique_ptr<QAbstractItemModelTester> seasonTester, episodeTester;

        // Opens the screen on `s` and waits for the first load to end.
        bool open(const Series &s = series())
        {
            state = connectedToSeries(dir.path(), script);
            if (!state)
                return false;
            detail = std::make_unique<SeriesDetailController>();
            // Attached before the request is set, so the first filling of both models is checked
            // as well as later changes.
            seasonTester = std::make_unique<QAbstractItemModelTester>(
                detail->seasons(), QAbstractItemModelTester::FailureReportingMode::QtTest);
            episodeTester = std::make_unique<QAbstractItemModelTester>(
                detail->episodes(), QAbstractItemModelTester::FailureReportingMode::QtTest);
            if (!detail->loading())
                return false;
            detail->setAppState(state.get());
            detail->setRequest(new SeriesRequest(s));
            // Waits for the end of loading, not for success: a failed load also returns true here,
            // so tests check hasError() or loaded() themselves.
            return QTest::qWaitFor([this] { return !detail->loading(); }, 5000);
        }
    };

private slots:
    void initTestCase()
    {
        QVERIFY(m_libraryDir.isValid());
        // Must run before the library is loaded, so that tests read and write entries in the
        // temporary folder and not in the user's own data.
        DownloadLibrary::setSharedDataDir(m_libraryDir.path());
        waitFor(DownloadLibrary::instance().load(), 5000);
    }

    void seasonsInAscendingOrderFirstNonEmptySelected_data()
    {
        QTest::addColumn<SeasonCounts>("given");        // season number, episode count, in service order
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<bool>("showTabs");
        QTest::addColumn<int>("selectedRow");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("seasonEmpty");
        QTest::addColumn<bool>("noSeasons");

        const QStringList three{"Season 1", "Season 2", "Season 3"};
        // Sorted, the seasons are 1, 2, 3. Season 1 at row 0 has no episodes, so row 1 is
        // selected, which is season 2 with its 3.
        QTest::newRow("2, 1, 3 with 1 empty") << SeasonCounts{{2, 3}, {1, 0}, {3, 1}} << three << true << 1
                                              << QStringLiteral("3 episodes") << false << false;
        QTest::newRow("2, 1, 3 all filled") << SeasonCounts{{2, 3}, {1, 2}, {3, 1}} << three << true << 0
                                            << QStringLiteral("2 episodes") << false << false;
        QTest::newRow("one season") << SeasonCounts{{4, 1}} << QStringList{"Season 4"} << false << 0
                                    << QStringLiteral("1 episode") << false << false;
        // With no filled season to prefer, row 0 is selected, which is season 2 after sorting.
        // seasonEmpty is then true and noSeasons false; with no seasons at all it is the reverse
        // and the row is -1.
        QTest::newRow("every season empty") << SeasonCounts{{3, 0}, {2, 0}} << QStringList{"Season 2", "Season 3"}
                                            << true << 0 << QStringLiteral("No episodes") << true << false;
        QTest::newRow("no seasons") << SeasonCounts{} << QStringList{} << false << -1
                                    << QStringLiteral("No episodes") << false << true;
    }
    void seasonsInAscendingOrderFirstNonEmptySelected()
    {
        // The alias SeasonCounts is needed here: the comma inside the pair type would otherwise
        // split the macro's arguments.
        QFETCH(SeasonCounts, given);
        QFETCH(QStringList, tabs);
        QFETCH(bool, showTabs);
        QFETCH(int, selectedRow);
        QFETCH(QString, count);
        QFETCH(bool, seasonEmpty);
        QFETCH(bool, noSeasons);

        Fixture f;
        for (const auto &[number, n] : given)
            f.script->seasons.append({number, episodes(number, n)});
        QVERIFY(f.open());
        SeriesDetailController &d = *f.detail;
        QVERIFY(!d.hasError());
        QVERIFY(d.loaded());
        QCOMPARE(f.script->episodesCalls, QList<qint64>{42});
        QCOMPARE(column(d.seasons(), SeasonListModel::LabelRole), tabs);
        QCOMPARE(d.showTabs(), showTabs);
        QCOMPARE(d.selectedRow(), selectedRow);
        QCOMPARE(d.countText(), count);
        QCOMPARE(d.seasonEmpty(), seasonEmpty);
        QCOMPARE(d.noSeasons(), noSeasons);
        for (int row = 0; row < d.seasons()->rowCount(); ++row)
            QCOMPARE(d.seasons()->index(row).data(SeasonListModel::SelectedRole).toBool(), row == selectedRow);
        if (selectedRow >= 0) {
            const qint64 season = d.seasons()->index(selectedRow).data(SeasonListModel::NumberRole).toLongLong();
            QCOMPARE(d.selectedSeason(), std::optional<qint64>(season));
            // The first word of the count text is the number itself, "3 episodes" giving 3; "No"
            // does not parse and gives 0, which fits the empty season.
            QCOMPARE(d.episodes()->rowCount(), int(count.split(' ').first().toInt()));
        }
    }

    void rowsKeepTheServiceOrderAndTabsSwitchThem()
    {
        Fixture f;
        // Episode 3 stands before episode 1: seasons are sorted by number, but episodes have to
        // stay as the service sent them.
        f.script->seasons = {{1, {seriesEpisode(1, 3, "Third"), seriesEpisode(1, 1, "First")}}, {2, {}}};
        QVERIFY(f.open());
        SeriesDetailController &d = *f.detail;
        QCOMPARE(column(d.episodes(), EpisodeListModel::NumberLabelRole), (QStringList{"E3", "E1"}));
        QCOMPARE(column(d.episodes(), EpisodeListModel::TitleRole), (QStringList{"Third", "First"}));
        QVERIFY(!d.seasons()->index(0).data(SeasonListModel::EmptyRole).toBool());
        QVERIFY(d.seasons()->index(1).data(SeasonListModel::EmptyRole).toBool());

        QSignalSpy selected(&d, &SeriesDetailController::selectedSeasonChanged);
        // The argument is a tab row, not a season number: row 1 is season 2, the empty one.
        d.selectSeason(1);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(d.episodes()->rowCount(), 0);
        QVERIFY(d.seasonEmpty());
        QCOMPARE(d.countText(), QStringLiteral("No episodes"));
        QVERIFY(d.seasons()->index(1).data(SeasonListModel::SelectedRole).toBool());
        QVERIFY(!d.seasons()->index(0).data(SeasonListModel::SelectedRole).toBool());

        d.selectSeason(0);
        QCOMPARE(d.episodes()->rowCount(), 2);
        QVERIFY(!d.seasonEmpty());
        d.selectSeason(7);  // no such tab
        QCOMPARE(d.selectedRow(), 0);
        QCOMPARE(selected.count(), 2);
    }

    void subtitle_data()
    {
        QTest::addColumn<Episode>("episode");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("own title") << seriesEpisode(2, 5, "The Storm") << QStringLiteral("Season 2 · Episode 5 · The Storm");
        // The title is left out when it equals "Episode " followed by the episode's own number, 5
        // here, since the line already says it. The comparison is exact: "Episode 6", "episode 2"
        // and "Episode2" in the rows below are all kept.
        QTest::newRow("title repeats the number") << seriesEpisode(2, 5, "Episode 5") << QStringLiteral("Season 2 · Episode 5");
        QTest::newRow("another episode's number") << seriesEpisode(2, 5, "Episode 6")
                                                  << QStringLiteral("Season 2 · Episode 5 · Episode 6");
        QTest::newRow("no title") << seriesEpisode(1, 1) << QStringLiteral("Season 1 · Episode 1");
        QTest::newRow("lower-case differs") << seriesEpisode(3, 2, "episode 2") << QStringLiteral("Season 3 · Episode 2 · episode 2");
        QTest::newRow("number without space") << seriesEpisode(3, 2, "Episode2") << QStringLiteral("Season 3 · Episode 2 · Episode2");
    }
    void subtitle()
    {
        QFETCH(Episode, episode);
        QFETCH(QString, subtitle);
        QCOMPARE(SeriesDetailController::episodeSubtitle(episode), subtitle);
    }

    void playOpensThePlayerOnceWhileOpening()
    {
        Fixture f;
        f.script->seasons = {{2, {seriesEpisode(2, 5, "The Storm", "e25"), seriesEpisode(2, 6, "After", "e26")}}};
        f.script->urls = {{"e25", "http://127.0.0.1:9/s2e5.mp4"}, {"e26", "http://127.0.0.1:9/s2e6.mp4"}};
        // Keeps the link call waiting until gate.opened() is emitted, which leaves time to look at
        // the page while a link is on its way.
        f.script->holdUrl = true;
        QVERIFY(f.open());
        SeriesDetailController &d = *f.detail;
        QSignalSpy player(&Navigation::instance(), &Navigation::playerRequested);
        QSignalSpy rowChanged(d.episodes(), &QAbstractItemModel::dataChanged);

        // play() marks the row before it returns, so the checks below need no waiting. The one
        // dataChanged signal is the marking of row 0.
        d.play(0);
        QVERIFY(d.opening());
        QVERIFY(d.episodes()->index(0).data(EpisodeListModel::OpeningRole).toBool());
        QVERIFY(!d.episodes()->index(1).data(EpisodeListModel::OpeningRole).toBool());
        QCOMPARE(rowChanged.count(), 1);
        // Enter on another row, or on the same one, while the link is on its way.
        d.play(1);
        d.play(0);
        // Of three play() calls one reached the service. Without the guard, several players could
        // open for one visit to the page.
        QCOMPARE(f.script->urlCalls, QStringList{"e25"});

        emit f.script->gate.opened();
        QTRY_COMPARE(player.count(), 1);
        auto *request = player.at(0).at(0).value<PlayerRequest *>();
        QVERIFY(request);
        QCOMPARE(request->url(), QStringLiteral("http://127.0.0.1:9/s2e5.mp4"));
        QCOMPARE(request->title(), QStringLiteral("Harbour Lights · S2E5"));
        QVERIFY(request->channels().isEmpty());
        QVERIFY(!request->channel());
        QVERIFY(!d.opening());
        QVERIFY(!d.episodes()->index(0).data(EpisodeListModel::OpeningRole).toBool());
        // No player screen is there to finish the request, so the test that caught it frees it.
        delete request;

        // The guard is lifted: the next row plays.
        f.script->holdUrl = false;
        d.play(1);
        QTRY_COMPARE(player.count(), 2);
        request = player.at(1).at(0).value<PlayerRequest *>();
        QCOMPARE(request->title(), QStringLiteral("Harbour Lights · S2E6"));
        delete request;
    }

    void failedLinkShowsAFloatingMessage()
    {
        Fixture f;
        f.script->seasons = {{1, {seriesEpisode(1, 1, "Pilot", "e11")}}};
        QVERIFY(f.open());
        QSignalSpy player(&Navigation::instance(), &Navigation::playerRequested);
        QSignalSpy message(&Navigation::instance(), &Navigation::messageRequested);
        f.detail->play(0);
        QTRY_COMPARE(message.count(), 1);
        QCOMPARE(message.at(0).at(0).toString(), QStringLiteral("The episode link could not be loaded."));
        QCOMPARE(message.at(0).at(1).toInt(), 6000);
        QCOMPARE(message.at(0).at(2).toBool(), true);
        QCOMPARE(player.count(), 0);
        QVERIFY(!f.detail->opening());
        QVERIFY(!f.detail->episodes()->index(0).data(EpisodeListModel::OpeningRole).toBool());
        // The loaded data is untouched.
        QCOMPARE(f.detail->episodes()->rowCount(), 1);
        // hasError() is kept for a failed episode list; a link that fails is reported as a passing
        // message and leaves the rows in place.
        QVERIFY(!f.detail->hasError());
    }

    void screenClosedWhileOpeningOpensNothing()
    {
        Fixture f;
        f.script->seasons = {{1, {seriesEpisode(1, 1, "Pilot", "e11")}}};
        f.script->urls = {{"e11", "http://127.0.0.1:9/e11.mp4"}};
        f.script->holdUrl = true;
        QVERIFY(f.open());
        QSignalSpy player(&Navigation::instance(), &Navigation::playerRequested);
        f.detail->play(0);
        // The controller goes away with its link call still waiting. When the gate opens, the rest
        // of that call must neither touch the destroyed object nor request a player.
        f.detail.reset();
        emit f.script->gate.opened();
        // An absence cannot be waited for, so the event loop runs for 50 ms to give a wrong
        // request the chance to appear.
        QTest::qWait(50);
        QCOMPARE(player.count(), 0);
    }

    void downloadRequestFields_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("episodeImage");
        QTest::newRow("active profile, episode picture") << true << true;
        QTest::newRow("active profile, cover") << true << false;
        QTest::newRow("no active profile") << false << false;
    }
    void downloadRequestFields()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, episodeImage);
        QTemporaryDir dir;
        auto script = std::make_shared<SeriesScript>();
        script->urls = {{"e25", "http://127.0.0.1:9/s2e5.mp4"}};
        script->headers = {{"User-Agent", "Box"}};
        std::unique_ptr<AppState> state = signedIn ? connectedToSeries(dir.path(), script)
                                                   : std::make_unique<AppState>(dir.path());
        QVERIFY(state);
        SeriesDetailController d;
        d.setAppState(state.get());
        // No wait for loading follows, as downloadRequestFor() works from the series in the
        // request and the episode passed in, not from the loaded lists.
        d.setRequest(new SeriesRequest(series(42)));
        Episode e = seriesEpisode(2, 5, "Episode 5", "e25");
        if (episodeImage)
            e.imageUrl = QStringLiteral("http://127.0.0.1:1/still.jpg");

        const DownloadRequest r = d.downloadRequestFor(e);
        // Comes from a newly made test profile, so the id has to be the same for equal profiles
        // and not depend on one object. Download ids begin with it, and a saved episode is found
        // again by that id.
        const QString serviceId = signedIn ? seriesTestProfile()->id() : QString();
        QVERIFY(!signedIn || !serviceId.isEmpty());
        // Four parts joined by colons: service, the word episode, series 42, episode "e25". Signed
        // out, the first is empty and the id begins with a colon.
        QCOMPARE(r.id, serviceId + QStringLiteral(":episode:42:e25"));
        QCOMPARE(r.id.startsWith(QStringLiteral(":episode:")), !signedIn);
        QCOMPARE(r.kind, DownloadKind::episode);
        QCOMPARE(r.title, QStringLiteral("Harbour Lights"));
        QCOMPARE(r.subtitle, QStringLiteral("Season 2 · Episode 5"));
        QCOMPARE(r.poster, std::optional<QString>(episodeImage ? "http://127.0.0.1:1/still.jpg"
                                                               : "http://127.0.0.1:1/cover.jpg"));
        QCOMPARE(r.serviceId, serviceId);
        QCOMPARE(r.serviceName, state->serviceLabel());
        // The provider is there signed in or out, and the link is fetched when it is called, not
        // while the request is built: urlCalls below has a single entry. Without a service the
        // error therefore surfaces from the provider's task.
        QVERIFY(r.linkProvider);
        if (signedIn) {
            // The headers come with the link.
            const StreamSource link = waitFor(r.linkProvider(), 5000);
            QCOMPARE(link.url, QStringLiteral("http://127.0.0.1:9/s2e5.mp4"));
            QCOMPARE(link.headers, (QMap<QString, QString>{{"User-Agent", "Box"}}));
            QCOMPARE(script->urlCalls, QStringList{"e25"});
        } else {
            QVERIFY(r.headers.isEmpty());
            QVERIFY_THROWS_EXCEPTION(BackendException, waitFor(r.linkProvider(), 5000));
        }
    }

    void savedMarkAfterTheDownloadScreenCloses()
    {
        Fixture f;
        f.script->seasons = {{1, {seriesEpisode(1, 1, "Pilot", "e11"), seriesEpisode(1, 2, "Second", "e12")}}};
        QVERIFY(f.open());
        SeriesDetailController &d = *f.detail;
        QVERIFY(!d.episodes()->index(1).data(EpisodeListModel::SavedRole).toBool());

        QSignalSpy opened(&Navigation::instance(), &Navigation::downloadRequested);
        d.download(1);
        QCOMPARE(opened.count(), 1);
        auto *request = opened.at(0).at(0).value<DownloadScreenRequest *>();
        QVERIFY(request);
        QCOMPARE(request->request.id, d.downloadIdFor(seriesEpisode(1, 2, "Second", "e12")));
        QCOMPARE(request->title(), QStringLiteral("Harbour Lights"));

        // The download screen saves the file, then goes.
        DownloadEntry entry;
        // The test adds the library entry that the download screen would write. Taking over the
        // request's id is what ties it to row 1.
        entry.id = request->request.id;
        entry.kind = DownloadKind::episode;
        entry.title = request->request.title;
        entry.subtitle = request->request.subtitle;
        entry.filePath = f.dir.filePath(QStringLiteral("Harbour Lights.mp4"));
        waitFor(DownloadLibrary::instance().add(entry), 5000);
        // Adding to the library does not by itself update the row; the mark is read again when the
        // download request finishes.
        QVERIFY(!d.episodes()->index(1).data(EpisodeListModel::SavedRole).toBool());

        QSignalSpy changed(d.episodes(), &QAbstractItemModel::dataChanged);
        request->finish(true);
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{EpisodeListModel::SavedRole});
        QVERIFY(d.episodes()->index(1).data(EpisodeListModel::SavedRole).toBool());
        QVERIFY(!d.episodes()->index(0).data(EpisodeListModel::SavedRole).toBool());

        // A screen opened later shows the mark from the start; the saved row
        // offers no download (the view ignores the click), the other does.
        Fixture again;
        // The same series and episode ids under the same test profile give the same download ids,
        // so the entry is found although this fixture has its own state and folder.
        again.script->seasons = f.script->seasons;
        QVERIFY(again.open());
        QVERIFY(again.detail->episodes()->index(1).data(EpisodeListModel::SavedRole).toBool());
        // The library outlives the test; a leftover entry would mark "e12" as saved in later ones.
        waitFor(DownloadLibrary::instance().remove(entry), 5000);
    }

    void failureShowsTheErrorAndRetryLoadsAgain()
    {
        Fixture f;
        const QString failure = QStringLiteral("The server did not answer. Check your connection and try again.");
        f.script->episodesFailure = failure;
        QVERIFY(f.open());
        SeriesDetailController &d = *f.detail;
        QVERIFY(d.hasError());
        QCOMPARE(d.errorText(), failure);
        QVERIFY(!d.loaded());
        QCOMPARE(d.episodes()->rowCount(), 0);

        f.script->episodesFailure.reset();
        f.script->seasons = {{1, episodes(1, 2)}};
        // The spinner shows again, and the error goes, while the list loads.
        QList<std::pair<bool, bool>> seen;  // loading, error shown
        // Connected after the first load has ended, so the list records the retry alone, as pairs
        // taken at the moment of each signal.
        connect(&d, &SeriesDetailController::loadingChanged, &d,
                [&] { seen.append({d.loading(), d.hasError()}); });
        d.load();
        QTRY_VERIFY(!d.loading());
        // The first pair requires the error to be cleared before loading is announced; in the
        // other order a view would show the spinner and the error together.
        QCOMPARE(seen, (QList<std::pair<bool, bool>>{{true, false}, {false, false}}));
        QVERIFY(!d.hasError());
        QVERIFY(d.loaded());
        QCOMPARE(d.episodes()->rowCount(), 2);
        QCOMPARE(f.script->episodesCalls.size(), 2);
    }

    void withoutAServiceTheErrorSaysSo()
    {
        QTemporaryDir dir;
        // An AppState without a login has no service to ask. Loading must still end, through the
        // event loop, with the text for that case.
        AppState state(dir.path());
        SeriesDetailController d;
        QVERIFY(d.loading());
        d.setAppState(&state);
        d.setRequest(new SeriesRequest(series()));
        QTRY_VERIFY(!d.loading());
        QCOMPARE(d.errorText(), SeriesDetailController::notConnectedText());
    }

    // The screen as drawn: the first row has the keys, Down moves to the
    // next row, Enter plays the focused one; Retry takes the keys after a
    // failure.
    void firstRowTakesTheFocus()
    {
        Fixture f;
        f.script->seasons = {{1, episodes(1, 2)}, {2, episodes(2, 3)}};
        // Keyed by season and number, the id that episodes() leaves in place. Just episode 2 of
        // season 1 has a link, so Enter on another row would open no player and fail the test.
        f.script->urls = {{"1-2", "http://127.0.0.1:9/s1e2.mp4"}};
        f.state = connectedToSeries(f.dir.path(), f.script);
        QVERIFY(f.state);

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Pelicore/Screens/Series/SeriesDetailScreen.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(1000, 700);
        auto *request = new SeriesRequest(series());
        // State and request are passed at creation, so they are set before the component
        // completes, not after its first bindings have run.
        std::unique_ptr<QObject> object(component.createWithInitialProperties(
            {{"appState", QVariant::fromValue(f.state.get())}, {"request", QVariant::fromValue(request)}}));
        auto *screen = qobject_cast<QQuickItem *>(object.get());
        QVERIFY2(screen, qPrintable(component.errorString()));
        // An item made from a component belongs to no window until it has a visual parent; without
        // this line it is neither drawn nor able to take the keys.
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(1000, 700));
        window.show();
        screen->forceActiveFocus();
        // activeFocusItem() can be null until the window has focus, so it is checked before its
        // name is read.
        QTRY_VERIFY(window.activeFocusItem());
        QTRY_COMPARE(window.activeFocusItem()->objectName(), QStringLiteral("episodeRow_0"));
        QVERIFY(findItem(screen, QStringLiteral("seasonTabs"))->isVisible());

        QSignalSpy player(&Navigation::instance(), &Navigation::playerRequested);
        QTest::keyClick(&window, Qt::Key_Down);
        QCOMPARE(window.activeFocusItem()->objectName(), QStringLiteral("episodeRow_1"));
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_COMPARE(player.count(), 1);
        auto *opened = player.at(0).at(0).value<PlayerRequest *>();
        QCOMPARE(opened->title(), QStringLiteral("Harbour Lights · S1E2"));
        delete opened;

        // Up leads from the first row to the selected season's tab; Right and
        // Enter choose the next season, Down leads to its first row.
        auto focused = [&window] { return window.activeFocusItem()->objectName(); };
        QTest::keyClick(&window, Qt::Key_Up);
        QCOMPARE(focused(), QStringLiteral("episodeRow_0"));
        QTest::keyClick(&window, Qt::Key_Up);
        QCOMPARE(focused(), QStringLiteral("seasonTab_0"));
        QTest::keyClick(&window, Qt::Key_Right);
        QCOMPARE(focused(), QStringLiteral("seasonTab_1"));
        QTest::keyClick(&window, Qt::Key_Return);
        auto *controller = qvariant_cast<SeriesDetailController *>(screen->property("controller"));
        QCOMPARE(controller->selectedRow(), 1);
        // A row with index 2 exists in season 2, which has three episodes, and not in season 1
        // with two, so its presence tells whose rows are shown.
        QVERIFY(findItem(screen, QStringLiteral("episodeRow_2")));
        QCOMPARE(focused(), QStringLiteral("seasonTab_1"));
        // Down passes the season's download button on the way to the rows.
        QTest::keyClick(&window, Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("downloadSeason"));
        QTest::keyClick(&window, Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("episodeRow_0"));

        // Choosing a tab by mouse replaces the rows under the focus; the keys
        // land on the new first row.
        auto *tab = findItem(screen, QStringLiteral("seasonTab_0"));
        QVERIFY(tab);
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                          tab->mapToScene(QPointF(tab->width() / 2, tab->height() / 2)).toPoint());
        QTRY_COMPARE(controller->selectedRow(), 0);
        QVERIFY(!findItem(screen, QStringLiteral("episodeRow_2")));
        // The focused row is removed with the others, so there may be no focus item for a moment;
        // focused() would then follow a null pointer.
        QTRY_VERIFY(window.activeFocusItem());
        QCOMPARE(focused(), QStringLiteral("episodeRow_0"));
    }
};

QTEST_MAIN(TestSeriesDetail)
#include "test_series_detail.moc"
