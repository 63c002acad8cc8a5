/*
 * Drives the Stalker client's listing calls against a scripted portal: categories, channels, short
 * guide, paged movies, series, seasons and episodes. A test registers answers by type and action,
 * gets a client from loggedIn(), and takes a call's value from run() or its exception from
 * failureOf(). It then checks the result and, in many cases, the requests the portal noted, since
 * asking too often or for the wrong page is as much an error as a wrong list. Requests made while
 * logging in do not appear in portal.calls, so index 0 is the first listing request.
 */
#include "providers/stalker/stalker_api.h"
#include "support/fake_clock.h"
#include "support/fake_portal.h"
#include "support/stalker_test_util.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

using namespace stalkertest;

namespace {

// A VOD list of `count` movies with ids 1..count, "added" rising with the id,
// served in pages of 14 oldest-first or newest-first.
struct VodList
{
    int count = 0;
    bool newestFirst = false;
    // When false the answer leaves out total_items, and the client cannot tell how many pages
    // there are.
    bool withTotal = true;
    // Pages in the order the requests arrived, repeats included. The tests sort a copy before
    // comparing, so the order of arrival is not pinned.
    QList<int> pagesAsked;

    // The id is padded to four digits in name and date so that comparing them as text gives the
    // same order as comparing ids: "Movie 0009" comes before "Movie 0010".
    QJsonObject row(int id) const
    {
        return QJsonObject{{"id", QString::number(id)},
                           {"name", QStringLiteral("Movie %1").arg(id, 4, 10, QLatin1Char('0'))},
                           {"added", QStringLiteral("2024-01-01 00:%1").arg(id, 4, 10, QLatin1Char('0'))}};
    }
    FakeResponse page(int p)
    {
        pagesAsked.append(p);
        QJsonArray data;
        // Pages count from 1, and k is the position in the whole list. Of 30 rows, page 3 covers
        // positions 28 and 29, which are ids 29 and 30, or 2 and 1 when newest first. Pages past
        // the end come back empty.
        for (int k = (p - 1) * 14; k < p * 14 && k < count; ++k)
            data.append(row(newestFirst ? count - k : k + 1));
        QJsonObject js{{"max_page_items", 14}, {"data", data}};
        if (withTotal)
            js.insert("total_items", QString::number(count));
        return FakePortal::js(js);
    }
};

QList<qint64> idsOf(const QList<Movie> &movies)
{
    QList<qint64> out;
    for (const Movie &m : movies)
        out.append(m.id);
    return out;
}

// Equal bounds give one element, so this cannot express an empty list; the tables write
// QList<qint64>{} for that.
QList<qint64> range(qint64 from, qint64 to) // inclusive, either direction
{
    QList<qint64> out;
    for (qint64 i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1)
        out.append(i);
    return out;
}

QJsonArray rowsArray(const QList<QJsonObject> &rows)
{
    QJsonArray a;
    for (const QJsonObject &r : rows)
        a.append(r);
    return a;
}

} // namespace

// Holds no fields: each test function builds its own portal and client, so cached lists and pages
// do not carry over from one test to the next.
class TestStalkerCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void categories_data();
    void categories();
    void liveChannelsCachedAndFiltered();
    void hugeChannelListRefused();
    void disposeFreesListsOnAWorker();
    void shortEpg_data();
    void shortEpg();
    void pager_data();
    void pager();
    void pagerAsksEachPageOnce();
    void searchFilterRunsLocally();
    void rowSortText_data();
    void rowSortText();
    void seriesListWalksDescendingPortalBackwards();
    void overstatedTotals_data();
    void overstatedTotals();
    void seriesSearchDropsWords();
    void seriesEpisodesFromSeasons();
    void seriesEpisodesFromFileRows();
    void primedFavoritesNeedNoRequest();
    void movieRowsRetryAfterEmptyRuns();
    void movieHasSeasons();
    void endlessPortalsAreBounded();
    void pageCacheBound();
    void movieRowsCacheBound();

private:
    // Answers vod get_ordered_list with movie_id by the rows registered for
    // "movie|season|episode"; everything else is an empty list.
    void serveMovieRows(FakePortal &portal, QHash<QString, QList<QJsonObject>> rows)
    {
        // The rows are captured by value because the handler is called long after this function
        // and its parameter are gone.
        portal.on("vod", "get_ordered_list", [rows](const PortalCall &c) {
            // Parameters that were not sent read as empty, so "9||" is the request for title 9
            // itself and "9|s2|" the one for its season s2.
            const QString key = c.param("movie_id") + "|" + c.param("season_id") + "|" + c.param("episode_id");
            // Only page 1 has rows. The total matches their number, so a client that trusts it has
            // no reason to ask for page 2.
            const QList<QJsonObject> list = c.param("p") == QLatin1String("1") ? rows.value(key) : QList<QJsonObject>();
            return FakePortal::js(QJsonObject{{"total_items", list.size()}, {"data", rowsArray(list)}});
        });
    }
};

// Ids may come as text or number and under id or category_id, names under title or name. An entry
// with an id but no name is kept as "Unnamed", while one without an id, or with the id "*", is
// dropped.
void TestStalkerCatalogue::categories_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("list, all and id-less dropped")
        << QByteArray(R"({"js":[{"id":"*","title":"All"},{"id":"1","title":"News"},{"title":"No id"},{"category_id":5,"name":"Kids","censored":1}]})")
        << QStringList{"1", "5"} << QStringList{"News", "Kids"};
    QTest::newRow("data wrapper") << QByteArray(R"({"js":{"data":[{"id":"2"}]}})") << QStringList{"2"} << QStringList{"Unnamed"};
    QTest::newRow("object values") << QByteArray(R"({"js":{"a":{"id":"3","title":"X"},"b":{"id":"4","title":"Y"}}})")
                                   << QStringList{"3", "4"} << QStringList{"X", "Y"};
    QTest::newRow("false") << QByteArray(R"({"js":false})") << QStringList{} << QStringList{};
    QTest::newRow("non-object elements") << QByteArray(R"({"js":[1,"x",{"id":"7","title":"Z"}]})") << QStringList{"7"}
                                         << QStringList{"Z"};
}

void TestStalkerCatalogue::categories()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, names);
    FakePortal portal;
    portal.on("vod", "get_categories", FakeResponse::json(body));
    portal.on("series", "get_categories", FakeResponse::json(body));
    auto api = loggedIn(portal);
    // Both kinds get the same body and must give the same list, so any difference in how movie and
    // series categories are read shows up here.
    for (int kind = 0; kind < 2; ++kind) {
        const QList<Category> list = run(kind == 0 ? api->vodCategories() : api->seriesCategories());
        QStringList gotIds, gotNames;
        for (const Category &c : list) {
            gotIds.append(c.id);
            gotNames.append(c.name);
        }
        QCOMPARE(gotIds, ids);
        QCOMPARE(gotNames, names);
    }
    // Every call asks again.
    run(api->vodCategories());
    // One request from the loop and one from the call above: movie categories are not cached,
    // unlike the live lists tested next.
    QCOMPARE(portal.count("vod", "get_categories"), 2);
}

void TestStalkerCatalogue::liveChannelsCachedAndFiltered()
{
    FakePortal portal;
    portal.on("itv", "get_all_channels",
              FakePortal::js(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "1"}, {"name", "A"}, {"tv_genre_id", "10"}},
                                                             QJsonObject{{"id", "2"}, {"name", "B"}, {"tv_genre_id", "11"}},
                                                             QJsonObject{{"id", "3"}, {"name", "C"}, {"tv_genre_id", "10"}}}}}));
    auto api = loggedIn(portal);
    const QList<LiveChannel> all = run(api->liveChannels(QString()));
    QCOMPARE(all.size(), 3);
    QCOMPARE(all.at(0).categoryId, QStringLiteral("10"));
    // The category is applied to the cached channel list and not sent to the portal, which is why
    // the request count further down stays at 1 after three differently filtered calls.
    const QList<LiveChannel> news = run(api->liveChannels(QStringLiteral("10")));
    QCOMPARE(news.size(), 2);
    QCOMPARE(news.at(1).name, QStringLiteral("C"));
    QVERIFY(run(api->liveChannels(QStringLiteral("1"))).isEmpty()); // exact match only
    QCOMPARE(portal.count("itv", "get_all_channels"), 1);
    // Genres were filled by login and are not asked again.
    QCOMPARE(run(api->liveCategories()).size(), 1);
    QCOMPARE(run(api->liveCategories()).size(), 1); // the cache survives handing out copies
    QCOMPARE(run(api->liveChannels(QString())).size(), 3);
    QCOMPARE(portal.count("itv", "get_genres"), 0);
}

// Closing the client hands its cached lists to a worker: while the pool is
// busy the list is still referenced (not freed on this thread), and once the
// pool runs the caller's copy is the last one.
void TestStalkerCatalogue::disposeFreesListsOnAWorker()
{
    FakePortal portal;
    portal.on("itv", "get_all_channels",
              FakePortal::js(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "1"}, {"name", "A"}, {"tv_genre_id", "10"}},
                                                             QJsonObject{{"id", "2"}, {"name", "B"}, {"tv_genre_id", "11"}}}}}));
    auto api = loggedIn(portal);
    // These copies share their data with the cache. Only isDetached() and size() may be called on
    // them before the last check, because a non-const access such as begin() would make a private
    // copy and the sharing could no longer be observed.
    QList<LiveChannel> channels = run(api->liveChannels(QString()));
    QList<Category> genres = run(api->liveCategories());
    QVERIFY(!channels.isDetached()); // shared with the client's cache
    QVERIFY(!genres.isDetached());

    QThreadPool *pool = QThreadPool::globalInstance();
    // One blocking task per worker is needed; a single idle worker could run the clean-up at once
    // and the checks after dispose() would fail.
    const int threads = pool->maxThreadCount();
    QSemaphore holdPool;
    QSemaphore poolHeld;
    for (int i = 0; i < threads; ++i) {
        // Each task reports that it has started through poolHeld and then waits on holdPool,
        // keeping its worker occupied.
        pool->start([&] {
            poolHeld.release();
            holdPool.acquire();
        });
    }
    // Waits until every task is actually running and not merely queued. With 8 workers it takes 8
    // releases to get past this line.
    poolHeld.acquire(threads);
    api->dispose();
    QVERIFY(!channels.isDetached()); // waiting in the pool, not freed here
    QVERIFY(!genres.isDetached());
    holdPool.release(threads);
    // The cached list is released on another thread at an unknown moment, so the check is repeated
    // until it holds or times out.
    QTRY_VERIFY(channels.isDetached());
    QTRY_VERIFY(genres.isDetached());
    // Releasing the cache drops only its reference; the caller's copy still has both channels.
    QCOMPARE(channels.size(), 2);
    api.reset();
    // The tasks refer to the two semaphores in this stack frame, so the pool has to be idle before
    // the function returns.
    pool->waitForDone();
}

void TestStalkerCatalogue::hugeChannelListRefused()
{
    FakePortal portal;
    FakeResponse huge = FakeResponse::json(QByteArray(4096, ' '));
    // The header announces 300 MiB while only 4096 bytes are sent before the answer stalls. The
    // client therefore has to refuse on the announced size, since the body it receives never
    // becomes large.
    huge.headers.append({"Content-Length", QByteArray::number(300LL * 1024 * 1024)});
    huge.stall = true;
    huge.stallAfterBytes = 4096;
    portal.on("itv", "get_all_channels", huge);
    auto api = loggedIn(portal);
    const std::optional<StalkerException> failure = failureOf(api->liveChannels(QString()));
    QVERIFY(failure);
    QCOMPARE(failure->message(), QStringLiteral("The portal's answer is too large to load."));
}

// The rows separate "no guide" from "no answer". An empty list or false is a valid answer with 0
// entries, while a server error or a body that is not JSON has to fail.
void TestStalkerCatalogue::shortEpg_data()
{
    QTest::addColumn<FakeResponse>("response");
    QTest::addColumn<int>("entries"); // -1: the call fails (the guide pane says so)
    QTest::newRow("list") << FakePortal::js(QJsonArray{QJsonObject{{"name", "A"}}, QJsonObject{{"name", "B"}}}) << 2;
    QTest::newRow("data") << FakePortal::js(QJsonObject{{"data", QJsonArray{QJsonObject{{"name", "A"}}}}}) << 1;
    QTest::newRow("epg") << FakePortal::js(QJsonObject{{"epg", QJsonArray{QJsonObject{{"name", "A"}}}}}) << 1;
    QTest::newRow("no guide") << FakePortal::js(QJsonArray()) << 0;
    QTest::newRow("no guide, false") << FakePortal::js(false) << 0;
    QTest::newRow("failure") << FakeResponse::text("down", 500) << -1;
    QTest::newRow("garbage") << FakeResponse::text("<html>", 200) << -1;
}

void TestStalkerCatalogue::shortEpg()
{
    QFETCH(FakeResponse, response);
    QFETCH(int, entries);
    FakePortal portal;
    portal.on("itv", "get_short_epg", response);
    auto api = loggedIn(portal);
    if (entries < 0)
        QVERIFY(failureOf(api->shortEpg(101, 3)).has_value());
    else
        QCOMPARE(run(api->shortEpg(101, 3)).size(), entries);
    // Checked for failing rows too, as the request is sent in either case. The two arguments 101
    // and 3 end up as ch_id and size.
    const PortalCall call = portal.callsTo("itv", "get_short_epg").value(0);
    QCOMPARE(call.paramNames(), QStringList({"type", "action", "ch_id", "size", "JsHttpRequest"}));
    QCOMPARE(call.param("ch_id"), QStringLiteral("101"));
    QCOMPARE(call.param("size"), QStringLiteral("3"));
}

// Pages hold 14 rows, and page 1 is in every expected set that follows, even when the window lies
// elsewhere: its rows and total are what the client has before it can place the window.
void TestStalkerCatalogue::pager_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("newestFirst");
    QTest::addColumn<bool>("withTotal");
    QTest::addColumn<SortMode>("sort");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<bool>("hasMore");
    QTest::addColumn<int>("total"); // -1: unknown

    // Offset 28 falls on page 28 / 14 + 1 = 3, which holds the last two rows, so a limit of 10
    // yields only ids 29 and 30.
    QTest::newRow("30, tail window") << 30 << false << true << SortMode::oldest << 28 << 10 << range(29, 30)
                                     << QList<int>{1, 3} << false << 30;
    // The window starts exactly at the total, so page 1 is enough to know that nothing follows.
    QTest::newRow("30, offset at end") << 30 << false << true << SortMode::oldest << 30 << 10 << QList<qint64>{}
                                       << QList<int>{1} << false << 30;
    // Read backwards, ids 30 to 21 sit at positions 29 to 20, which means pages 3 and 2.
    QTest::newRow("30, opposite direction") << 30 << false << true << SortMode::newest << 0 << 10 << range(30, 21)
                                            << QList<int>{1, 2, 3} << true << 30;
    // Offset 14 from the end covers positions 15 down to 2, which is pages 2 and 1. Ids 2 and 1
    // remain, so hasMore is true.
    QTest::newRow("30, opposite direction, second window") << 30 << false << true << SortMode::newest << 14 << 14
                                                           << range(16, 3) << QList<int>{1, 2} << true << 30;
    // The oldest 30 of 100 are at positions 99 down to 70: two rows on page 8, all of page 7 and
    // all of page 6. Their order is reversed again for the caller.
    QTest::newRow("100 newest-first portal, oldest wanted") << 100 << true << true << SortMode::oldest << 0 << 30
                                                            << range(1, 30) << QList<int>{1, 6, 7, 8} << true << 100;
    // Positions 42 to 83 fill pages 4, 5 and 6 exactly; with ids counting down from 100 these are
    // 58 to 17.
    QTest::newRow("100, same direction") << 100 << true << true << SortMode::newest << 42 << 42 << range(58, 17)
                                         << QList<int>{1, 4, 5, 6} << true << 100;
    // Page 2 has only 6 of its 14 rows and page 3 is empty. All three lie within the window of 42,
    // and running out of rows is what makes hasMore false here.
    QTest::newRow("no total, short page ends") << 20 << false << false << SortMode::oldest << 0 << 42 << range(1, 20)
                                               << QList<int>{1, 2, 3} << false << -1;
    // With no total and a full last page the client cannot know that the list has ended, so
    // hasMore is true although no row is left. The next window would come back empty.
    QTest::newRow("no total, window ends on a full page") << 28 << false << false << SortMode::oldest << 0 << 28
                                                          << range(1, 28) << QList<int>{1, 2} << true << -1;
    // Walking backwards needs the number of the last page. Without a total the portal's own order
    // is kept, even though newest first was requested.
    QTest::newRow("no total never reverses") << 28 << false << false << SortMode::newest << 0 << 5 << range(1, 5)
                                             << QList<int>{1} << true << -1;
    // A stated total of 0 is a known count and differs from -1, which stands for no total at all.
    QTest::newRow("empty list") << 0 << false << true << SortMode::oldest << 0 << 42 << QList<qint64>{}
                                << QList<int>{1} << false << 0;
}

void TestStalkerCatalogue::pager()
{
    QFETCH(int, count);
    QFETCH(bool, newestFirst);
    QFETCH(bool, withTotal);
    QFETCH(SortMode, sort);
    QFETCH(int, offset);
    QFETCH(int, limit);
    QFETCH(QList<qint64>, ids);
    QFETCH(QList<int>, pages);
    QFETCH(bool, hasMore);
    QFETCH(int, total);
    FakePortal portal;
    VodList list{count, newestFirst, withTotal, {}};
    portal.on("vod", "get_ordered_list", [&list](const PortalCall &c) { return list.page(c.param("p").toInt()); });
    auto api = loggedIn(portal);
    MoviesQuery q;
    q.sort = sort;
    q.offset = offset;
    q.limit = limit;
    const PagedResult<Movie> result = run(api->moviesPaged(q));
    QCOMPARE(idsOf(result.items), ids);
    // Sorted because the test fixes which pages are asked for and not the sequence of the
    // requests.
    QList<int> asked = list.pagesAsked;
    std::sort(asked.begin(), asked.end());
    QCOMPARE(asked, pages);
    QCOMPARE(result.hasMore, hasMore);
    QCOMPARE(result.total.value_or(-1), qint64(total));
    const PortalCall call = portal.calls.value(0);
    // No parameter carries the direction: sortby is "added" for oldest and newest alike, and the
    // client turns the order round itself. A query without a category sends "*", and search is
    // left out when empty.
    QCOMPARE(call.paramNames(), QStringList({"type", "action", "category", "sortby", "p", "JsHttpRequest"}));
    QCOMPARE(call.param("category"), QStringLiteral("*"));
    QCOMPARE(call.param("sortby"), QStringLiteral("added"));
}

void TestStalkerCatalogue::pagerAsksEachPageOnce()
{
    FakePortal portal;
    VodList list{200, false, true, {}};
    portal.on("vod", "get_ordered_list", [&list](const PortalCall &c) { return list.page(c.param("p").toInt()); });
    auto api = loggedIn(portal);
    MoviesQuery q;
    q.sort = SortMode::oldest;
    q.categoryId = QStringLiteral("12");
    QList<qint64> seen;
    // No limit is set, so the default of 42 applies, which is three whole pages. Four windows
    // cover ids 1 to 168 and pages 1 to 12, with page 1 fetched just once although every window
    // depends on it.
    for (int window = 0; window < 4; ++window) {
        q.offset = window * 42;
        const PagedResult<Movie> r = run(api->moviesPaged(q));
        QCOMPARE(r.items.size(), 42);
        seen += idsOf(r.items);
    }
    // An unbroken run of ids shows that neighbouring windows neither overlap nor leave a gap.
    QCOMPARE(seen, range(1, 168));
    QList<int> asked = list.pagesAsked;
    std::sort(asked.begin(), asked.end());
    QCOMPARE(asked, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    QCOMPARE(portal.calls.value(0).param("category"), QStringLiteral("12"));
    // The same window again comes from the page cache.
    q.offset = 0;
    run(api->moviesPaged(q));
    QCOMPARE(list.pagesAsked.size(), 12);
}

void TestStalkerCatalogue::searchFilterRunsLocally()
{
    FakePortal portal;
    // A portal that ignores the search parameter.
    portal.on("vod", "get_ordered_list", FakePortal::js(QJsonObject{
        {"total_items", 4},
        {"data", QJsonArray{QJsonObject{{"id", 1}, {"name", "Star Wars"}}, QJsonObject{{"id", 2}, {"name", "Star Trek"}},
                            QJsonObject{{"id", 3}, {"name", "The Wars"}}, QJsonObject{{"id", 4}, {"name", "WARS of the STARS"}}}}}));
    auto api = loggedIn(portal);
    MoviesQuery q;
    // Outer spaces are trimmed before sending. The filter then wants each word somewhere in the
    // name, in any order and any case, so "WARS of the STARS" passes while "Star Trek" and "The
    // Wars" do not.
    q.search = QStringLiteral("  star wars ");
    const PagedResult<Movie> r = run(api->moviesPaged(q));
    QCOMPARE(idsOf(r.items), (QList<qint64>{1, 4}));
    // The whole list was in the window: the count is what survived the filter,
    // not the portal's 4, which would promise two titles that never come.
    QCOMPARE(r.total.value_or(-1), 2);
    QVERIFY(!r.hasMore);
    const PortalCall call = portal.calls.value(0);
    QCOMPARE(call.paramNames(), QStringList({"type", "action", "category", "sortby", "search", "p", "JsHttpRequest"}));
    QCOMPARE(call.param("search"), QStringLiteral("star wars"));
}

// Numbers become text of fixed width so that comparing strings orders them as numbers. Ratings are
// raised by 1000, so 7.5 gives 01007.500, and a missing rating gives 00999.000, which sorts below
// the rated ones.
void TestStalkerCatalogue::rowSortText_data()
{
    QTest::addColumn<QJsonObject>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("rating imdb") << QJsonObject{{"rating_imdb", "7.5"}} << "rating" << "01007.500";
    // An empty first rating does not count as a rating of zero; the second source is used instead.
    QTest::newRow("rating kinopoisk") << QJsonObject{{"rating_imdb", ""}, {"rating_kinopoisk", 6}} << "rating" << "01006.000";
    QTest::newRow("no rating") << QJsonObject{} << "rating" << "00999.000";
    QTest::newRow("number") << QJsonObject{{"number", "42"}} << "number" << "00000042";
    // Text that is not a number sorts as 0 and does not cause a failure.
    QTest::newRow("bad number") << QJsonObject{{"number", "x"}} << "number" << "00000000";
    QTest::newRow("added") << QJsonObject{{"added", "2024-05-01"}} << "added" << "2024-05-01";
    QTest::newRow("name") << QJsonObject{{"name", "ABC"}} << "name" << "abc";
    QTest::newRow("title") << QJsonObject{{"title", "Xy"}} << "name" << "xy";
}

void TestStalkerCatalogue::rowSortText()
{
    QFETCH(QJsonObject, row);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QCOMPARE(stalker::rowSortText(row, key), text);
}

void TestStalkerCatalogue::seriesListWalksDescendingPortalBackwards()
{
    FakePortal portal;
    // 30 series, names descending, 14 a page.
    portal.on("series", "get_ordered_list", [](const PortalCall &c) {
        const int p = c.param("p").toInt();
        QJsonArray data;
        // Page 3 holds only positions 28 and 29, which are S02 and S01, so the names that must
        // come first in the result are on the portal's last page.
        for (int k = (p - 1) * 14; k < p * 14 && k < 30; ++k)
            data.append(QJsonObject{{"id", QString::number(30 - k)}, {"name", QStringLiteral("S%1").arg(30 - k, 2, 10, QLatin1Char('0'))}});
        return FakePortal::js(QJsonObject{{"total_items", 30}, {"data", data}});
    });
    auto api = loggedIn(portal);
    const QList<Series> list = run(api->series());
    QCOMPARE(list.size(), 30);
    QCOMPARE(list.first().name, QStringLiteral("S01"));
    QCOMPARE(list.last().name, QStringLiteral("S30"));
    QStringList pages;
    for (const PortalCall &c : portal.calls)
        pages.append(c.param("p"));
    // Compared unsorted, because the sequence matters here: page 1 reveals the descending order
    // and the total, then the client goes from the last page back to page 2. Page 1 is not fetched
    // a second time.
    QCOMPARE(pages, QStringList({"1", "3", "2"}));
    QCOMPARE(portal.calls.value(0).param("sortby"), QStringLiteral("name"));
}

// A portal's stated list size is no more than a claim: one near the 64-bit
// limit must not overflow the page arithmetic, and one far beyond the rows
// it serves must not hide the rows it does serve.
void TestStalkerCatalogue::overstatedTotals_data()
{
    QTest::addColumn<QJsonValue>("total");
    QTest::newRow("64-bit maximum") << QJsonValue(QStringLiteral("9223372036854775807"));
    QTest::newRow("64-bit maximum less one row") << QJsonValue(QStringLiteral("9223372036854775806"));
    QTest::newRow("a hundred billion") << QJsonValue(QStringLiteral("100000000000"));
    // With three rows on the first page, a total of 6 points to a second page, and that page is
    // empty. The three rows already received must still be returned.
    QTest::newRow("twice the rows") << QJsonValue(6);
}

void TestStalkerCatalogue::overstatedTotals()
{
    QFETCH(QJsonValue, total);
    FakePortal portal;
    // Three series, names descending, all on the first page; later pages empty.
    portal.on("series", "get_ordered_list", [total](const PortalCall &c) {
        QJsonArray data;
        if (c.param("p") == QLatin1String("1")) {
            // Descending names lead the client to walk backwards, so it would start at the claimed
            // last page, where there is nothing.
            for (int k = 3; k >= 1; --k)
                data.append(QJsonObject{{"id", QString::number(k)}, {"name", QStringLiteral("S%1").arg(k)}});
        }
        return FakePortal::js(QJsonObject{{"total_items", total}, {"data", data}});
    });
    portal.on("vod", "get_ordered_list", [total](const PortalCall &c) {
        QJsonArray data;
        // Two seasons of title 1 on the first page.
        if (c.param("p") == QLatin1String("1")) {
            for (int k = 1; k <= 2; ++k)
                data.append(QJsonObject{{"id", QStringLiteral("1:%1").arg(k)}, {"name", QStringLiteral("Season %1").arg(k)},
                                        {"is_season", true}});
        }
        return FakePortal::js(QJsonObject{{"total_items", total}, {"data", data}});
    });
    auto api = loggedIn(portal);
    const QList<Series> list = run(api->series());
    QStringList names;
    for (const Series &s : list)
        names.append(s.name);
    QCOMPARE(names, QStringList({"S1", "S2", "S3"}));
    // A few requests, not one per claimed page.
    QVERIFY2(portal.calls.size() <= 4, qPrintable(QString::number(portal.calls.size())));

    // Cleared so that the second limit counts only the requests for the title's rows.
    portal.calls.clear();
    // The rows behind a title are paged on the same claim.
    Movie film;
    film.id = 1;
    // The answer is already on page 1, where both rows are marked as seasons; the empty pages
    // behind it must not turn it into false.
    QVERIFY(run(api->movieHasSeasons(film)));
    QVERIFY2(portal.calls.size() <= 8, qPrintable(QString::number(portal.calls.size())));
}

void TestStalkerCatalogue::seriesSearchDropsWords()
{
    FakePortal portal;
    portal.on("series", "get_ordered_list", [](const PortalCall &c) {
        QJsonArray data;
        // Matches only the shortened phrase, so the full "Dark Matter 2" finds nothing and the
        // client has to try again with fewer words.
        if (c.param("search").toLower() == QLatin1String("dark matter") && c.param("p") == QLatin1String("1")) {
            data = QJsonArray{QJsonObject{{"id", "1"}, {"name", "Dark Matter"}},
                              QJsonObject{{"id", "2"}, {"name", "The Dark Matter Season 2"}},
                              QJsonObject{{"id", "3"}, {"name", "Dark Matter 2"}},
                              QJsonObject{{"id", "3"}, {"name", "Dark Matter 2"}}};
        }
        return FakePortal::js(QJsonObject{{"total_items", data.size()}, {"data", data}});
    });
    auto api = loggedIn(portal);
    const QList<Series> found = run(api->series(QString(), QStringLiteral(" Dark  Matter 2 ")));
    QStringList names;
    for (const Series &s : found)
        names.append(s.name);
    // Results of the shorter search are still checked against all the words typed, which drops
    // plain "Dark Matter" for lacking the 2. The repeated row with id 3 appears once, and the
    // order is not the portal's.
    QCOMPARE(names, QStringList({"Dark Matter 2", "The Dark Matter Season 2"}));
    QStringList searches;
    for (const PortalCall &c : portal.calls)
        searches.append(c.param("search"));
    // Runs of spaces are collapsed before sending. Two requests are enough, because the search
    // stops at the first phrase that finds something.
    QCOMPARE(searches, QStringList({"Dark Matter 2", "Dark Matter"}));
}

void TestStalkerCatalogue::seriesEpisodesFromSeasons()
{
    FakePortal portal;
    // The season flag comes as true, "1" and 1, and all three count. The season with an empty id
    // cannot be asked for, so it is left out. Season s2 has an episode with an empty id in the
    // middle, to show how the numbering deals with the gap.
    serveMovieRows(portal, {
        {"9||", {QJsonObject{{"id", "s2"}, {"name", "Season 2"}, {"is_season", true}},
                 QJsonObject{{"id", "s10"}, {"name", "SEASON10"}, {"is_season", "1"}},
                 QJsonObject{{"id", "sx"}, {"name", "Extras"}, {"is_season", 1}},
                 QJsonObject{{"id", ""}, {"name", "Season 4"}, {"is_season", 1}}}},
        {"9|s2|", {QJsonObject{{"id", "e1"}, {"name", ""}}, QJsonObject{{"id", ""}, {"name", "skipped"}},
                   QJsonObject{{"id", "e3"}, {"name", "Third"}}}},
        {"9|s10|", {QJsonObject{{"id", "a"}, {"series_number", "5"}, {"name", "Five"}},
                    QJsonObject{{"id", "b"}, {"series_number", 2}}}},
        {"9|sx|", {QJsonObject{{"id", "x1"}, {"name", "Making of"}}}},
    });
    auto api = loggedIn(portal);
    const SeasonList seasons = run(api->seriesEpisodes(9));
    QList<qint64> numbers;
    for (const auto &s : seasons)
        numbers.append(s.first);
    // The number is read from the name, with or without a space and in any case. "Extras" has none
    // and takes its place in the list, 3. Seasons keep the portal's order, so 10 stays before 3.
    QCOMPARE(numbers, (QList<qint64>{2, 10, 3}));
    const QList<Episode> s2 = seasons.at(0).second;
    QCOMPARE(s2.size(), 2);
    // An empty name is replaced by the episode number.
    QCOMPARE(s2.at(0).title, QStringLiteral("Episode 1"));
    // The row without an id is skipped but still uses up number 2, so the next episode is 3 and
    // not 2.
    QCOMPARE(s2.at(1).episodeNumber, 3);
    QCOMPARE(s2.at(1).title, QStringLiteral("Third"));
    QCOMPARE(s2.at(1).seriesId, QStringLiteral("9"));
    QCOMPARE(s2.at(1).seasonId, QStringLiteral("s2"));
    QCOMPARE(s2.at(1).episodeId, QStringLiteral("e3"));
    QCOMPARE(s2.at(1).season, 2);
    QCOMPARE(s2.at(1).locator, QString());
    const QList<Episode> s10 = seasons.at(1).second;
    // Within a season the stated series_number decides: the portal sent 5 before 2, and the result
    // has 2 first.
    QCOMPARE(s10.at(0).episodeNumber, 2);
    QCOMPARE(s10.at(0).title, QStringLiteral("Episode 2"));
    QCOMPARE(s10.at(1).title, QStringLiteral("Five"));
    // Index 0 is the request for the title; index 1 is the first season, which adds season_id and
    // leaves episode_id out altogether.
    const PortalCall seasonCall = portal.callsTo("vod", "get_ordered_list").value(1);
    QCOMPARE(seasonCall.paramNames(), QStringList({"type", "action", "movie_id", "season_id", "p", "JsHttpRequest"}));
}

void TestStalkerCatalogue::seriesEpisodesFromFileRows()
{
    FakePortal portal;
    // A row counts as a playable file when is_file is set, as number or text, or when its cmd is a
    // /media/ path as in f1. The last row has neither and must disappear.
    serveMovieRows(portal, {{"5||", {QJsonObject{{"id", "f1"}, {"cmd", "/media/f1.mpg"}},
                                     QJsonObject{{"cmd", "ffmpeg http://x/2.mp4"}, {"is_file", 1}, {"name", " "}},
                                     QJsonObject{{"id", "f3"}, {"cmd", "/x/3"}, {"is_file", "1"}},
                                     QJsonObject{{"id", "n"}, {"cmd", "/x/not-a-file"}}}}});
    auto api = loggedIn(portal);
    const SeasonList seasons = run(api->seriesEpisodes(5));
    // Files without seasons are gathered into a single season with the number 1.
    QCOMPARE(seasons.size(), 1);
    QCOMPARE(seasons.at(0).first, 1);
    const QList<Episode> parts = seasons.at(0).second;
    QCOMPARE(parts.size(), 3);
    QStringList titles, ids;
    for (const Episode &e : parts) {
        titles.append(e.title);
        ids.append(e.id);
    }
    // Rows without a name, or with only a space for one, are titled by position.
    QCOMPARE(titles, QStringList({"Part 1", "Part 2", "Part 3"}));
    // The second row has no id, so its position becomes the id. The check that follows makes sure
    // this made-up value does not reach episodeId.
    QCOMPARE(ids, QStringList({"f1", "2", "f3"}));
    QCOMPARE(parts.at(1).episodeId, QString());
    // The cmd is kept whole, including the "ffmpeg " in front of the address.
    QCOMPARE(parts.at(1).locator, QStringLiteral("ffmpeg http://x/2.mp4"));
    QCOMPARE(parts.at(2).seasonId, QString());
}

void TestStalkerCatalogue::primedFavoritesNeedNoRequest()
{
    FakePortal portal;
    auto api = loggedIn(portal);
    Series fav;
    fav.id = 77;
    fav.locator = QStringLiteral("/media/77.mpg");
    fav.seasons = {1, 2, 3};
    // Has to come before seriesEpisodes(), which then answers from the favourite itself.
    api->primeSeriesFavorites({fav});
    const SeasonList seasons = run(api->seriesEpisodes(77));
    QVERIFY(portal.calls.isEmpty());
    QCOMPARE(seasons.size(), 1);
    const QList<Episode> eps = seasons.at(0).second;
    // The numbers in fav.seasons become three episodes of one season. They all share the
    // favourite's locator and differ only by episodeNumber and title.
    QCOMPARE(eps.size(), 3);
    QCOMPARE(eps.at(2).title, QStringLiteral("Episode 3"));
    QCOMPARE(eps.at(2).episodeNumber, 3);
    QCOMPARE(eps.at(2).locator, fav.locator);
    QCOMPARE(eps.at(2).seriesId, QString());
}

void TestStalkerCatalogue::movieRowsRetryAfterEmptyRuns()
{
    // Takes the place of the real clock and notes each pause, so the waits can be checked by
    // value.
    FakeClock clock;
    FakePortal portal;
    serveMovieRows(portal, {});
    auto api = loggedIn(portal);
    QVERIFY(run(api->seriesEpisodes(123)).isEmpty());
    QCOMPARE(clock.sleeps, (QList<qint64>{800, 800}));
    // An empty answer is asked for again twice, with a pause of 800 before each repeat: three
    // requests and two sleeps, after which empty is accepted as the result.
    QCOMPARE(portal.count("vod", "get_ordered_list"), 3);
}

void TestStalkerCatalogue::movieHasSeasons()
{
    FakePortal portal;
    serveMovieRows(portal, {{"4||", {QJsonObject{{"id", "s1"}, {"is_season", "1"}}}},
                            {"6||", {QJsonObject{{"id", "f"}, {"cmd", "/media/f.mpg"}}}}});
    auto api = loggedIn(portal);
    Movie m;
    // A movie already marked as a series is answered from the flag alone, and an id of 0 gives
    // false; neither may reach the portal.
    m.isSeries = true;
    QVERIFY(run(api->movieHasSeasons(m)));
    m.isSeries = false;
    m.id = 0;
    QVERIFY(!run(api->movieHasSeasons(m)));
    QVERIFY(portal.calls.isEmpty());
    m.id = 4;
    QVERIFY(run(api->movieHasSeasons(m)));
    m.id = 6;
    QVERIFY(!run(api->movieHasSeasons(m)));
    m.id = 4;
    QVERIFY(run(api->movieHasSeasons(m))); // from the cache
    // One request each for titles 4 and 6. The second question about 4 adds none.
    QCOMPARE(portal.calls.size(), 2);
    portal.on("vod", "get_ordered_list", FakeResponse::text("down", 500));
    // A title not asked for before is needed here, as 4 and 6 would be answered from the cache. A
    // failing portal means "no seasons" and does not throw.
    m.id = 8;
    QVERIFY(!run(api->movieHasSeasons(m)));
}

void TestStalkerCatalogue::endlessPortalsAreBounded()
{
    FakePortal portal;
    // Ignores paging: every page is the same 14 rows, and no total.
    QJsonArray page;
    for (int i = 0; i < 14; ++i)
        page.append(QJsonObject{{"id", QString::number(i + 1)}, {"name", QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'))}});
    portal.on("series", "get_ordered_list", FakePortal::js(QJsonObject{{"data", page}}));
    portal.on("vod", "get_ordered_list", FakePortal::js(QJsonObject{{"data", page}}));
    auto api = loggedIn(portal);
    // 142 pages give 1988 rows, just under 2000, so one more is fetched and the list ends at 2002.
    // The same 14 ids come back each time, and plain listing keeps the repeats.
    QCOMPARE(run(api->series()).size(), 143 * 14); // stops once 2000 rows are in
    QCOMPARE(portal.count("series", "get_ordered_list"), 143);
    Movie m;
    m.id = 3;
    run(api->movieHasSeasons(m));
    QCOMPARE(portal.count("vod", "get_ordered_list"), 40); // movie rows: at most 40 pages
}

void TestStalkerCatalogue::pageCacheBound()
{
    FakePortal portal;
    portal.on("vod", "get_ordered_list", FakePortal::js(QJsonObject{{"total_items", 1},
                                                                     {"data", QJsonArray{QJsonObject{{"id", 1}, {"name", "q"}}}}}));
    auto api = loggedIn(portal);
    MoviesQuery q;
    // Each different search text is a separate cache entry. The single row named "q" does not pass
    // the filter for "q5", yet the page is stored all the same.
    for (int i = 0; i < 800; ++i) {
        q.search = QStringLiteral("q%1").arg(i);
        run(api->moviesPaged(q));
    }
    QCOMPARE(api->pageCacheSize(), 800);
    q.search = QStringLiteral("q800");
    run(api->moviesPaged(q));
    // The 801st page finds the cache full at 800. The whole cache is emptied instead of dropping
    // one old entry, so only the new page is left.
    QCOMPARE(api->pageCacheSize(), 1);
}

void TestStalkerCatalogue::movieRowsCacheBound()
{
    FakePortal portal;
    portal.on("vod", "get_ordered_list", FakePortal::js(QJsonObject{{"total_items", 1},
                                                                     {"data", QJsonArray{QJsonObject{{"id", "f"}, {"cmd", "/media/f.mpg"}}}}}));
    auto api = loggedIn(portal);
    Movie m;
    // Each id is a separate title with its own cache entry, although the portal gives all of them
    // the same file row.
    for (int id = 1; id <= 201; ++id) {
        m.id = id;
        run(api->movieHasSeasons(m));
    }
    QCOMPARE(api->movieRowsCacheSize(), 201);
    m.id = 202;
    run(api->movieHasSeasons(m));
    // Title 202 empties the cache in one go, as with the pages, and is then its only entry. The
    // 201 titles before it would have to be fetched again.
    QCOMPARE(api->movieRowsCacheSize(), 1);
}

QTEST_GUILESS_MAIN(TestStalkerCatalogue)
#include "test_stalker_catalogue.moc"
