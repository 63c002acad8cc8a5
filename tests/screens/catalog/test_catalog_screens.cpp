/*
 * Runs the movie, series and live controllers against an AppState whose backend reads from one
 * shared Service record. Before each test a login makes the AppState create that backend; the test
 * then fills the record and attaches a controller, which loads through the state. Answers arrive
 * over the event loop, so results are awaited with QTRY checks. What opening or downloading leads
 * to is seen as signals of the process-wide Navigation object.
 */
#include "providers/xtream/xtream_profile.h"
#include "screens/catalog/live_catalog_controller.h"
#include "screens/catalog/movies_controller.h"
#include "screens/catalog/series_controller.h"

#include "downloads/download_library.h"
#include "providers/backend_exception.h"
#include "state/app_state.h"
#include "ui/navigation.h"
#include "ui/player_request.h"
#include "ui/screen_requests.h"

#include "support/empty_backend.h"
#include "support/manual_clock.h"
#include "support/wait_for.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The poster link is derived from the id and points at the local machine, so a test can predict it
// and no outside server is involved. Without a rating the film gets no badge.
Movie movie(qint64 id, const QString &name, const QString &rating = QString())
{
    Movie m;
    m.id = id;
    m.name = name;
    m.rating = rating;
    m.posterUrl = QStringLiteral("http://127.0.0.1:1/p/%1.jpg").arg(id);
    return m;
}

Series series(qint64 id, const QString &name)
{
    Series s;
    s.id = id;
    s.name = name;
    return s;
}

LiveChannel channel(qint64 id, const QString &name, qint64 number)
{
    LiveChannel c;
    c.id = id;
    c.name = name;
    c.number = number;
    return c;
}

// What the service behind the catalogue screens answers.
struct Service
{
    QList<Movie> movies;
    // Ids of films that turn out to be series when the backend is asked, although their own
    // isSeries flag may say otherwise.
    QSet<qint64> withSeasons;
    bool seasonsFail = false;
    // A missing id is how a test makes the link request fail. The same goes for liveUrls.
    QHash<qint64, QString> movieUrls;
    QList<Series> series;
    QList<LiveChannel> channels;
    QHash<qint64, QString> liveUrls;
    // The page requests in the order they came, for checks on what the controller asked.
    QList<MoviesQuery> movieQueries;
    // Sent along with each stream link; the download test checks that they arrive together.
    QMap<QString, QString> headers{{QStringLiteral("User-Agent"), QStringLiteral("Box")}};
};

// Holds the same record as the test, so data filled in after the login still shows up in later
// answers.
class ServiceBackend : public EmptyBackend
{
public:
    explicit ServiceBackend(std::shared_ptr<Service> s) : m_s(std::move(s)) {}

    QCoro::Task<PagedResult<Movie>> moviesPaged(const MoviesQuery &query) override
    {
        // The copy lives in the coroutine's frame and keeps the record alive even if the backend
        // is destroyed before the coroutine ends.
        auto s = m_s;
        s->movieQueries.append(query);
        PagedResult<Movie> page;
        // Pages the plain list; category, search and sort in the query are not applied. An offset
        // past the end gives an empty page, with the total unchanged.
        page.items = s->movies.mid(query.offset, query.limit);
        page.hasMore = query.offset + query.limit < s->movies.size();
        page.total = s->movies.size();
        co_return page;
    }
    QCoro::Task<bool> movieHasSeasons(const Movie &m) override
    {
        auto s = m_s;
        // Lets a test have the question itself fail, which is different from the answer "no
        // seasons".
        if (s->seasonsFail)
            throw BackendException(QStringLiteral("The service did not answer."));
        co_return s->withSeasons.contains(m.id);
    }
    QCoro::Task<StreamSource> movieUrl(const Movie &m) override
    {
        auto s = m_s;
        if (!s->movieUrls.contains(m.id))
            throw BackendException(QStringLiteral("The movie link could not be loaded."));
        co_return StreamSource{s->movieUrls.value(m.id), s->headers};
    }
    // Applies the search as a case-insensitive part of the name, so "ol" finds "Old" but not
    // "New". An empty search returns the full list, and the category is ignored.
    QCoro::Task<QList<Series>> series(const QString &, const QString &search) override
    {
        QList<Series> out;
        for (const Series &x : m_s->series)
            if (search.isEmpty() || x.name.contains(search, Qt::CaseInsensitive))
                out.append(x);
        co_return out;
    }
    QCoro::Task<QList<LiveChannel>> liveChannels(const QString &) override
    {
        QList<LiveChannel> copy = m_s->channels;
        co_return copy;
    }
    QCoro::Task<StreamSource> liveUrl(const LiveChannel &c) override
    {
        auto s = m_s;
        if (!s->liveUrls.contains(c.id))
            throw BackendException(QStringLiteral("The channel link could not be loaded."));
        co_return StreamSource{s->liveUrls.value(c.id), s->headers};
    }

private:
    std::shared_ptr<Service> m_s;
};

QStringList titles(const CatalogItemListModel &model)
{
    QStringList out;
    for (const CatalogItem &item : model.items())
        out << item.title;
    return out;
}

} // namespace

// The movie, series and live catalogues on top of the browser: loaders,
// opening, downloading and favourites, against a scripted service.
class TestCatalogScreens : public QObject
{
    Q_OBJECT
private:
    // Belongs to the test object rather than to a single test, because the download library is
    // pointed at it once for the whole run.
    QTemporaryDir libraryDir;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ManualClock> clock;
    std::shared_ptr<Service> service;
    std::unique_ptr<AppState> state;

    // Takes the controller as an argument since each test builds its own. Gives -1 when no shown
    // category has the id.
    int rowOf(CatalogScaffoldController &c, const QString &id)
    {
        const auto &list = c.categories()->categories();
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).id == id)
                return i;
        return -1;
    }

private slots:
    // Must come before any controller is made: the library directory is a process-wide setting,
    // and the tests should not touch the user's own downloads.
    void initTestCase() { DownloadLibrary::setSharedDataDir(libraryDir.path()); }
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        clock = std::make_unique<ManualClock>();
        service = std::make_shared<Service>();
        // The factory captures its own reference to the record and ignores the profile, so
        // whatever login is used ends at the fake backend.
        state = std::make_unique<AppState>(dir->path(), [s = service](const ServiceProfile &) {
            return std::unique_ptr<IptvBackend>(new ServiceBackend(s));
        });
        auto profile = std::make_shared<XtreamProfile>();
        profile->host = QStringLiteral("tv.example.com");
        profile->username = QStringLiteral("user");
        profile->password = QStringLiteral("pw");
        // The controllers need a connected service. If the login fails within 10 seconds, Qt Test
        // does not run the test function.
        QVERIFY(waitFor(state->login(profile), 10'000));
    }
    void cleanup()
    {
        // The state goes first and the event loop then runs once, so that its remaining work
        // finishes while the clock still exists.
        state.reset();
        QCoreApplication::processEvents();
        clock.reset();
    }

    // Two values have a special meaning: count 0 selects three fixed titles instead of numbered
    // ones, and an empty expected list at offset 0 means "just check for a full page of 42".
    void favouritesPage_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("search");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("more");
        QTest::addColumn<qint64>("total");
        // Both words must occur, in either order and as parts of words: "Rings" satisfies "ring",
        // while the titles "Ring" and "Lord" each lack the other word. The doubled space must not
        // count as a word.
        QTest::newRow("words in any order") << 0 << "ring  lord" << qint64(0)
                                            << QStringList{"The Lord of the Rings"} << false << qint64(1);
        // Offset 40 with a limit of 42 reaches to 82, past the 50 films, so F40 to F49 remain and
        // nothing follows.
        QTest::newRow("last page") << 50 << "" << qint64(40) << QStringList{"F40", "F41", "F42", "F43", "F44", "F45",
                                                                             "F46", "F47", "F48", "F49"}
                                   << false << qint64(50);
        QTest::newRow("past the end") << 50 << "" << qint64(60) << QStringList{} << false << qint64(50);
        QTest::newRow("first page") << 50 << "" << qint64(0) << QStringList{} << true << qint64(50);
    }
    void favouritesPage()
    {
        QFETCH(int, count);
        QFETCH(QString, search);
        QFETCH(qint64, offset);
        QFETCH(QStringList, expected);
        QFETCH(bool, more);
        QFETCH(qint64, total);
        QList<Movie> favourites;
        if (count == 0) {
            favourites = {movie(1, QStringLiteral("The Lord of the Rings")), movie(2, QStringLiteral("Ring")),
                          movie(3, QStringLiteral("Lord"))};
        } else {
            for (int i = 0; i < count; ++i)
                favourites.append(movie(i, QStringLiteral("F%1").arg(i)));
        }
        // Called without a controller or a service: the favourites are paged locally from the list
        // that is passed in.
        const PagedResult<Movie> page = MoviesController::favoritesPage(favourites, search, SortMode::defaultOrder,
                                                                         offset, 42);
        // At offset 60 an empty list is the real expectation, so the names are compared there as
        // well; only the first-page row falls through to the size check.
        if (!expected.isEmpty() || offset > 0) {
            QStringList names;
            for (const Movie &m : page.items)
                names << m.name;
            QCOMPARE(names, expected);
        } else {
            QCOMPARE(page.items.size(), 42);
        }
        QCOMPARE(page.hasMore, more);
        // Counts the matches, not the rows of this page: 50 even past the end, and 1 for the
        // search.
        QCOMPARE(page.total, std::optional<qint64>(total));
    }

    // The service id in front keeps film 123 of one service apart from film 123 of another.
    // Without a connection that part is empty and the id begins with the colon.
    void downloadIdNamesTheService()
    {
        MoviesController movies;
        movies.setAppState(state.get());
        const QString id = *state->activeServiceId();
        QVERIFY(!id.isEmpty());
        QCOMPARE(movies.downloadId(movie(123, QStringLiteral("A"))), id + QStringLiteral(":movie:123"));
        // Uses a directory of its own, so it cannot pick up the login stored by the main state.
        AppState disconnected(dir->path() + QStringLiteral("/other"));
        MoviesController offline;
        offline.setAppState(&disconnected);
        QCOMPARE(offline.downloadId(movie(123, QStringLiteral("A"))), QStringLiteral(":movie:123"));
    }

    void moviesAreItemsWithRatingBadges()
    {
        service->movies = {movie(1, QStringLiteral("Alpha"), QStringLiteral("7.5")), movie(2, QStringLiteral("Beta"))};
        MoviesController movies;
        movies.setAppState(state.get());
        QTRY_COMPARE(titles(*movies.items()), (QStringList{"Alpha", "Beta"}));
        const auto *model = movies.items();
        QCOMPARE(model->data(model->index(0), CatalogItemListModel::BadgeRole).toString(), QStringLiteral("★ 7.5"));
        QCOMPARE(model->data(model->index(1), CatalogItemListModel::BadgeRole).toString(), QString());
        QCOMPARE(model->data(model->index(0), CatalogItemListModel::ImageUrlRole).toString(),
                 QStringLiteral("http://127.0.0.1:1/p/1.jpg"));
        QCOMPARE(service->movieQueries.at(0).limit, 42);
        QCOMPARE(movies.categories()->categories().at(0).name, QStringLiteral("All Movies"));
        QCOMPARE(movies.categories()->categories().at(1).name, QStringLiteral("★ Favorites"));
    }

    // The rows follow the order of the decision: the film's own flag, then the seasons question,
    // then the link. A failed seasons question counts as "no", so the film still plays.
    void openingAMovie_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("seasons");
        QTest::addColumn<bool>("seasonsFail");
        QTest::addColumn<bool>("hasUrl");
        QTest::addColumn<QString>("opens");
        QTest::newRow("flagged series") << true << false << false << true << "series";
        QTest::newRow("service reports seasons") << false << true << false << true << "series";
        QTest::newRow("seasons question fails: a film") << false << false << true << true << "player";
        QTest::newRow("film") << false << false << false << true << "player";
        QTest::newRow("film without a link") << false << false << false << false << "message";
    }
    void openingAMovie()
    {
        QFETCH(bool, flag);
        QFETCH(bool, seasons);
        QFETCH(bool, seasonsFail);
        QFETCH(bool, hasUrl);
        QFETCH(QString, opens);
        Movie m = movie(5, QStringLiteral("Five"));
        m.isSeries = flag;
        service->movies = {m};
        if (seasons)
            service->withSeasons.insert(5);
        service->seasonsFail = seasonsFail;
        if (hasUrl)
            service->movieUrls.insert(5, QStringLiteral("http://127.0.0.1:1/movie/5.mp4"));
        MoviesController movies;
        movies.setAppState(state.get());
        QTRY_COMPARE(movies.items()->rowCount(), 1);
        QSignalSpy seriesSpy(&Navigation::instance(), &Navigation::seriesRequested);
        QSignalSpy playerSpy(&Navigation::instance(), &Navigation::playerRequested);
        QSignalSpy messages(&Navigation::instance(), &Navigation::messageRequested);
        movies.openItem(0);
        // The sum waits for whichever of the three outcomes comes first, and it also fails if
        // opening produces more than one.
        QTRY_COMPARE(seriesSpy.size() + playerSpy.size() + messages.size(), 1);
        if (opens == u"series") {
            auto *request = seriesSpy.at(0).at(0).value<SeriesRequest *>();
            QCOMPARE(request->series.id, 5);
            QCOMPARE(request->series.name, QStringLiteral("Five"));
        } else if (opens == u"player") {
            auto *request = playerSpy.at(0).at(0).value<PlayerRequest *>();
            QCOMPARE(request->url(), QStringLiteral("http://127.0.0.1:1/movie/5.mp4"));
            QCOMPARE(request->title(), QStringLiteral("Five"));
            // A film has no channel and no channel list, which distinguishes its request from live
            // playback.
            QVERIFY(!request->channel());
            QVERIFY(request->channels().isEmpty());
        } else {
            QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("The movie link could not be loaded."));
            QCOMPARE(messages.at(0).at(1).toInt(), 6000);
            QCOMPARE(messages.at(0).at(2).toBool(), true);
        }
    }

    // No link is set up for film 8, so asking for one would fail with a message. The single
    // message being the hint shows that the seasons question is settled first.
    void downloadingASeriesLeadsToItsEpisodes()
    {
        service->movies = {movie(8, QStringLiteral("Eight"))};
        service->withSeasons.insert(8);
        MoviesController movies;
        movies.setAppState(state.get());
        QTRY_COMPARE(movies.items()->rowCount(), 1);
        QSignalSpy seriesSpy(&Navigation::instance(), &Navigation::seriesRequested);
        QSignalSpy downloads(&Navigation::instance(), &Navigation::downloadRequested);
        QSignalSpy messages(&Navigation::instance(), &Navigation::messageRequested);
        movies.downloadAt(0);
        QTRY_COMPARE(seriesSpy.size(), 1);
        QCOMPARE(downloads.size(), 0);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("This is a series — pick the episode to download."));
        QCOMPARE(messages.at(0).at(1).toInt(), 4000);
        QCOMPARE(messages.at(0).at(2).toBool(), true);
    }

    void downloadingAFilmOpensTheDownloadScreen()
    {
        service->movies = {movie(9, QStringLiteral("Nine"), QStringLiteral("8.1"))};
        service->movieUrls.insert(9, QStringLiteral("http://127.0.0.1:1/movie/9.mp4"));
        MoviesController movies;
        movies.setAppState(state.get());
        QTRY_COMPARE(movies.items()->rowCount(), 1);
        QSignalSpy downloads(&Navigation::instance(), &Navigation::downloadRequested);
        movies.downloadAt(0);
        QTRY_COMPARE(downloads.size(), 1);
        auto *screen = downloads.at(0).at(0).value<DownloadScreenRequest *>();
        const DownloadRequest &r = screen->request;
        QCOMPARE(r.id, *state->activeServiceId() + QStringLiteral(":movie:9"));
        QCOMPARE(r.kind, DownloadKind::movie);
        QCOMPARE(r.title, QStringLiteral("Nine"));
        QCOMPARE(r.subtitle, QStringLiteral("★ 8.1"));
        QCOMPARE(r.poster, std::optional<QString>(QStringLiteral("http://127.0.0.1:1/p/9.jpg")));
        // The download records its service by id and label, so it can be attributed without
        // looking at the controller again.
        QCOMPARE(r.serviceId, *state->activeServiceId());
        QCOMPARE(r.serviceName, state->serviceLabel());
        // The headers come with the link.
        const StreamSource link = waitFor(r.linkProvider(), 5000);
        QCOMPARE(link.url, QStringLiteral("http://127.0.0.1:1/movie/9.mp4"));
        QCOMPARE(link.headers, service->headers);

        // When the download screen goes, the saved marks are read again.
        QSignalSpy marks(movies.items(), &QAbstractItemModel::dataChanged);
        screen->finish(false);
        QTRY_COMPARE(marks.size(), 1);
        // The change must name the downloaded role; otherwise a view that looks at the changed
        // roles would not redraw the mark.
        QVERIFY(marks.at(0).at(2).value<QList<int>>().contains(CatalogItemListModel::DownloadedRole));
    }

    void seriesFavouritesNewestFirstAndNoSort()
    {
        service->series = {series(1, QStringLiteral("Old")), series(2, QStringLiteral("New"))};
        // Old is marked before New, so the favourites must show New first, while the full list
        // keeps the service's order of Old, New.
        state->favorites().toggleSeriesFavorite(service->series.at(0));
        state->favorites().toggleSeriesFavorite(service->series.at(1));
        SeriesController list;
        list.setAppState(state.get());
        QVERIFY(list.sortModes().isEmpty());
        QTRY_COMPARE(titles(*list.items()), (QStringList{"Old", "New"}));
        list.selectFavorites();
        QTRY_COMPARE(titles(*list.items()), (QStringList{"New", "Old"}));
        // The service's search is asked 450 ms after typing stops.
        state->settings().setClassicUi(false);
        list.setSearchText(QStringLiteral("ol"));
        clock->advance(450);
        QTRY_COMPARE(titles(*list.items()), QStringList{QStringLiteral("Old")});
        QSignalSpy seriesSpy(&Navigation::instance(), &Navigation::seriesRequested);
        list.openItem(0);
        QCOMPARE(seriesSpy.size(), 1);
        QCOMPARE(seriesSpy.at(0).at(0).value<SeriesRequest *>()->series.id, 1);
    }

    void channelBadges_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("badge");
        QTest::newRow("0: none") << qint64(0) << "";
        QTest::newRow("7") << qint64(7) << "Ch 7";
    }
    // The number 0 means the channel has none, so it must give an empty badge and not "Ch 0".
    void channelBadges()
    {
        QFETCH(qint64, number);
        QFETCH(QString, badge);
        QCOMPARE(CatalogItem::fromChannel(channel(1, QStringLiteral("One"), number)).badge, badge);
    }

    void liveCatalogue()
    {
        service->channels = {channel(1, QStringLiteral("One"), 1), channel(2, QStringLiteral("Two"), 2)};
        // Only channel 2 gets a link: opening it plays, while opening channel 1 later has to end
        // in the error message.
        service->liveUrls.insert(2, QStringLiteral("http://127.0.0.1:1/live/2.ts"));
        state->favorites().toggleFavorite(2);
        LiveCatalogController live;
        live.setAppState(state.get());
        QVERIFY(!live.hasFavoriteControl());
        QVERIFY(!live.posterGrid());
        // The list may not have loaded yet, so both no entries and a single one are accepted for
        // row 0.
        QVERIFY(live.menuEntries(0).isEmpty() || live.menuEntries(0).size() == 1);
        QTRY_COMPARE(titles(*live.items()), (QStringList{"One", "Two"}));
        live.openCategory(rowOf(live, QStringLiteral("fav")), false);
        QTRY_COMPARE(titles(*live.items()), QStringList{QStringLiteral("Two")});

        QSignalSpy playerSpy(&Navigation::instance(), &Navigation::playerRequested);
        // Within the favourites, row 0 is channel 2, so the request must be built from the shown
        // list and not from the full one.
        live.openItem(0);
        QTRY_COMPARE(playerSpy.size(), 1);
        auto *request = playerSpy.at(0).at(0).value<PlayerRequest *>();
        QCOMPARE(request->url(), QStringLiteral("http://127.0.0.1:1/live/2.ts"));
        QCOMPARE(request->channel()->id, 2);
        QVERIFY(request->channels().isEmpty());

        live.openCategory(rowOf(live, QString()), false);
        QTRY_COMPARE(live.items()->rowCount(), 2);
        QSignalSpy messages(&Navigation::instance(), &Navigation::messageRequested);
        // Back in the full list, row 0 is channel 1, which has no link, so a message takes the
        // place of the player.
        live.openItem(0);
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("The channel link could not be loaded."));
        QCOMPARE(messages.at(0).at(1).toInt(), 4000);
        QCOMPARE(messages.at(0).at(2).toBool(), false);
    }
};

// Provides main(), and the include after it brings in the meta-object code for the test class
// defined here.
QTEST_MAIN(TestCatalogScreens)
#include "test_catalog_screens.moc"
