// The Stalker client against the recorded answers of a real middleware
// (release 4.9.35, billing on), replayed by the scripted fake portal: what
// its channels, titles and shows need to play, and how its account reads.
#include "providers/stalker/stalker_records.h"
#include "support/fake_clock.h"
#include "support/stalker_test_util.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace stalkertest;

namespace {

// The folder macro must expand to a quoted string, since it is joined to the file name by placing
// two literals side by side.
const char kRecording[] = PELICORE_FIXTURES_DIR "/stalker/middleware-4.9.35_vod_links.jsonl";

} // namespace

class TestStalkerMiddleware : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void liveChannelsPlay_data();
    void liveChannelsPlay();
    void refusedChannelWithoutDirectStream();
    void titlesPlay_data();
    void titlesPlay();
    void showsListTheirEpisodes();
    void showEpisodePlaysByVideoId();
    void missingPicturesAreNone_data();
    void missingPicturesAreNone();
    void searchTotalPromisesNoFilteredRows();
    void expiry();
    void expiryText_data();
    void expiryText();
    void typedScriptAddress_data();
    void typedScriptAddress();
    void typedScriptAddressLogsIn();
    void webPageInsteadOfPortal();
    void shortGuideKeepsTheLimit();
    void malformedMacRefusedBeforeAnyRequest_data();
    void malformedMacRefusedBeforeAnyRequest();

private:
    // The recorded middleware, with its answers picked the way the server
    // picks them: movie_id and sizes ignored, links by command.
    bool serveRecording(FakePortal &portal);
    // The URL, or the failure's sentence, so a failing case says why.
    static QString outcomeOf(QCoro::Task<StreamSource> &&task)
    {
        try {
            return run(std::move(task)).url;
        } catch (const StalkerException &e) {
            return QStringLiteral("failed: ") + e.message();
        }
    }
    static QStringList linkCommands(const FakePortal &portal, const QString &type)
    {
        QStringList out;
        for (const PortalCall &c : portal.callsTo(type, "create_link"))
            out.append(c.param("cmd") + (c.hasParam("series") ? "#" + c.param("series") : QString()));
        return out;
    }
    Movie movieListed(StalkerApi &api, qint64 id)
    {
        MoviesQuery q;
        q.limit = 42;
        for (const Movie &m : run(api.moviesPaged(q)).items) {
            if (m.id == id)
                return m;
        }
        return Movie();
    }

    // Replaced before each test, so pauses recorded by one test or data row do not show up in the
    // next.
    std::unique_ptr<FakeClock> m_clock;
};

// Returns false if the recording is absent or cannot be loaded. The handlers are registered after
// loading, because a later registration for the same type and action takes over, as expiry also
// relies on.
bool TestStalkerMiddleware::serveRecording(FakePortal &portal)
{
    if (!QFile::exists(QString::fromUtf8(kRecording)) || !portal.loadRecorded(QString::fromUtf8(kRecording)))
        return false;
    // The handlers keep this pointer and look up recorded answers on each call, so the portal has
    // to stay where it is for as long as it serves.
    const FakePortal *p = &portal;
    // The order of the checks matters. A search or a movie_id request also carries a page number
    // and would otherwise be taken for a plain catalogue page.
    portal.on("vod", "get_ordered_list", [p](const PortalCall &c) {
        if (c.hasParam("search"))
            return p->recorded("vod.get_ordered_list with search (matched on fields other than the name)");
        // The server answers movie_id with its catalogue: page 1 as recorded,
        // later pages are the catalogue's own.
        if (c.hasParam("movie_id") && c.param("p") == QLatin1String("1"))
            return p->recorded("vod.get_ordered_list with movie_id (ignored by this middleware: the catalogue comes back)");
        if (c.param("p") == QLatin1String("2"))
            return p->recorded("vod.get_ordered_list page 2");
        if (c.param("p") == QLatin1String("1"))
            return p->recorded("vod.get_ordered_list page 1");
        // Past page 2 there are no rows, but the total still says 21, so a client that pages until
        // it has them all must also stop on an empty page.
        return FakePortal::js(QJsonObject{{"total_items", "21"}, {"data", QJsonArray()}});
    });
    portal.on("itv", "create_link", [p](const PortalCall &c) {
        // Only channels with temporary links get one.
        if (c.param("cmd") == QLatin1String("ffrt http://127.0.0.1:18181/ch/1"))
            return p->recorded("itv.create_link with a temporary-link channel command (answered)");
        return p->recorded("itv.create_link with a direct channel command (link_fault)");
    });
    portal.on("vod", "create_link", [p](const PortalCall &c) {
        const QString cmd = c.param("cmd");
        // Only a request without a series number gets the recorded movie answer; the same command
        // with one is an episode and goes on to the pattern below.
        if (cmd == QLatin1String("/media/2.mpg") && !c.hasParam("series"))
            return p->recorded("vod.create_link /media/<video id>.mpg (answered)");
        // Digits alone may stand between the slash and ".mpg", so "/media/file_9.mpg" does not
        // match. Being static, the expression is compiled once and reused by later calls.
        static const QRegularExpression byVideoId(QStringLiteral("^/media/(\\d+)\\.mpg$"));
        const auto m = byVideoId.match(cmd);
        // For "/media/17.mpg" with series 3 the answer names ".../vod/show17_e3.mp4", so the URL
        // tells a test which show and which episode were asked for.
        if (m.hasMatch() && c.hasParam("series")) {
            // Not recorded: an episode of a show by its video id, in the recorded shape.
            return FakePortal::js(QJsonObject{{"id", m.captured(1).toInt()},
                                              {"cmd", "ffmpeg http://127.0.0.1:18181/vod/show" + m.captured(1) + "_e"
                                                          + c.param("series") + ".mp4"},
                                              {"error", ""}});
        }
        if (cmd.startsWith(QLatin1String("/media/file_")))
            return p->recorded("vod.create_link /media/file_<id>.mpg (nothing_to_play)");
        // Everything left over is refused. That includes a plain "/media/20.mpg", and also
        // commands that are http addresses themselves.
        return p->recorded("vod.create_link with the title's own command (nothing_to_play)");
    });
    return true;
}

// Qt Test calls this before every test function and again for every data row, with cleanup after
// it.
void TestStalkerMiddleware::init()
{
    m_clock = std::make_unique<FakeClock>();
    // A fixed noon in UTC makes results counted in days exact: "198 days" from here is 1 July 2027
    // at 12:00 UTC.
    m_clock->setNow(QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC));
}

void TestStalkerMiddleware::cleanup()
{
    m_clock.reset();
}

void TestStalkerMiddleware::liveChannelsPlay_data()
{
    QTest::addColumn<qint64>("channelId");
    QTest::addColumn<QString>("url");
    QTest::newRow("temporary link") << qint64(1) << "http://127.0.0.1:18181/ch/9fe858cbce35355553b73fb7dc4c1e29";
    // The portal answers link_fault, and the channel's own command then supplies the stream. In
    // the row after this one the player prefix has to be removed from the command first.
    QTest::newRow("direct command refused a link") << qint64(2) << "http://127.0.0.1:18181/live/ch2.ts";
    QTest::newRow("player prefix, refused a link") << qint64(6) << "http://127.0.0.1:18181/live/ch6.m3u8";
}

void TestStalkerMiddleware::liveChannelsPlay()
{
    QFETCH(qint64, channelId);
    QFETCH(QString, url);
    FakePortal portal;
    if (!serveRecording(portal))
        QSKIP("recorded middleware answers not available");
    auto api = loggedIn(portal);
    const QList<LiveChannel> channels = run(api->liveChannels());
    const auto it = std::find_if(channels.cbegin(), channels.cend(), [&](const LiveChannel &c) { return c.id == channelId; });
    QVERIFY(it != channels.cend());
    QCOMPARE(outcomeOf(api->liveUrl(*it)), url);
    // A catch-up of no recorded programme is no live stream in disguise.
    QCOMPARE(outcomeOf(api->catchupUrl(*it, EpgEntry())), QStringLiteral("failed: The portal has no recording of this programme."));
    // The portal is asked first, and a refusal is not retried.
    QCOMPARE(linkCommands(portal, "itv"), QStringList({it->locator}));
    QVERIFY(m_clock->sleeps.isEmpty());
}

void TestStalkerMiddleware::refusedChannelWithoutDirectStream()
{
    FakePortal portal;
    if (!serveRecording(portal))
        QSKIP("recorded middleware answers not available");
    auto api = loggedIn(portal);
    LiveChannel multicast;
    multicast.id = 11;
    multicast.locator = QStringLiteral("rtp rtp://239.1.1.1:1234");
    const auto failure = failureOf(api->liveUrl(multicast));
    QVERIFY(failure);
    QCOMPARE(failure->message(),
             QStringLiteral("Provider couldn't start this item (link_fault). The VOD server may be down \u2014 try again later."));
    QCOMPARE(portal.count("itv", "create_link"), 1);
}

void TestStalkerMiddleware::titlesPlay_data()
{
    QTest::addColumn<qint64>("movieId");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("links");
    // A command built from the title's id is tried first. Here it is answered, so nothing else is
    // asked.
    QTest::newRow("by its video id") << qint64(2) << "http://127.0.0.1:18181/vod/movie2.mp4" << QStringList{"/media/2.mpg"};
    // "/media/20.mpg" is refused, then so is the title's own command. Only after both refusals is
    // the address inside that command played directly, which is why two links are listed.
    QTest::newRow("own command names its stream")
        << qint64(20) << "http://127.0.0.1:18181/vod/cartoon20.mp4"
        << QStringList{"/media/20.mpg", "http://127.0.0.1:18181/vod/cartoon20.mp4"};
}

void TestStalkerMiddleware::titlesPlay()
{
    QFETCH(qint64, movieId);
    QFETCH(QString, url);
    QFETCH(QStringList, links);
    FakePortal portal;
    if (!serveRecording(portal))
        QSKIP("recorded middleware answers not available");
    auto api = loggedIn(portal);
    const Movie movie = movieListed(*api, movieId);
    // Stops here if the title was not in the catalogue; the checks below would otherwise run on an
    // empty Movie.
    QCOMPARE(movie.id, movieId);
    QCOMPARE(outcomeOf(api->movieUrl(movie)), url);
    // Other titles of the catalogue are never taken for this one's files.
    QCOMPARE(linkCommands(portal, "vod"), links);
    QVERIFY(m_clock->sleeps.isEmpty());
    // Asking this middleware for one title's rows brings back the whole catalogue, shows included.
    // Those rows must not make a plain movie look as if it had seasons.
    QVERIFY(!run(api->movieHasSeasons(movie)));
}

void TestStalkerMiddleware::showsListTheirEpisodes()
{
    FakePortal portal;
    if (!serveRecording(portal))
        QSKIP("recorded middleware answers not available");
    // Asked straight away, without listing the catalogue first.
    auto api = loggedIn(portal);
    SeasonList seasons = run(api->seriesEpisodes(17));
    QCOMPARE(seasons.size(), 1);
    QCOMPARE(seasons.at(0).first, 1);
    QList<qint64> numbers;
    for (const Episode &e : seasons.at(0).second) {
        numbers.append(e.episodeNumber);
        QCOMPARE(e.locator, QStringLiteral("ffmpeg http://127.0.0.1:18181/vod/show17_s01e01.mp4"));
    }
    QCOMPARE(numbers, (QList<qint64>{1, 2, 3, 4}));
    Movie show;
    show.id = 17;
    QVERIFY(run(api->movieHasSeasons(show)));

    // Listed in the catalogue: its episodes need no request.
    auto listed = loggedIn(portal);
    MoviesQuery q;
    q.limit = 42;
    run(listed->moviesPaged(q));
    const int asked = portal.count("vod", "get_ordered_list");
    seasons = run(listed->seriesEpisodes(18));
    QCOMPARE(seasons.size(), 1);
    QCOMPARE(seasons.at(0).second.size(), 3);
    show.id = 19;
    QVERIFY(run(listed->movieHasSeasons(show)));
    QCOMPARE(portal.count("vod", "get_ordered_list"), asked);
    // A title that is no show is still none.
    show.id = 4;
    QVERIFY(!run(listed->movieHasSeasons(show)));
}

void TestStalkerMiddleware::showEpisodePlaysByVideoId()
{
    FakePortal portal;
    if (!serveRecording(portal))
        QSKIP("recorded middleware answers not available");
    auto api = loggedIn(portal);
    const SeasonList seasons = run(api->seriesEpisodes(17));
    QVERIFY(!seasons.isEmpty());
    // value() gives a default Episode when the list is too short, and the number check below then
    // fails cleanly instead of reading out of range.
    const Episode third = seasons.at(0).second.value(2);
    QCOMPARE(third.episodeNumber, 3);
    // The show's command is refused, but the address in it must not be played directly, because it
    // names episode 1. The video id with series 3 leads to the right file.
    QCOMPARE(outcomeOf(api->episodeUrl(third)), QStringLiteral("http://127.0.0.1:18181/vod/show17_e3.mp4"));
    // The show's command first (refused), then its video id, each with the episode number.
    QCOMPARE(linkCommands(portal, "vod"),
             QStringList({"ffmpeg http://127.0.0.1:18181/vod/show17_s01e01.mp4#3", "/media/17.mpg#3"}));
}

void TestStalkerMiddleware::missingPicturesAreNone_data()
{
    QTest::addColumn<QJsonObject>("row");
    QTest::addColumn<QString>("poster"); // "" for none; a path is below the portal origin
    // A missing picture can arrive as false, 0, "false", "0" or an empty string. All of them have
    // to count as none and not be joined to the origin as a path.
    QTest::newRow("false screenshot, empty pic") << QJsonObject{{"screenshot_uri", false}, {"pic", ""}} << "";
    QTest::newRow("0 screenshot") << QJsonObject{{"screenshot_uri", 0}} << "";
    QTest::newRow("\"false\" screenshot, \"0\" pic") << QJsonObject{{"screenshot_uri", "false"}, {"pic", "0"}} << "";
    // An unusable screenshot does not end the search: pic is used next. When both are usable, as
    // in the last row, the screenshot wins.
    QTest::newRow("false screenshot, a pic") << QJsonObject{{"screenshot_uri", false}, {"pic", "/p/9.jpg"}} << "/p/9.jpg";
    QTest::newRow("a screenshot") << QJsonObject{{"screenshot_uri", "/s/1.jpg"}, {"pic", "/p/1.jpg"}} << "/s/1.jpg";
}

void TestStalkerMiddleware::missingPicturesAreNone()
{
    QFETCH(QJsonObject, row);
    QFETCH(QString, poster);
    const QString origin = QStringLiteral("http://portal.test");
    const Movie m = stalker::movieOf(row, origin);
    const Series s = stalker::seriesOf(row, origin);
    if (poster.isEmpty()) {
        QCOMPARE(m.posterUrl, std::nullopt);
        QCOMPARE(s.coverUrl, std::nullopt);
    } else {
        QCOMPARE(m.posterUrl.value_or(QString()), origin + poster);
        QCOMPARE(s.coverUrl.value_or(QString()), origin + poster);
    }
}

void TestStalkerMiddleware::searchTotalPromisesNoFilteredRows()
{
    FakePortal portal;
    if (!serveRecording(portal))
        QSKIP("recorded middleware answers not available");
    auto api = loggedIn(portal);
    MoviesQuery q;
    q.limit = 10;
    q.search = QStringLiteral("Actor");
    // The server matched the actors: its matches are kept, and so its count
    // (16) and the promise of more are true.
    const PagedResult<Movie> searched = run(api->moviesPaged(q));
    QCOMPARE(searched.items.size(), 10);
    QCOMPARE(searched.items.first().name, QStringLiteral("Alpha Strike (orig)"));
    QCOMPARE(searched.total, std::optional<qint64>(16));
    QVERIFY(searched.hasMore);
    // A word on none of the searched fields: the rows are dropped, and no
    // count promises them.
    q.search = QStringLiteral("Actor Zebra");
    const PagedResult<Movie> none = run(api->moviesPaged(q));
    QVERIFY(none.items.isEmpty());
    QVERIFY2(!none.total || *none.total <= q.offset + none.items.size(), qPrintable(QString::number(none.total.value_or(-1))));

    // Without a search the portal's count stands, and so do the pictures it names.
    q.search.clear();
    q.limit = 5;
    const PagedResult<Movie> page = run(api->moviesPaged(q));
    QCOMPARE(page.total, std::optional<qint64>(21));
    QCOMPARE(page.items.size(), 5);
    QCOMPARE(page.items.at(0).posterUrl.value_or(QString()), portal.baseUrl() + "/stalker_portal/screenshots/1/1.jpg");
    QCOMPARE(page.items.at(4).name, QStringLiteral("Dark Water (orig)"));
    QCOMPARE(page.items.at(4).posterUrl, std::nullopt); // screenshot_uri false
}

void TestStalkerMiddleware::expiry()
{
    FakePortal portal;
    if (!serveRecording(portal))
        QSKIP("recorded middleware answers not available");
    // The profile's exact billing date wins over the account information's
    // day count ("07.01.2027 (198 days)", which is hours off).
    const QDateTime billing(QDate(2027, 6, 30), QTime(23, 59, 59));
    auto api = clientFor(portal);
    AccountInfo info = run(api->login());
    QCOMPARE(info.expiresAt.value_or(QDateTime()), billing);

    // Without a date in the account information, the billing date too.
    portal.on("account_info", "get_main_info", FakePortal::js(QJsonObject{{"phone", "555-0100"}, {"end_date", ""}}));
    api = clientFor(portal);
    info = run(api->login());
    QCOMPARE(info.expiresAt.value_or(QDateTime()), billing);

    // A profile without a billing date: the day count.
    portal.on("account_info", "get_main_info", portal.recorded("account_info.get_main_info (billing on: end_date with a day count)"));
    portal.on("stb", "get_profile", FakePortal::js(QJsonObject{{"id", "1"}, {"name", "box"}, {"expire_billing_date", "0000-00-00 00:00:00"}}));
    api = clientFor(portal);
    info = run(api->login());
    QCOMPARE(info.expiresAt.value_or(QDateTime()).toUTC(), m_clock->now().addDays(198).toUTC());
}

void TestStalkerMiddleware::expiryText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: no expiry
    // Has to match the time set in init. Qt Test calls the data function before init, so the fake
    // clock cannot be asked here.
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);
    QTest::newRow("day count after an ambiguous date") << "07.01.2027 (198 days)" << now.addDays(198);
    QTest::newRow("one day") << "1 day" << now.addDays(1);
    QTest::newRow("iso date and time") << "2027-06-30 23:59:59" << QDateTime(QDate(2027, 6, 30), QTime(23, 59, 59));
    // A bare run of digits is read as seconds since 1970; this one falls in January 2027.
    QTest::newRow("seconds since 1970") << "1800000000" << QDateTime::fromSecsSinceEpoch(1800000000);
    QTest::newRow("zero date") << "0000-00-00 00:00:00" << QDateTime();
    QTest::newRow("a word") << "unlimited" << QDateTime();
    // Digits with a dash between them are neither a date nor a count of seconds, so they give no
    // expiry.
    QTest::newRow("a phone number") << "555-0100" << QDateTime();
}

void TestStalkerMiddleware::expiryText()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    // The day-count rows depend on the clock that init has set, because the text alone does not
    // say from which day to count.
    const std::optional<QDateTime> parsed = StalkerApi::parseExpiry(text);
    if (!expected.isValid()) {
        QVERIFY2(!parsed, qPrintable(parsed.value_or(QDateTime()).toString(Qt::ISODate)));
        return;
    }
    QVERIFY(parsed);
    // Both sides are converted to UTC because some rows expect local time and others UTC.
    QCOMPARE(parsed->toUTC(), expected.toUTC());
}

void TestStalkerMiddleware::typedScriptAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("base");
    QTest::newRow("portal script") << "http://HOST/stalker_portal/server/load.php" << "HOST/stalker_portal";
    QTest::newRow("root script") << "HOST:8080/server/load.php" << "HOST:8080";
    QTest::newRow("portal.php") << "http://HOST/portal.php" << "HOST";
    QTest::newRow("c folder") << "http://HOST:8080/c/" << "HOST:8080";
    QTest::newRow("c page") << "http://HOST:8080/c/index.html" << "HOST:8080";
    QTest::newRow("portal c page") << "http://HOST/stalker_portal/c/index.html" << "HOST/stalker_portal";
    QTest::newRow("root page") << "http://HOST/index.html" << "HOST";
    QTest::newRow("php page") << "http://HOST/stalker_portal/c/index.php" << "HOST/stalker_portal";
}

void TestStalkerMiddleware::typedScriptAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, base);
    QCOMPARE(StalkerApi::typedBaseOf(typed), base);
}

void TestStalkerMiddleware::typedScriptAddressLogsIn()
{
    FakePortal portal;
    if (!serveRecording(portal))
        QSKIP("recorded middleware answers not available");
    auto api = std::make_unique<StalkerApi>(profileFor(portal.baseUrl() + "/stalker_portal/server/load.php"), shortTiming());
    const auto failure = failureOf(api->login());
    // The message is read only if there is a failure, since the text argument is evaluated on
    // success as well.
    QVERIFY2(!failure, failure ? qPrintable(failure->message()) : "");
    QCOMPARE(api->endpoint(), portal.baseUrl() + "/stalker_portal/server/load.php");
    // The script the user typed is the first one asked.
    QByteArray firstScript;
    // Other requests may come before the scripts, so only paths ending in ".php" count, and the
    // isEmpty check keeps the first of them.
    for (const FakeRequest &r : portal.server.requests) {
        if (firstScript.isEmpty() && r.path().endsWith(".php"))
            firstScript = r.path();
    }
    QCOMPARE(firstScript, QByteArray("/stalker_portal/server/load.php"));
}

void TestStalkerMiddleware::webPageInsteadOfPortal()
{
    // A web site: every path answers with a page; https is not spoken at all.
    FakeHttpServer site;
    // Each path gets status 200 with HTML, so the status code does not give the site away; the
    // client has to notice that the body is no portal answer.
    site.setHandler([](const FakeRequest &) {
        return FakeResponse::text("<!DOCTYPE html><html><body><h1>Welcome</h1></body></html>", 200, "text/html");
    });
    StalkerApi api(profileFor(site.baseUrl()), shortTiming());
    const auto failure = failureOf(api.login());
    QVERIFY(failure);
    // The https attempts fail in another way, yet the user has to see the sentence about the wrong
    // answer.
    QCOMPARE(failure->message(), QStringLiteral("Unexpected response from portal."));
    // All eight candidates were tried before giving up.
    int scripts = 0;
    for (const FakeRequest &r : site.requests)
        scripts += r.path().endsWith(".php") ? 1 : 0;
    QCOMPARE(scripts, 4); // the https four never reached an HTTP server
}

void TestStalkerMiddleware::shortGuideKeepsTheLimit()
{
    FakePortal portal;
    if (!serveRecording(portal))
        QSKIP("recorded middleware answers not available");
    auto api = loggedIn(portal);
    for (int limit : {2, 1, 10}) {
        const QList<EpgEntry> guide = run(api->shortEpg(1, limit));
        // The recorded answer is the same whatever size is asked for, so the client has to cut it
        // down itself: limit 2 gives 2 entries, limit 10 gives the 5 there are.
        QCOMPARE(guide.size(), std::min(limit, 5)); // the recording holds five programmes
        // The cut must come off the end, leaving the first programme in place even with a limit of
        // 1.
        QCOMPARE(guide.at(0).title, QStringLiteral("World Report"));
        QCOMPARE(portal.callsTo("itv", "get_short_epg").last().param("size"), QString::number(limit));
    }
}

void TestStalkerMiddleware::malformedMacRefusedBeforeAnyRequest_data()
{
    QTest::addColumn<QString>("mac");
    QTest::addColumn<bool>("accepted");
    // Letter case and separator are free: colons, dashes or none at all are accepted as long as
    // there are exactly six pairs of hex digits.
    QTest::newRow("colons") << "00:1a:79:12:34:56" << true;
    QTest::newRow("dashes") << "00-1A-79-12-34-56" << true;
    QTest::newRow("bare") << "001A79123456" << true;
    QTest::newRow("five pairs") << "00:1A:79:12:34" << false;
    QTest::newRow("not hex") << "00:1A:79:12:34:ZZ" << false;
    QTest::newRow("seven pairs") << "00:1A:79:12:34:56:78" << false;
    QTest::newRow("words") << "my box" << false;
}

void TestStalkerMiddleware::malformedMacRefusedBeforeAnyRequest()
{
    QFETCH(QString, mac);
    QFETCH(bool, accepted);
    FakePortal portal;
    StalkerApi api(profileFor(portal.baseUrl(), mac), shortTiming());
    const auto failure = failureOf(api.login());
    if (accepted) {
        QVERIFY2(!failure, failure ? qPrintable(failure->message()) : "");
        return;
    }
    QVERIFY(failure);
    QCOMPARE(failure->message(), QStringLiteral("The MAC address must be six pairs of hex digits, like 00:1A:79:12:34:56."));
    // Looks at the server's raw requests and not at the portal's calls, so even a request that is
    // no portal call would be noticed.
    QVERIFY(portal.server.requests.isEmpty());
}

// No GUI is started, only the core application whose event loop the network code needs.
QTEST_GUILESS_MAIN(TestStalkerMiddleware)
#include "test_stalker_middleware.moc"
