// The search across channels, movies and series: local matching as the user
// types (also as a query narrows and widens), the adult lock, a paged movie
// catalogue asked of the service after typing rests, and what OK opens.

#include "screens/search/search_controller.h"
#include "screens/search/search_index.h"

#include "ui/navigation.h"
#include "ui/player_request.h"
#include "ui/screen_requests.h"

#include "support/empty_backend.h"
#include "support/live_channels.h"
#include "support/manual_clock.h"
#include "support/wait_for.h"
#include "providers/xtream/xtream_profile.h"
#include "state/app_state.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Shared by a test and the backend built for it: the test fills the lists, the backend reads them
// at the moment of a call, and movieSearches flows the other way, from backend to test.
struct SearchScript
{
    QList<Category> liveCategories, vodCategories, seriesCategories;
    QList<LiveChannel> channels;
    QList<Movie> movies;
    QList<Series> series;
    bool paged = false; // the service pages its movies
    // Holds the non-empty search texts in the order they arrived. The plain catalogue listing has
    // an empty search and leaves no entry, so an empty list means no text was sent to the service.
    QList<QString> movieSearches;
    QHash<qint64, QList<EpgEntry>> guide; // what the client holds, by channel
};

class SearchBackend : public EmptyBackend
{
public:
    explicit SearchBackend(std::shared_ptr<SearchScript> s) : m_s(std::move(s)) {}
    QCoro::Task<QList<Category>> liveCategories() override { auto s = m_s; co_return s->liveCategories; }
    QCoro::Task<QList<LiveChannel>> liveChannels(const QString &) override { auto s = m_s; co_return s->channels; }
    QCoro::Task<QList<Category>> vodCategories() override { auto s = m_s; co_return s->vodCategories; }
    QCoro::Task<QList<Category>> seriesCategories() override { auto s = m_s; co_return s->seriesCategories; }
    QCoro::Task<QList<Series>> series(const QString &, const QString &) override { auto s = m_s; co_return s->series; }
    // Filters by the search text without regard to case; an empty text keeps every film. With
    // paged set, the answer is cut to query.limit and the plain listing reports hasMore even if
    // all films fitted, while a search answer reports itself complete.
    QCoro::Task<PagedResult<Movie>> moviesPaged(const MoviesQuery &query) override
    {
        auto s = m_s;
        const QString search = query.search;
        PagedResult<Movie> page;
        if (!search.isEmpty())
            s->movieSearches.append(search);
        for (const Movie &m : s->movies)
            if (search.isEmpty() || m.name.contains(search, Qt::CaseInsensitive))
                page.items.append(m);
        if (s->paged && page.items.size() > query.limit)
            page.items = page.items.mid(0, query.limit);
        page.hasMore = s->paged && search.isEmpty();
        co_return page;
    }
    QList<EpgEntry> heldGuide(const LiveChannel &channel, qint64 from, qint64 to) const override
    {
        return guideWindow(m_s->guide.value(channel.id), from, to);
    }
    QCoro::Task<StreamSource> liveUrl(const LiveChannel &channel) override { co_return StreamSource{urlOf(channel.id), {}}; }
    QCoro::Task<StreamSource> movieUrl(const Movie &movie) override
    {
        co_return StreamSource{QStringLiteral("http://tv.example.com/movie/%1.mp4").arg(movie.id), {}};
    }

private:
    std::shared_ptr<SearchScript> m_s;
};

LiveChannel channel(qint64 id, const QString &name, const QString &category = QStringLiteral("1"), bool censored = false)
{
    LiveChannel c;
    c.id = id;
    c.name = name;
    c.number = id;
    c.categoryId = category;
    c.censored = censored;
    return c;
}

Movie movie(qint64 id, const QString &name, const QString &category = QStringLiteral("5"))
{
    Movie m;
    m.id = id;
    m.name = name;
    m.categoryId = category;
    return m;
}

Series series(qint64 id, const QString &name, const QString &category = QStringLiteral("7"))
{
    Series s;
    s.id = id;
    s.name = name;
    s.categoryId = category;
    return s;
}

// A programme at local hours of 2 January 2027.
EpgEntry programme(const QString &title, int day, double fromHour, double toHour)
{
    // Midnight of the given day in local time, to which the hours are added as seconds: 19.5
    // becomes 70200, which is 19:30.
    const qint64 base = QDateTime(QDate(2027, 1, day), QTime(0, 0)).toSecsSinceEpoch();
    EpgEntry e;
    e.title = title;
    e.setTimes(base + qint64(fromHour * 3600), base + qint64(toHour * 3600));
    return e;
}

// The row is a position among the rows shown now, not a fixed slot for a kind, and it must exist.
// For "lanterns" row 0 is Movies, as no Channels row is there.
QStringList subtitles(SearchController &screen, int row)
{
    QStringList out;
    const QVariantList tiles = screen.results()->rows().at(row).tiles;
    for (const QVariant &t : tiles)
        out << t.toMap().value("subtitle").toString();
    return out;
}

QStringList titles(SearchController &screen, int row)
{
    QStringList out;
    const QVariantList tiles = screen.results()->rows().at(row).tiles;
    for (const QVariant &t : tiles)
        out << t.toMap().value("title").toString();
    return out;
}

QStringList headings(SearchController &screen)
{
    QStringList out;
    for (const auto &r : screen.results()->rows())
        out << r.heading;
    return out;
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ManualClock> clock;
    std::shared_ptr<SearchScript> script;
    std::unique_ptr<AppState> state;

    // Signs in against the scripted backend and returns once the screen has finished loading.
    // Failure gives a null pointer, since the QTest check macros return without a value and cannot
    // be used here; callers test it with QVERIFY. The screen points at state, so it has to be a
    // local of the test, gone before cleanup() resets state.
    std::unique_ptr<SearchController> makeScreen()
    {
        auto made = std::make_unique<AppState>(dir->path(), [this](const ServiceProfile &) {
            return std::unique_ptr<IptvBackend>(new SearchBackend(script));
        });
        auto xtream = std::make_shared<XtreamProfile>();
        xtream->host = QStringLiteral("tv.example.com");
        xtream->username = QStringLiteral("user");
        xtream->password = QStringLiteral("pw");
        if (!waitFor(made->login(xtream), 10'000))
            return nullptr;
        state = std::move(made);
        state->parental().setAdultLock(false);
        auto screen = std::make_unique<SearchController>();
        screen->setAppState(state.get());
        if (!QTest::qWaitFor([&] { return !screen->loading(); }, 5000))
            return nullptr;
        return screen;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        clock = std::make_unique<ManualClock>();
        script = std::make_shared<SearchScript>();
        // The third field marks a category as adult. Categories 2, 6 and 8 carry it, and each has
        // one item with "Lantern" in its name, so one query can show what the lock removes from
        // each kind.
        script->liveCategories = {{"1", "News", false}, {"2", "Night", true}};
        script->vodCategories = {{"5", "Drama", false}, {"6", "After Dark", true}};
        script->seriesCategories = {{"7", "Shows", false}, {"8", "Late Shows", true}};
        // Channel 4 has no category and is not marked censored, so its name is what is left for
        // the adult lock to recognise. Channel 5 is in lower case and exercises case-blind
        // matching.
        script->channels = {channel(1, "Lantern News"), channel(2, "Harbour TV"), channel(3, "Lantern Nights", "2"),
                            channel(4, "XXX Lantern", QString()), channel(5, "lantern kids")};
        script->movies = {movie(10, "The Paper Lantern"), movie(11, "Harbour Lights"), movie(12, "Lantern Heat", "6"),
                          movie(13, "Red Lanterns")};
        script->series = {series(20, "Lantern Street"), series(21, "Harbour Days"), series(22, "Lantern After Hours", "8")};
    }
    void cleanup()
    {
        state.reset();
        clock.reset();
    }

    // The index alone: a query that grows narrows the last matches, one that
    // shrinks or changes starts over; case does not matter.
    void indexNarrowsAndWidens()
    {
        SearchIndex index;
        // match() answers with positions in the list given here, not with ids: "Alps" has id 2 and
        // comes back as 1.
        index.setChannels({channel(1, "Alpha"), channel(2, "Alps"), channel(3, "Beta"), channel(4, "ALPINE")});
        index.setMovies({movie(1, "Palp")});
        auto ids = [&](const QString &q) {
            QList<int> out;
            for (int i : index.match(q).channels)
                out << i;
            return out;
        };
        QCOMPARE(ids("a"), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(ids("al"), (QList<int>{0, 1, 3}));
        QCOMPARE(ids("alp"), (QList<int>{0, 1, 3}));
        QCOMPARE(ids("alps"), (QList<int>{1}));
        // The previous answer held position 1 alone, so narrowing it further could not bring back
        // 0 and 3; a shorter query has to search the full list again.
        QCOMPARE(ids("alp"), (QList<int>{0, 1, 3}));
        QCOMPARE(ids("et"), (QList<int>{2}));
        // Spaces alone count as no query and match nothing, rather than everything.
        QCOMPARE(ids("  "), (QList<int>{}));
        QCOMPARE(ids("PIN"), (QList<int>{3}));
        QCOMPARE(index.match("alp").movies.size(), size_t(1));
    }

    // Rows for each kind, updated on every keystroke without waiting.
    void matchesEveryKindAsTyped()
    {
        auto screen = makeScreen();
        QVERIFY(screen);
        QAbstractItemModelTester tester(screen->results(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!screen->moviesFromService());
        QCOMPARE(screen->results()->rowCount(), 0);
        QCOMPARE(screen->message(), QStringLiteral("Type to search channels, movies and series."));
        // No wait before the comparisons: lists this short are matched inside setQuery(). Titles
        // keep catalogue order, so "XXX Lantern" stays third though the match is not at its start.
        screen->setQuery("lan");
        QCOMPARE(headings(*screen), (QStringList{"Channels", "Movies", "Series"}));
        QCOMPARE(titles(*screen, 0), (QStringList{"Lantern News", "Lantern Nights", "XXX Lantern", "lantern kids"}));
        QCOMPARE(titles(*screen, 1), (QStringList{"The Paper Lantern", "Lantern Heat", "Red Lanterns"}));
        QCOMPARE(titles(*screen, 2), (QStringList{"Lantern Street", "Lantern After Hours"}));
        screen->setQuery("harbour");
        QCOMPARE(titles(*screen, 0), (QStringList{"Harbour TV"}));
        QCOMPARE(titles(*screen, 1), (QStringList{"Harbour Lights"}));
        screen->setQuery("zzz");
        QCOMPARE(screen->results()->rowCount(), 0);
        QCOMPARE(screen->message(), QStringLiteral("Nothing found for “zzz”."));
        // 450 ms is the typing pause before a service is asked for films. Films matched locally
        // must not start that wait.
        QVERIFY(clock->sleeps.isEmpty() || !clock->sleeps.contains(450));
    }

    // The adult lock hides what the catalogues hide, and shows it once opened.
    void adultLock()
    {
        auto screen = makeScreen();
        QVERIFY(screen);
        // Turned on after the lists were loaded, so the lock has to act on lists already held. Of
        // the matching channels 1, 3, 4 and 5 it removes 3 and 4.
        state->parental().setAdultLock(true);
        screen->setQuery("lantern");
        QCOMPARE(titles(*screen, 0), (QStringList{"Lantern News", "lantern kids"}));
        QCOMPARE(titles(*screen, 1), (QStringList{"The Paper Lantern", "Red Lanterns"}));
        QCOMPARE(titles(*screen, 2), (QStringList{"Lantern Street"}));
        QCOMPARE(screen->results()->rows().at(0).count, 2);
        // No new setQuery() follows; opening the lock must by itself rebuild the rows for the
        // current text.
        state->parental().setAdultLock(false);
        QCOMPARE(titles(*screen, 0).size(), 4);
        QCOMPARE(titles(*screen, 1).size(), 3);
    }

    // Large lists are matched on a worker: the rows stay until it answers,
    // and letters typed meanwhile are answered once, for the newest text.
    void workerAnswersTheNewestQueryOnly()
    {
        auto screen = makeScreen();
        QVERIFY(screen);
        // A threshold of 0 sends even these five channels to the worker, so the asynchronous path
        // runs without large test lists.
        screen->setWorkerFrom(0);
        QSignalSpy changed(screen.get(), &SearchController::resultsChanged);
        screen->setQuery("h");
        screen->setQuery("ha");
        screen->setQuery("lantern");
        // Still zero straight after three calls, since the answer arrives through the event loop,
        // which QTRY_COMPARE runs. One signal then covers all three texts.
        QCOMPARE(changed.count(), 0);
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(headings(*screen), (QStringList{"Channels", "Movies", "Series"}));
        QCOMPARE(titles(*screen, 0), (QStringList{"Lantern News", "Lantern Nights", "XXX Lantern", "lantern kids"}));
        // In "Lantern Nights" and "Lantern Street" a space follows "lantern", so "lanterns" is
        // found in "Red Lanterns" alone and Movies moves up to row 0.
        screen->setQuery("lanterns");
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(headings(*screen), (QStringList{"Movies"}));
        QCOMPARE(titles(*screen, 0), (QStringList{"Red Lanterns"}));
        screen->activate(0, 0);
        // Clearing the text takes no trip to the worker: the third signal has been sent and the
        // rows are gone when setQuery() returns.
        screen->setQuery(QString());
        QCOMPARE(changed.count(), 3);
        QCOMPARE(screen->results()->rowCount(), 0);
    }

    // A service that pages its movies is asked with the text once typing
    // has rested 450 ms; its late answer to an older text is dropped.
    void pagedMoviesAskTheService()
    {
        // Has to be set before makeScreen(), because the first listing, fetched while the screen
        // loads, is where the service reports that more films follow.
        script->paged = true;
        auto screen = makeScreen();
        QVERIFY(screen);
        QVERIFY(screen->moviesFromService());
        screen->setQuery("l");
        screen->setQuery("la");
        screen->setQuery("lantern");
        QCOMPARE(headings(*screen), (QStringList{"Channels", "Series"}));
        QVERIFY(script->movieSearches.isEmpty());
        // 449 ms and then 1 more pin the limit from both sides: nothing sent just before 450, one
        // request at it. The single entry "lantern" shows that "l" and "la" were not sent.
        clock->advance(449);
        QVERIFY(script->movieSearches.isEmpty());
        clock->advance(1);
        QTRY_COMPARE(script->movieSearches, QList<QString>{"lantern"});
        QTRY_COMPARE(headings(*screen), (QStringList{"Channels", "Movies", "Series"}));
        QCOMPARE(titles(*screen, 1), (QStringList{"The Paper Lantern", "Lantern Heat", "Red Lanterns"}));
    }

    // From the guide the client holds: a channel is found by what is on now
    // or next, and the programmes starting later today form a row of their
    // own (not those over, on air or tomorrow); the adult lock hides those
    // of hidden channels; OK on one sets and clears its reminder.
    void guideTitlesAndLaterToday()
    {
        // 20:00 splits the guide below: the quiz from 19:30 to 20:30 is on air, the weather at
        // 20:30 is next, the film at 22:00 is later today, and "Morning Lantern" on the 3rd is
        // tomorrow.
        clock->setNow(QDateTime(QDate(2027, 1, 2), QTime(20, 0)));
        script->guide[1] = {programme("Lantern Past", 2, 18, 19)};
        script->guide[2] = {programme("Lantern Quiz", 2, 19.5, 20.5), programme("Evening Weather", 2, 20.5, 21),
                            programme("Late Lantern Film", 2, 22, 23.5), programme("Morning Lantern", 3, 8, 9)};
        script->guide[3] = {programme("Lantern After Dark", 2, 21, 22)};
        auto screen = makeScreen();
        QVERIFY(screen);
        QAbstractItemModelTester tester(screen->results(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // No channel has this in its name; Harbour TV is found through the programme on air, which
        // its subtitle then names. Having begun, the quiz forms no "Later today" row.
        screen->setQuery("quiz");
        QCOMPARE(headings(*screen), (QStringList{"Channels"}));
        QCOMPARE(titles(*screen, 0), (QStringList{"Harbour TV"}));
        QCOMPARE(subtitles(*screen, 0), (QStringList{"Now: Lantern Quiz"}));
        screen->setQuery("weath");
        QCOMPARE(titles(*screen, 0), (QStringList{"Harbour TV"}));
        screen->setQuery("weather");
        QCOMPARE(titles(*screen, 0), (QStringList{"Harbour TV"}));
        // "Late Lantern Film" is neither on air nor next, so it does not bring its channel into
        // Channels and appears just as a programme.
        screen->setQuery("late");
        QCOMPARE(headings(*screen), (QStringList{"Later today"}));
        QCOMPARE(titles(*screen, 0), (QStringList{"Late Lantern Film"}));
        screen->setQuery("lantern");
        QCOMPARE(headings(*screen), (QStringList{"Channels", "Movies", "Series", "Later today"}));
        // Harbour TV joins through "Lantern Quiz" and keeps its place in catalogue order, between
        // channels 1 and 3.
        QCOMPARE(titles(*screen, 0),
                 (QStringList{"Lantern News", "Harbour TV", "Lantern Nights", "XXX Lantern", "lantern kids"}));
        QCOMPARE(titles(*screen, 3), (QStringList{"Lantern After Dark", "Late Lantern Film"}));
        QVERIFY(subtitles(*screen, 3).at(1).endsWith(QStringLiteral(" · Harbour TV")));
        state->parental().setAdultLock(true);
        QCOMPARE(titles(*screen, 0), (QStringList{"Lantern News", "Harbour TV", "lantern kids"}));
        QCOMPARE(titles(*screen, 3), (QStringList{"Late Lantern Film"}));
        // A reminder is looked up by channel id and start time in seconds. With channel 3 hidden,
        // the 22:00 film on channel 2 has moved to tile 0, which activate(3, 0) addresses.
        const qint64 start = QDateTime(QDate(2027, 1, 2), QTime(22, 0)).toSecsSinceEpoch();
        QVERIFY(!state->reminders().has(2, start));
        screen->activate(3, 0);
        QVERIFY(state->reminders().has(2, start));
        QCOMPARE(state->reminders().list().at(0).title, QStringLiteral("Late Lantern Film"));
        screen->activate(3, 0);
        QVERIFY(!state->reminders().has(2, start));
    }

    // OK on a channel plays it, zapping through the channels found; on a film
    // it plays; on a series it opens the series.
    void okOpensWhatWasFound()
    {
        auto screen = makeScreen();
        QVERIFY(screen);
        QSignalSpy player(&Navigation::instance(), &Navigation::playerRequested);
        QSignalSpy seriesOpened(&Navigation::instance(), &Navigation::seriesRequested);
        screen->setQuery("lantern");
        // Tile 1 for "lantern" is channel 3. The zapping list holds the matches 1, 3, 4 and 5 and
        // leaves out Harbour TV, so zapping stays within the search results.
        screen->activate(0, 1);
        QTRY_COMPARE(player.count(), 1);
        auto *live = player.at(0).at(0).value<PlayerRequest *>();
        QCOMPARE(live->url(), urlOf(3));
        QCOMPARE(idsOf(live->channels()), (QList<qint64>{1, 3, 4, 5}));
        live->finish();
        screen->activate(1, 0);
        QTRY_COMPARE(player.count(), 2);
        auto *film = player.at(1).at(0).value<PlayerRequest *>();
        QCOMPARE(film->url(), QStringLiteral("http://tv.example.com/movie/10.mp4"));
        QCOMPARE(film->title(), QStringLiteral("The Paper Lantern"));
        film->finish();
        screen->activate(2, 0);
        // No wait is needed: a series opens without first fetching a link, unlike the channel and
        // the film above.
        QCOMPARE(seriesOpened.count(), 1);
        auto *request = seriesOpened.at(0).at(0).value<SeriesRequest *>();
        QCOMPARE(request->series.name, QStringLiteral("Lantern Street"));
        request->finish();
        // Out of range: nothing.
        screen->activate(5, 0);
        screen->activate(0, 99);
        QCOMPARE(player.count(), 2);
    }
};

QTEST_MAIN(TestSearch)
#include "test_search.moc"
