/*
 * Drives the Xtream client against a small HTTP server started by the test, and checks both the
 * requests that arrive there and the values or failure texts that come back. A typical test sets a
 * handler that supplies the answers, builds a client for the server's address, and blocks in run()
 * until the coroutine has ended. failureOf() does the same for calls that should fail and turns
 * the exception into text. The server's list of requests shows whether an answer was fetched or
 * came from the client's cache, so counts are checked after the calls. The handler has to be in
 * place before a call, and may be replaced between calls.
 */
#include "providers/xtream/xtream_api.h"
#include "providers/xtream/xtream_records.h"

#include "support/fake_http_server.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>
#include <limits>

namespace {

// Every wait has a limit, so a call that never ends fails its test.
template <typename T>
T run(QCoro::Task<T> task)
{
    // A QCoro task cannot be copied, so it is moved in. Exceptions of the task have to pass
    // through here, since failureOf() catches them one level up.
    return waitFor(std::move(task), 10'000);
}

// The profile is handed out as const, so a test cannot change it behind the client's back. The
// default password "secret" is a word that tests can look for in failure texts.
std::shared_ptr<const XtreamProfile> profileFor(const QString &host, const QString &user = QStringLiteral("alice"),
                                                const QString &password = QStringLiteral("secret"))
{
    auto p = std::make_shared<XtreamProfile>();
    p->host = host;
    p->username = user;
    p->password = password;
    return p;
}

// auth is a QJsonValue because the tests send it as a number, a string and a boolean.
QByteArray authBody(const QJsonValue &auth, const QString &status)
{
    // Numbers are written as strings here, so a login test also covers their conversion: "2" has
    // to arrive as the integer 2.
    QJsonObject info{{"username", "alice"}, {"auth", auth}, {"status", status}, {"exp_date", "1900000000"},
                     {"max_connections", "2"}, {"active_cons", "0"}, {"is_trial", "0"}};
    return QJsonDocument(QJsonObject{{"user_info", info}, {"server_info", QJsonObject{{"url", "x"}}}}).toJson();
}

// Ids count up from 1 in the order of the names, so an id tells the place in the server's list;
// paging() relies on that. The category is "7" in each movie whatever was asked for, so a test
// using another category also shows that movies are not filtered by this field.
QByteArray moviesBody(const QStringList &names)
{
    QJsonArray array;
    int id = 1;
    for (const QString &name : names)
        array.append(QJsonObject{{"stream_id", id++}, {"name", name}, {"category_id", "7"},
                                 {"container_extension", "mkv"}, {"rating", "5"}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Reduces a page to its names, which makes the order of the result easy to compare.
QStringList namesOf(const QList<Movie> &movies)
{
    QStringList out;
    for (const Movie &m : movies)
        out.append(m.name);
    return out;
}

// Runs the task and returns the failure text; fails the test when it succeeds.
template <typename T>
QString failureOf(QCoro::Task<T> task)
{
    // Only the client's own exception type is turned into text. Anything else goes on to the test
    // framework.
    try {
        run(std::move(task));
    } catch (const XtreamException &e) {
        return e.toString();
    }
    // Success is reported as a marker that matches no expected text, so it is the comparison in
    // the caller that fails.
    return QStringLiteral("<no failure>");
}

// Empty for a login, which is the one call that sends no action.
QByteArray actionOf(const FakeRequest &r)
{
    return r.query().queryItemValue(QStringLiteral("action")).toUtf8();
}

QString fixture(const QString &name)
{
    return QStringLiteral(PELICORE_FIXTURES_DIR "/xtream/") + name;
}

// A file that cannot be read gives an empty body. The client then reports an empty response, so
// the test still fails at the call that needed the file.
QByteArray readFixture(const QString &name)
{
    QFile f(fixture(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

// The slots run in the order declared here. Those that need a server or client make their own, so
// neither cached lists nor request counts pass from one test to the next.
class TestXtreamApi : public QObject
{
    Q_OBJECT

private slots:
    void requestShape_data();
    void requestShape();
    void hostWithoutSchemeAndQuery();
    void failures_data();
    void failures();
    void timeoutUsesInjectedLimit();
    void refusesHugeAnswer();
    void followsRedirects();
    void connectionRefusedIsSanitised();
    void sanitize_data();
    void sanitize();
    void loginReadsAccount();
    void liveChannelsFetchedOnceAndFiltered();
    void moviesFetchedOncePerCategory();
    void failedFetchLeavesCacheEmpty();
    void searchRanking_data();
    void searchRanking();
    void viewFollowsQueryChanges();
    void paging_data();
    void paging();
    void seriesSearch();
    void episodesKeepMemberOrder();
    void epgListings();
    void extremeGuideTimes_data();
    void extremeGuideTimes();
    void streamUrls();
    void disposeEndsWaitingCall();
    void realFixtures();
};

void TestXtreamApi::requestShape_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("expectedQuery");
    // The user "al ice" and the password "p+w&d:/?é~" in form encoding: a space becomes +, a real
    // + becomes %2B, and é becomes its two UTF-8 bytes %C3%A9. An unescaped + would be read back
    // as a space, and a bare & would end the password.
    const QByteArray creds = "username=al+ice&password=p%2Bw%26d%3A%2F%3F%C3%A9~";
    QTest::newRow("login") << "login" << creds;
    QTest::newRow("live categories") << "liveCategories" << creds + "&action=get_live_categories";
    QTest::newRow("vod categories") << "vodCategories" << creds + "&action=get_vod_categories";
    QTest::newRow("series categories") << "seriesCategories" << creds + "&action=get_series_categories";
    QTest::newRow("live streams") << "liveChannels" << creds + "&action=get_live_streams";
    QTest::newRow("movies with category") << "moviesCat" << creds + "&action=get_vod_streams&category_id=a+b%26c";
    // An empty category is still sent, with nothing after the equals sign, whereas a query without
    // a category leaves the parameter out, as the next row shows.
    QTest::newRow("movies with empty category") << "moviesEmptyCat" << creds + "&action=get_vod_streams&category_id=";
    QTest::newRow("movies without category") << "moviesAll" << creds + "&action=get_vod_streams";
    QTest::newRow("series") << "series" << creds + "&action=get_series&category_id=9";
    QTest::newRow("series info") << "episodes" << creds + "&action=get_series_info&series_id=42";
    QTest::newRow("short epg") << "shortEpg" << creds + "&action=get_short_epg&stream_id=77&limit=6";
    QTest::newRow("archive epg") << "archiveEpg" << creds + "&action=get_simple_data_table&stream_id=77";
}

// Makes one call by name and compares the request with the row's query byte by byte, so the order
// of the parameters counts too.
void TestXtreamApi::requestShape()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, expectedQuery);

    FakeHttpServer server;
    // An empty list is an acceptable answer to all the calls that send an action. The login needs
    // a valid account, or it would throw before the request is checked.
    server.setHandler([](const FakeRequest &r) {
        if (r.rawQuery().contains("action="))
            return FakeResponse::json("[]");
        return FakeResponse::json(authBody(1, "Active"));
    });
    // Trailing slashes on the host are dropped before the path is added.
    XtreamApi api(profileFor(server.baseUrl() + "//", "al ice", QStringLiteral("p+w&d:/?é~")));
    // The table can hold only data, so it names the call and this map finds the code for it. at()
    // throws on an unknown name, where operator[] would add an empty function.
    const std::map<QString, std::function<void()>> calls{
        {"login", [&] { run(api.login()); }},
        {"liveCategories", [&] { run(api.liveCategories()); }},
        {"vodCategories", [&] { run(api.vodCategories()); }},
        {"seriesCategories", [&] { run(api.seriesCategories()); }},
        {"liveChannels", [&] { run(api.liveChannels()); }},
        {"moviesCat", [&] { run(api.moviesPaged(MoviesQuery{QStringLiteral("a b&c")})); }},
        {"moviesEmptyCat", [&] { run(api.moviesPaged(MoviesQuery{QStringLiteral("")})); }},
        {"moviesAll", [&] { run(api.moviesPaged(MoviesQuery{})); }},
        {"series", [&] { run(api.series(QStringLiteral("9"))); }},
        {"episodes", [&] { run(api.seriesEpisodes(42)); }},
        {"shortEpg", [&] { run(api.shortEpg(77, 6)); }},
        {"archiveEpg", [&] { run(api.archiveEpg(77)); }},
    };
    calls.at(call)();

    // One call makes one request: there is no login beforehand and no second attempt.
    QCOMPARE(server.requests.size(), 1);
    const FakeRequest &r = server.requests.first();
    QCOMPARE(r.method, QByteArray("GET"));
    QCOMPARE(r.path(), QByteArray("/player_api.php"));
    QCOMPARE(r.rawQuery(), expectedQuery);
    QCOMPARE(r.header("User-Agent"), QByteArray("Pelicore/1.0"));
    QCOMPARE(r.header("Accept"), QByteArray("application/json"));
    // The server reads the password back exactly as entered.
    QCOMPARE(r.query().queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), QStringLiteral("p+w&d:/?é~"));
}

void TestXtreamApi::hostWithoutSchemeAndQuery()
{
    // Spaces around the host and the slash at its end are dropped, the port is kept, and https is
    // assumed when no scheme is given. apiUrl() only builds the address, so no server is needed.
    XtreamApi bare(profileFor(QStringLiteral("  tv.example.com:8080/ ")));
    QCOMPARE(bare.apiUrl({{"action", "x"}}).toString(QUrl::FullyEncoded),
             QStringLiteral("https://tv.example.com:8080/player_api.php?username=alice&password=secret&action=x"));
    // An address pasted with a query loses that query: the old user name and x=1 must not travel
    // along with the profile's own credentials. A scheme that was given stays as it is.
    XtreamApi withQuery(profileFor(QStringLiteral("http://tv.example.com/player_api.php?username=old&x=1")));
    const QUrl url = withQuery.apiUrl({});
    QCOMPARE(url.query(QUrl::FullyEncoded), QStringLiteral("username=alice&password=secret"));
    QCOMPARE(url.scheme(), QStringLiteral("http"));
}

// Each row pairs an answer with the exact text the user gets. The rows also fix the order of the
// checks: status first, then an empty body, then the shape, then the account.
void TestXtreamApi::failures_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("404") << "liveCategories" << 404 << QByteArray("not here") << "Server returned HTTP 404.";
    // The body is valid JSON, yet the message is about the status, so the status is looked at
    // before the content.
    QTest::newRow("500") << "login" << 500 << QByteArray("{}") << "Server returned HTTP 500.";
    // A body of white space alone counts as empty rather than as malformed.
    QTest::newRow("white space") << "liveCategories" << 200 << QByteArray(" \r\n\t ") << "Empty response from server.";
    QTest::newRow("empty") << "liveChannels" << 200 << QByteArray() << "Empty response from server.";
    QTest::newRow("html page") << "vodCategories" << 200 << QByteArray("<html><body>Error</body></html>")
                               << "Unexpected response from server.";
    // A list is a proper answer for channels or categories, but a login needs an object.
    QTest::newRow("login list") << "login" << 200 << QByteArray("[1,2]") << "Invalid server response.";
    QTest::newRow("login scalar") << "login" << 200 << QByteArray("true") << "Invalid server response.";
    QTest::newRow("auth 0") << "login" << 200 << authBody(0, "Active") << "Invalid username or password.";
    // JSON true is not accepted in place of 1. The rows further down show that both the number 1
    // and the string "1" are.
    QTest::newRow("auth true") << "login" << 200 << authBody(true, "Active") << "Invalid username or password.";
    QTest::newRow("no user_info") << "login" << 200 << QByteArray("{\"server_info\":{}}")
                                  << "Invalid username or password.";
    // The credentials pass here, and it is the status that stops the login. Its wording is taken
    // over from the server into the message.
    QTest::newRow("banned") << "login" << 200 << authBody("1", "Banned") << "Account is Banned.";
    QTest::newRow("expired") << "login" << 200 << authBody(1, "Expired") << "Account is Expired.";
}

void TestXtreamApi::failures()
{
    QFETCH(QString, call);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);

    FakeHttpServer server;
    server.setHandler([&](const FakeRequest &) {
        FakeResponse r = FakeResponse::text(body, status);
        return r;
    });
    XtreamApi api(profileFor(server.baseUrl()));
    QString text;
    // Names other than the first three end in vodCategories(), so a row for a further call needs a
    // branch of its own.
    if (call == "login")
        text = failureOf(api.login());
    else if (call == "liveCategories")
        text = failureOf(api.liveCategories());
    else if (call == "liveChannels")
        text = failureOf(api.liveChannels());
    else
        text = failureOf(api.vodCategories());
    QCOMPARE(text, expected);
    QCOMPARE(server.requests.size(), 1); // nothing is retried
}

void TestXtreamApi::followsRedirects()
{
    FakeHttpServer server;
    server.setHandler([&](const FakeRequest &request) {
        // The paths are compared whole, so "/moved/player_api.php" matches neither condition and
        // gets the account. The query is carried over to the new place, as a real server would do
        // it.
        if (request.path() == "/player_api.php")
            return FakeResponse::redirect(server.url("/moved/player_api.php?" + QString::fromLatin1(request.rawQuery())).toEncoded());
        // Redirects to the very address that was asked for, which never leads anywhere.
        if (request.path() == "/loop/player_api.php")
            return FakeResponse::redirect(request.target);
        return FakeResponse::json(authBody(1, "Active"));
    });
    XtreamApi api(profileFor(server.baseUrl()));
    const AccountInfo info = waitFor(api.login(), 10'000);
    QVERIFY(info.isActive());
    // Qt may resend a request on a reused connection, so count places, not requests.
    QVERIFY(server.requestCount("/moved/player_api.php") >= 1);
    // The two counts add up to all requests, so no other path was asked for.
    QCOMPARE(server.requestCount("/player_api.php") + server.requestCount("/moved/player_api.php"),
             int(server.requests.size()));
    // Remembered so that the limit at the end counts only the requests of the loop.
    const qsizetype before = server.requests.size();

    // A redirect loop ends after a few hops with a failure, not a hang.
    XtreamApi looping(profileFor(server.baseUrl() + QStringLiteral("/loop")));
    const QString text = failureOf(looping.login());
    QVERIFY2(text.startsWith(QStringLiteral("Network error: ")), qPrintable(text));
    // The password is part of each address in the loop, so an error text that quoted the address
    // unmasked would show it.
    QVERIFY(!text.contains(QStringLiteral("secret")));
    // Five hops are allowed (Qt's own default is 50); Qt may resend a request on a
    // reused connection, so allow a few more than six for the loop.
    QVERIFY2(server.requests.size() - before <= 12, QByteArray::number(server.requests.size() - before).constData());
}

void TestXtreamApi::refusesHugeAnswer()
{
    // A 300 MB list is announced; the client gives up at once instead of
    // waiting to hold it all.
    FakeHttpServer server;
    server.setHandler([&](const FakeRequest &) {
        FakeResponse r = FakeResponse::json(QByteArray(4096, ' '));
        // Announces 314572800 bytes while 4096 are sent before the answer stalls. The client can
        // therefore refuse only by the announced length, and a plain timeout would give a
        // different text.
        r.headers.append({"Content-Length", QByteArray::number(300LL * 1024 * 1024)});
        r.stall = true;
        r.stallAfterBytes = 4096;
        return r;
    });
    XtreamApi api(profileFor(server.baseUrl()));
    QCOMPARE(failureOf(api.liveChannels()), QStringLiteral("The server's answer is too large to load."));
    // A page limit of 10 makes no difference: it is not part of the request, and the whole list
    // has to be loaded before a page can be cut from it.
    MoviesQuery query;
    query.limit = 10;
    QCOMPARE(failureOf(api.moviesPaged(query)), QStringLiteral("The server's answer is too large to load."));
}

void TestXtreamApi::timeoutUsesInjectedLimit()
{
    FakeHttpServer server;
    // Head and a part of the body arrive, the rest never does: the limit
    // covers the complete answer.
    server.setHandler([](const FakeRequest &) {
        // The body has 4002 bytes and stops after 100, so the client has already received
        // something when the limit runs out.
        FakeResponse r = FakeResponse::json(QByteArray(4000, ' ') + "[]");
        r.stall = true;
        r.stallAfterBytes = 100;
        return r;
    });
    XtreamApi api(profileFor(server.baseUrl()));
    // Checks the default of 25 seconds before shortening it, so that the rest of the test does not
    // have to wait that long.
    QCOMPARE(api.responseLimit(), std::chrono::milliseconds(25'000));
    api.setResponseLimit(std::chrono::milliseconds(300));
    QCOMPARE(failureOf(api.liveCategories()), QStringLiteral("Server did not respond. Check your connection."));

    // Here nothing arrives for five seconds, not even the head. The 300 ms set above still apply,
    // and the message is the same as for an answer that stops halfway.
    server.setHandler([](const FakeRequest &) {
        FakeResponse r = FakeResponse::json("[]");
        r.delayMs = 5'000;
        return r;
    });
    QCOMPARE(failureOf(api.login()), QStringLiteral("Server did not respond. Check your connection."));
}

void TestXtreamApi::connectionRefusedIsSanitised()
{
    quint16 port = 0;
    {
        // The inner block ends the server before the client is made, which leaves a port that was
        // free a moment ago and where nobody should be listening.
        FakeHttpServer server; // take a free port, then close it
        port = server.port();
    }
    XtreamApi api(profileFor(QStringLiteral("http://127.0.0.1:%1").arg(port), "alice", "hunter2"));
    const QString text = failureOf(api.login());
    QVERIFY2(text.startsWith(QLatin1String("Network error: ")), qPrintable(text));
    // There must be a reason after the prefix, not the prefix alone.
    QVERIFY(text.size() > QStringLiteral("Network error: ").size());
    QVERIFY(!text.contains(QLatin1String("hunter2")));
}

// Raw texts as network errors phrase them, each with what may be shown to the user. The prefix
// "Network error: " is added in all the rows.
void TestXtreamApi::sanitize_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("expected");
    // The text is cut from the comma before "uri=" onwards, which takes the address and its
    // credentials away as a whole.
    QTest::newRow("uri cut and credentials masked")
        << "Connection refused (OS Error: errno = 111), address = h, port = 1, "
           "uri=http://h/player_api.php?username=bob&password=hunter2"
        << "Network error: Connection refused (OS Error: errno = 111), address = h, port = 1";
    // An address elsewhere in the text stays, but the values of username and password become ***.
    // Masking ends at the next &, so action=x remains readable.
    QTest::newRow("credentials in the text")
        << "Error transferring http://h/player_api.php?username=bob&password=p%2B1&action=x - server replied: Bad"
        << "Network error: Error transferring http://h/player_api.php?username=***&password=***&action=x - server "
           "replied: Bad";
    // A space ends the value as well; without that rule the remainder of the message would be
    // swallowed.
    QTest::newRow("password ends at space")
        << "failed password=abc def" << "Network error: failed password=*** def";
    QTest::newRow("plain") << "Host not found" << "Network error: Host not found";
}

void TestXtreamApi::sanitize()
{
    QFETCH(QString, raw);
    QFETCH(QString, expected);
    // A static function, so neither a client nor a server is needed.
    QCOMPARE(XtreamApi::_sanitize(raw), expected);
}

void TestXtreamApi::loginReadsAccount()
{
    FakeHttpServer server;
    // auth is the string "1" here, which has to count as a successful login just like the number.
    server.setHandler([](const FakeRequest &) { return FakeResponse::json(authBody("1", "Active")); });
    XtreamApi api(profileFor(server.baseUrl()));
    const AccountInfo account = run(api.login());
    QCOMPARE(account.username, QStringLiteral("alice"));
    QCOMPARE(account.status, QStringLiteral("Active"));
    QCOMPARE(account.maxConnections, 2);
    QVERIFY(account.expiresAt.has_value());
    QCOMPARE(account.expiresAt->toSecsSinceEpoch(), 1900000000);
    // Two answers that have nothing to do with the account: a live address needs no extra headers,
    // and a movie from this kind of provider has no seasons.
    QVERIFY(run(api.liveUrl(LiveChannel{})).headers.isEmpty());
    QCOMPARE(run(api.movieHasSeasons(Movie{})), false);
}

void TestXtreamApi::liveChannelsFetchedOnceAndFiltered()
{
    FakeHttpServer server;
    server.setHandler([](const FakeRequest &) {
        // Ids come as numbers and as strings, one category is not a number, and one entry is not
        // an object at all. That entry is dropped and the others are kept, so five elements give
        // four channels.
        return FakeResponse::json(R"([
            {"stream_id": 1, "name": "One", "category_id": "5"},
            "not an object",
            {"stream_id": "2", "name": "Two", "category_id": "5", "category_ids": [12, 13]},
            {"stream_id": 3, "name": "Three", "category_id": "12", "tv_archive": 1},
            {"stream_id": 4, "name": "Four", "category_id": "abc"}
        ])");
    });
    XtreamApi api(profileFor(server.baseUrl()));
    const QList<LiveChannel> all = run(api.liveChannels());
    QCOMPARE(all.size(), 4);
    QCOMPARE(all.at(1).id, 2);
    QVERIFY(all.at(2).hasArchive);
    // An empty category means the whole list, the same as no category.
    QCOMPARE(run(api.liveChannels(QStringLiteral(""))).size(), 4);
    // The second channel matches through category_ids although its category_id is "5"; the third
    // matches through category_id alone. Both fields have to be looked at, and the server's order
    // is kept.
    const QList<LiveChannel> in12 = run(api.liveChannels(QStringLiteral("12")));
    QCOMPARE(in12.size(), 2);
    QCOMPARE(in12.at(0).id, 2);
    QCOMPARE(in12.at(1).id, 3);
    QCOMPARE(run(api.liveChannels(QStringLiteral("abc"))).size(), 1);
    // An unknown category gives an empty list and not a failure.
    QCOMPARE(run(api.liveChannels(QStringLiteral("nothing"))).size(), 0);
    // Five calls, one request: the categories are picked from the list held by the client.
    QCOMPARE(server.requests.size(), 1);
}

void TestXtreamApi::moviesFetchedOncePerCategory()
{
    FakeHttpServer server;
    server.setHandler([](const FakeRequest &) { return FakeResponse::json(moviesBody({"A", "B", "C"})); });
    XtreamApi api(profileFor(server.baseUrl()));
    MoviesQuery q{QStringLiteral("7")};
    q.limit = 2;
    QCOMPARE(run(api.moviesPaged(q)).items.size(), 2);
    // The search leaves just "C", so offset 2 lies past the end of the result. total still counts
    // all the matches and is 1, whatever part the page shows.
    q.offset = 2;
    q.search = QStringLiteral("c");
    q.sort = SortMode::nameDesc;
    QCOMPARE(run(api.moviesPaged(q)).total, 1);
    QCOMPARE(server.requests.size(), 1);
    // Another category is another entry.
    run(api.moviesPaged(MoviesQuery{QStringLiteral("8")}));
    QCOMPARE(server.requests.size(), 2);
    // Asking for the first category again after the second makes no request, so the newer list has
    // not pushed out the older one.
    run(api.moviesPaged(MoviesQuery{QStringLiteral("7")}));
    QCOMPARE(server.requests.size(), 2);
}

void TestXtreamApi::failedFetchLeavesCacheEmpty()
{
    FakeHttpServer server;
    int calls = 0;
    server.setHandler([&](const FakeRequest &) {
        // The first request fails and the later ones succeed, so a client that remembered the
        // failure would not recover.
        if (++calls == 1)
            return FakeResponse::text("busy", 503);
        return FakeResponse::json(moviesBody({"A"}));
    });
    XtreamApi api(profileFor(server.baseUrl()));
    QCOMPARE(failureOf(api.moviesPaged(MoviesQuery{})), QStringLiteral("Server returned HTTP 503."));
    QCOMPARE(run(api.moviesPaged(MoviesQuery{})).total, 1);
    // Starts the count again so that the first request for live channels fails too.
    calls = 0;
    QCOMPARE(failureOf(api.liveChannels()), QStringLiteral("Server returned HTTP 503."));
    run(api.liveChannels());
    // Two failed and two good fetches. Fewer would mean that a failure had been stored as an
    // answer.
    QCOMPARE(server.requests.size(), 4);
}

// All rows search the same eight names, listed in searchRanking(). The expected lists check which
// names match as well as their order.
void TestXtreamApi::searchRanking_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("sort");
    // In the first row "Star Wars" and "STAR WARS: A New Hope" start with the query, "Lego star
    // wars" and "The Star Wars Holiday" contain it, and "Starwars" and "Wars of the Star" merely
    // have both words. Within a rank the names are ordered without regard to case. Spaces around
    // the query are ignored.
    QTest::addColumn<QStringList>("expected");
    // Both words anywhere count ("Starwars" too); a name starting with the
    // whole query ranks first, then one containing it, then the rest.
    QTest::newRow("ranked, default order")
        << "  STAR wars " << int(SortMode::defaultOrder)
        << QStringList{"Star Wars", "STAR WARS: A New Hope", "Lego star wars", "The Star Wars Holiday", "Starwars",
                       "Wars of the Star"};
    // When the user picks an order, the ranks no longer count. "Lego star wars" comes first
    // although it does not start with the query.
    QTest::newRow("name order wins over relevance")
        << "star wars" << int(SortMode::nameAsc)
        << QStringList{"Lego star wars", "Star Wars", "STAR WARS: A New Hope", "Starwars", "The Star Wars Holiday",
                       "Wars of the Star"};
    // The whole query keeps its inner spaces, so no name contains it and
    // only the name order remains.
    QTest::newRow("inner spaces")
        << "star   wars" << int(SortMode::defaultOrder)
        << QStringList{"Lego star wars", "Star Wars", "STAR WARS: A New Hope", "Starwars", "The Star Wars Holiday",
                       "Wars of the Star"};
    QTest::newRow("single word keeps ranking")
        << "trek" << int(SortMode::defaultOrder) << QStringList{"Star Trek"};
    // A search of blanks is no search, so nothing is filtered out and the list is not sorted.
    QTest::newRow("no search keeps server order")
        << "   " << int(SortMode::defaultOrder)
        << QStringList{"The Star Wars Holiday", "Wars of the Star", "Star Trek", "STAR WARS: A New Hope",
                       "Lego star wars", "Star Wars", "Starwars", "Empire"};
    QTest::newRow("no match") << "jedi" << int(SortMode::defaultOrder) << QStringList{};
}

void TestXtreamApi::searchRanking()
{
    QFETCH(QString, search);
    QFETCH(int, sort);
    QFETCH(QStringList, expected);
    FakeHttpServer server;
    // The server's order agrees with neither the ranks nor the names, so a step that forgot to
    // sort would show.
    server.setHandler([](const FakeRequest &) {
        return FakeResponse::json(moviesBody({"The Star Wars Holiday", "Wars of the Star", "Star Trek",
                                              "STAR WARS: A New Hope", "Lego star wars", "Star Wars", "Starwars",
                                              "Empire"}));
    });
    XtreamApi api(profileFor(server.baseUrl()));
    MoviesQuery q;
    q.search = search;
    // The table carries the order as a plain int, which is turned back into the enum here.
    q.sort = SortMode(sort);
    // More than the eight names, so one page holds the whole result.
    q.limit = 100;
    QCOMPARE(namesOf(run(api.moviesPaged(q)).items), expected);
}

// Sends a series of queries to one client, changing the order, the search and the category in
// turn. A filtered or sorted list kept from an earlier query must not be handed out for a later
// one.
void TestXtreamApi::viewFollowsQueryChanges()
{
    FakeHttpServer server;
    server.setHandler([](const FakeRequest &r) {
        if (r.query().queryItemValue("category_id") == "2")
            return FakeResponse::json(moviesBody({"Zeta star", "Alpha star"}));
        return FakeResponse::json(moviesBody({"b star", "a star", "c moon"}));
    });
    XtreamApi api(profileFor(server.baseUrl()));
    MoviesQuery q{QStringLiteral("1")};
    q.search = QStringLiteral("star");
    q.sort = SortMode::nameAsc;
    QCOMPARE(namesOf(run(api.moviesPaged(q)).items), (QStringList{"a star", "b star"}));
    q.sort = SortMode::nameDesc;
    QCOMPARE(namesOf(run(api.moviesPaged(q)).items), (QStringList{"b star", "a star"}));
    q.search = QStringLiteral("moon");
    QCOMPARE(namesOf(run(api.moviesPaged(q)).items), (QStringList{"c moon"}));
    // The category and the search change together while the order stays descending, so the result
    // is "Zeta star" before "Alpha star".
    q.categoryId = QStringLiteral("2");
    q.search = QStringLiteral("star");
    QCOMPARE(namesOf(run(api.moviesPaged(q)).items), (QStringList{"Zeta star", "Alpha star"}));
    // Back to a category already loaded, but with the search and order in force now; the last
    // result for this category was "c moon".
    q.categoryId = QStringLiteral("1");
    QCOMPARE(namesOf(run(api.moviesPaged(q)).items), (QStringList{"b star", "a star"}));
}

// The rows page through 50 movies with ids 1 to 50. For rows without items firstId is a filler
// that is not checked.
void TestXtreamApi::paging_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("firstId");
    QTest::addColumn<bool>("hasMore");
    QTest::newRow("first page") << qint64(0) << qint64(20) << 20 << qint64(1) << true;
    // 30 + 20 reaches exactly 50, so there is nothing more to load even though the page is full.
    QTest::newRow("last full page") << qint64(30) << qint64(20) << 20 << qint64(31) << false;
    // 40 + 20 passes the end, and the page is cut to the ten movies that are left.
    QTest::newRow("short tail") << qint64(40) << qint64(20) << 10 << qint64(41) << false;
    QTest::newRow("past the end") << qint64(60) << qint64(20) << 0 << qint64(0) << false;
    QTest::newRow("at the end") << qint64(50) << qint64(1) << 0 << qint64(0) << false;
    // The page covers positions -5 to 4, of which 0 to 4 exist. The part before the start is lost
    // and not made up for at the end, so five items come back instead of ten.
    QTest::newRow("negative offset") << qint64(-5) << qint64(10) << 5 << qint64(1) << true;
}

void TestXtreamApi::paging()
{
    QFETCH(qint64, offset);
    QFETCH(qint64, limit);
    QFETCH(int, count);
    QFETCH(qint64, firstId);
    QFETCH(bool, hasMore);
    QStringList names;
    for (int i = 1; i <= 50; ++i)
        names.append(QStringLiteral("Movie %1").arg(i));
    FakeHttpServer server;
    server.setHandler([&](const FakeRequest &) { return FakeResponse::json(moviesBody(names)); });
    XtreamApi api(profileFor(server.baseUrl()));
    MoviesQuery q;
    q.offset = offset;
    q.limit = limit;
    const PagedResult<Movie> page = run(api.moviesPaged(q));
    QCOMPARE(page.items.size(), count);
    // first() must not be called on an empty list, which is what the rows at or past the end give.
    if (count)
        QCOMPARE(page.items.first().id, firstId);
    QCOMPARE(page.hasMore, hasMore);
    // The total belongs to the whole list and is 50 in each row, even when the page itself is
    // empty.
    QCOMPARE(page.total, std::optional<qint64>(50));
}

void TestXtreamApi::seriesSearch()
{
    FakeHttpServer server;
    server.setHandler([](const FakeRequest &) {
        // The bare 5 is dropped, so three series remain of four elements. The id given as a string
        // is accepted.
        return FakeResponse::json(R"([{"series_id": 1, "name": "Better Call Saul"}, 5,
                                      {"series_id": "2", "name": "Call the Midwife", "cover": ""},
                                      {"series_id": 3, "name": "Breaking Bad", "cover": "http://x/c.jpg"}])");
    });
    XtreamApi api(profileFor(server.baseUrl()));
    const QList<Series> all = run(api.series());
    QCOMPARE(all.size(), 3);
    // An empty cover address counts as no cover, which spares callers from trying to load it.
    QVERIFY(!all.at(1).coverUrl.has_value());
    const QList<Series> found = run(api.series(QString(), QStringLiteral("CALL")));
    QCOMPARE(found.size(), 2);
    // The search ignores case and ranks as it does for movies: the name starting with the query
    // comes before the one that has it in the middle, against the order of the server.
    QCOMPARE(found.at(0).name, QStringLiteral("Call the Midwife"));
    QCOMPARE(found.at(1).name, QStringLiteral("Better Call Saul"));
    // Series lists are not cached.
    QCOMPARE(server.requests.size(), 2);
    // Without a category the parameter is left out and not sent empty.
    QVERIFY(!server.requests.first().rawQuery().contains("category_id"));
}

void TestXtreamApi::episodesKeepMemberOrder()
{
    FakeHttpServer server;
    server.setHandler([](const FakeRequest &) {
        // The seasons stand in the order 2, 10, 1, x. QJsonObject keeps its keys sorted, so the
        // order cannot be had from it and has to come from the text of the answer.
        return FakeResponse::json(R"({"info": {}, "episodes": {
            "2": [{"id": "201", "episode_num": 1, "title": "Two-one", "container_extension": "mkv",
                   "info": {"movie_image": "http://x/i.jpg"}}],
            "10": [{"id": "1001", "episode_num": "3"}],
            "1": [{"id": "101", "episode_num": 1}, "junk", {"id": 102, "episode_num": 2, "info": []}],
            "x": [{"id": "900"}],
            "s\u0031": {"not": "a list"}
        }})");
    });
    XtreamApi api(profileFor(server.baseUrl()));
    const SeasonList seasons = run(api.seriesEpisodes(42));
    // Five members give four seasons, because the last one does not hold a list.
    QCOMPARE(seasons.size(), 4);
    QCOMPARE(seasons.at(0).first, 2);
    QCOMPARE(seasons.at(1).first, 10);
    QCOMPARE(seasons.at(2).first, 1);
    // A member name that is not a number becomes season 0, so its episodes are still reachable.
    QCOMPARE(seasons.at(3).first, 0);
    QCOMPARE(seasons.at(0).second.at(0).title, QStringLiteral("Two-one"));
    QCOMPARE(seasons.at(0).second.at(0).extension, QStringLiteral("mkv"));
    QCOMPARE(seasons.at(0).second.at(0).season, 2);
    // This episode has no title, so one is made from its number, here given as the string "3".
    QCOMPARE(seasons.at(1).second.at(0).title, QStringLiteral("Episode 3"));
    // "junk" is dropped, while the episode whose info is a list instead of an object is kept.
    QCOMPARE(seasons.at(2).second.size(), 2);
    // The id was the number 102 and comes back as text, the form in which episodes hold their ids.
    QCOMPARE(seasons.at(2).second.at(1).id, QStringLiteral("102"));
    QCOMPARE(seasons.at(3).second.at(0).id, QStringLiteral("900"));

    // A later member with the same number replaces the earlier one in place.
    server.setHandler([](const FakeRequest &) {
        return FakeResponse::json(
            R"({"episodes": {"1": [{"id": "a"}], "2": [{"id": "b"}], "01": [{"id": "c"}, {"id": "d"}]}})");
    });
    const SeasonList replaced = run(api.seriesEpisodes(1));
    // "1" and "01" are both season 1. The later member supplies the episodes c and d, but the
    // season keeps its first place ahead of season 2.
    QCOMPARE(replaced.size(), 2);
    QCOMPARE(replaced.at(0).first, 1);
    QCOMPARE(replaced.at(0).second.size(), 2);
    QCOMPARE(replaced.at(0).second.at(0).id, QStringLiteral("c"));

    // Three answers without usable episodes: an empty list in place of the object, a list at the
    // top, and an object that lacks the member. They mean no episodes, not a failure.
    for (const QByteArray &shape : {QByteArray(R"({"episodes": []})"), QByteArray("[]"), QByteArray(R"({"a":1})")}) {
        server.setHandler([shape](const FakeRequest &) { return FakeResponse::json(shape); });
        QVERIFY(run(api.seriesEpisodes(1)).isEmpty());
    }
}

void TestXtreamApi::epgListings()
{
    FakeHttpServer server;
    server.setHandler([](const FakeRequest &r) {
        // A server may answer with a bare list when it has nothing to tell. That has to read as no
        // entries.
        if (r.query().queryItemValue("stream_id") == "1")
            return FakeResponse::json("[]");
        // The title is sent in Base64 and has to come back as "News". The 3 after the entry is
        // dropped.
        return FakeResponse::json(R"({"epg_listings": [
            {"title": "TmV3cw==", "start": "2024-05-01 20:30:00", "start_timestamp": "1714595400",
             "stop_timestamp": "1714598100", "has_archive": 1}, 3]})");
    });
    XtreamApi api(profileFor(server.baseUrl()));
    const QList<EpgEntry> entries = run(api.shortEpg(2));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().title, QStringLiteral("News"));
    // 1714598100 - 1714595400 is 2700 seconds, or 45 minutes.
    QCOMPARE(entries.first().durationMinutes(), 45);
    QVERIFY(entries.first().hasArchive);
    QCOMPARE(run(api.archiveEpg(2)).size(), 1);
    QVERIFY(run(api.shortEpg(1)).isEmpty());
    // The call named no limit, so the default of 2 is sent.
    QVERIFY(server.requests.first().rawQuery().endsWith("&stream_id=2&limit=2"));
}

// Guide times near the 64-bit limits, negative or zero: outside 1970…9999
// they count as absent, so no duration is worked out from them (the minutes
// of the catch-up address are 0), and nothing overflows.
void TestXtreamApi::extremeGuideTimes_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<bool>("hasStart");
    QTest::addColumn<bool>("hasStop");
    QTest::addColumn<qint64>("minutes");
    // The times travel as strings, so the limits are written as text here. As JSON numbers they
    // could lose digits on the way.
    const QString max = QString::number(std::numeric_limits<qint64>::max());
    const QString min = QString::number(std::numeric_limits<qint64>::min());
    QTest::newRow("min to max") << min << max << false << false << qint64(0);
    QTest::newRow("max to min") << max << min << false << false << qint64(0);
    QTest::newRow("max - 1 to max") << QString::number(std::numeric_limits<qint64>::max() - 1) << max << false << false << qint64(0);
    // The two times are judged one by one: the start is out of range, while a stop of 0 is valid.
    // With one of them absent, the minutes are 0.
    QTest::newRow("min + 1 to 0") << QString::number(std::numeric_limits<qint64>::min() + 1) << "0" << false << true << qint64(0);
    QTest::newRow("real start, max stop") << "1714595400" << max << true << false << qint64(0);
    QTest::newRow("negative start") << "-60" << "1714598100" << false << true << qint64(0);
    // Zero is a real time, the start of 1970, and must not be mistaken for a missing one.
    QTest::newRow("zero to an hour") << "0" << "3600" << true << true << qint64(60);
    // 253402300799 is the last second of the year 9999. It falls one second short of 4223371680
    // full minutes, so the expected value shows that the minutes are rounded rather than cut off.
    QTest::newRow("whole range") << "0" << "253402300799" << true << true << qint64(4223371680);
    QTest::newRow("real programme") << "1714595400" << "1714598100" << true << true << qint64(45);
}

void TestXtreamApi::extremeGuideTimes()
{
    QFETCH(QString, start);
    QFETCH(QString, stop);
    QFETCH(bool, hasStart);
    QFETCH(bool, hasStop);
    QFETCH(qint64, minutes);
    FakeHttpServer server;
    // Only the two timestamps vary. The start text stays the same, and the catch-up address still
    // takes its date and time from it when the timestamp is unusable.
    const QByteArray body = R"({"epg_listings": [{"title": "TmV3cw==", "start": "2024-05-01 20:30:00", "start_timestamp": ")"
        + start.toUtf8() + R"(", "stop_timestamp": ")" + stop.toUtf8() + R"(", "has_archive": 1}]})";
    server.setHandler([body](const FakeRequest &) { return FakeResponse::json(body); });
    XtreamApi api(profileFor(server.baseUrl(), QStringLiteral("bob"), QStringLiteral("pw")));
    const QList<EpgEntry> entries = run(api.archiveEpg(7));
    QCOMPARE(entries.size(), 1);
    const EpgEntry &e = entries.first();
    // The seconds and the date made from them have to be present or absent together, so code may
    // test either one.
    QCOMPARE(e.startSeconds.has_value(), hasStart);
    QCOMPARE(e.start.has_value(), hasStart);
    QCOMPARE(e.stopSeconds.has_value(), hasStop);
    QCOMPARE(e.stop.has_value(), hasStop);
    LiveChannel channel;
    channel.id = 7;
    // The minutes come from the timestamps, and "2024-05-01 20:30:00" turns into
    // "2024-05-01:20-30". arg() applies to the literal alone, so the server's address is not
    // searched for place markers.
    const QString expected = server.baseUrl() + QStringLiteral("/timeshift/bob/pw/%1/2024-05-01:20-30/7.m3u8").arg(minutes);
    QCOMPARE(run(api.catchupUrl(channel, e)).url, expected);
    // The same programme made elsewhere, with its raw times, gives the same address.
    const EpgEntry raw = xtream::epgEntryOf(QJsonObject{{"start", "2024-05-01 20:30:00"},
                                                        {"start_timestamp", start},
                                                        {"stop_timestamp", stop}});
    QCOMPARE(run(api.catchupUrl(channel, raw)).url, expected);
}

void TestXtreamApi::streamUrls()
{
    // No request is needed for any of these addresses. The host has no scheme and ends in a slash,
    // so https is put in front and the slash is dropped; the @ of the password is expected
    // unescaped in the path.
    XtreamApi api(profileFor(QStringLiteral("tv.example.com/"), QStringLiteral("bob"), QStringLiteral("p@ss")));
    LiveChannel channel;
    channel.id = 77;
    QCOMPARE(run(api.liveUrl(channel)).url, QStringLiteral("https://tv.example.com/live/bob/p@ss/77.m3u8"));
    // Movies and episodes end in the extension their record carries, while the live address above
    // ends in m3u8.
    Movie movie;
    movie.id = 5;
    movie.extension = QStringLiteral("mkv");
    QCOMPARE(run(api.movieUrl(movie)).url, QStringLiteral("https://tv.example.com/movie/bob/p@ss/5.mkv"));
    Episode episode;
    episode.id = QStringLiteral("9001");
    episode.extension = QStringLiteral("mp4");
    QCOMPARE(run(api.episodeUrl(episode)).url, QStringLiteral("https://tv.example.com/series/bob/p@ss/9001.mp4"));
    // The entry is made by the same function that reads guide answers, so its times are filled in
    // as they would be from a server. They lie 2700 seconds apart, hence the 45 in the address.
    const EpgEntry entry = xtream::epgEntryOf(QJsonObject{{"title", ""},
                                                          {"start", "2024-05-01 20:30:00"},
                                                          {"start_timestamp", "1714595400"},
                                                          {"stop_timestamp", "1714598100"}});
    QCOMPARE(run(api.catchupUrl(channel, entry)).url,
             QStringLiteral("https://tv.example.com/timeshift/bob/p@ss/45/2024-05-01:20-30/77.m3u8"));
}

void TestXtreamApi::disposeEndsWaitingCall()
{
    FakeHttpServer server;
    server.setHandler([](const FakeRequest &) {
        FakeResponse r = FakeResponse::json("[]");
        // The answer never completes, so the call can end only because the client is disposed of.
        r.stall = true;
        return r;
    });
    XtreamApi api(profileFor(server.baseUrl()));
    // The timer fires while failureOf() is waiting, since that wait runs the event loop. With the
    // client as context object, the timer is dropped if the client goes first.
    QTimer::singleShot(100, &api, [&api] { api.dispose(); });
    const QString text = failureOf(api.liveCategories());
    QVERIFY2(text.startsWith(QLatin1String("Network error: ")), qPrintable(text));

    // A client destroyed while a call waits lets the call end instead of hanging.
    auto doomed = std::make_unique<XtreamApi>(profileFor(server.baseUrl()));
    // The server is the context object this time, as the client is the very thing to be destroyed.
    // doomed is captured by reference because the test keeps ownership and looks at it afterwards.
    QTimer::singleShot(100, &server, [&doomed] { doomed.reset(); });
    QVERIFY(failureOf(doomed->liveChannels()) != QLatin1String("<no failure>"));
    // Shows that the timer did run, so the failure was not some earlier one with the client still
    // alive.
    QVERIFY(!doomed);
}

void TestXtreamApi::realFixtures()
{
    // The recordings may be absent, in which case the test is skipped and not failed.
    if (!QDir(QStringLiteral(PELICORE_FIXTURES_DIR "/xtream")).exists())
        QSKIP("recorded Xtream fixtures are not available");
    FakeHttpServer server;
    server.setHandler([](const FakeRequest &r) {
        // One server plays all the parts by choosing a file for the action. An action without a
        // file gets a 404, so a call added below needs its recording named here.
        const QByteArray action = actionOf(r);
        if (action.isEmpty())
            return FakeResponse::json(readFixture("hellraiser_auth.json"));
        if (action == "get_live_streams")
            return FakeResponse::json(readFixture("eternal_get_live_streams.json"));
        if (action == "get_live_categories")
            return FakeResponse::json(readFixture("eternal_get_live_categories.json"));
        if (action == "get_vod_streams")
            return FakeResponse::json(readFixture("hellraiser_get_vod_streams.json"));
        if (action == "get_series")
            return FakeResponse::json(readFixture("tnt_get_series.json"));
        if (action == "get_series_categories")
            return FakeResponse::json(readFixture("hellraiser_get_series_categories.json"));
        return FakeResponse::text("", 404);
    });
    XtreamApi api(profileFor(server.baseUrl()));
    const AccountInfo account = run(api.login());
    QVERIFY(account.isActive());
    // The counts in this test are those of the recorded files. Replacing a recording means
    // changing its number as well.
    QCOMPARE(run(api.liveCategories()).size(), 29);
    const QList<LiveChannel> channels = run(api.liveChannels());
    QCOMPARE(channels.size(), 2607);
    // Checks that the archive flag is read from real data too, without fixing how many channels
    // have it.
    QVERIFY(std::any_of(channels.cbegin(), channels.cend(), [](const LiveChannel &c) { return c.hasArchive; }));
    const PagedResult<Movie> movies = run(api.moviesPaged(MoviesQuery{}));
    QCOMPARE(movies.total, 1);
    QVERIFY(!movies.items.first().name.isEmpty());
    QCOMPARE(run(api.series()).size(), 106);
    QCOMPARE(run(api.seriesCategories()).size(), 52);

    // The eternal account never expires.
    server.setHandler([](const FakeRequest &) { return FakeResponse::json(readFixture("eternal_auth.json")); });
    XtreamApi eternal(profileFor(server.baseUrl()));
    const AccountInfo never = run(eternal.login());
    // An account without an end has no date at all, so callers must check for a value before using
    // expiresAt.
    QVERIFY(!never.expiresAt.has_value());
}

// Starts a Qt application without a GUI, which still has the event loop that the sockets and
// timers need. The moc output is included below because the class is defined in this source file.
QTEST_GUILESS_MAIN(TestXtreamApi)
#include "test_xtream_api.moc"
