/*
 * Runs the command-line program against a fake Xtream server and checks its exit code, output and
 * error text. init() gives each data row a fresh server and an empty data folder, so request
 * counts and stored files start from nothing. A test builds the arguments, runCli() puts the data
 * folder in front, and answer() replies to whatever the program asks. The recorded requests then
 * show how far a command got before it printed or failed.
 */
#include "support/cli_runner.h"
#include "support/fake_http_server.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The plus sign puts the encoding of the login to the test: form-style queries can read a bare
// plus as a space, and answer() accepts just this text.
const QString kPassword = QStringLiteral("s3cr3t+pw");

// The login reply: auth is 1 for an accepted login and 0 for a refused one. Numbers sent as
// strings must come out as numbers, "2" as maxConnections 2. Trial flag, open connections and
// output formats are left out, so the login row shows their defaults.
QByteArray authBody(int auth)
{
    return QJsonDocument(QJsonObject{{"user_info", QJsonObject{{"username", "alice"}, {"auth", auth},
                                                               {"status", "Active"}, {"exp_date", "1900000000"},
                                                               {"max_connections", "2"}}}})
        .toJson(QJsonDocument::Compact);
}

// A small Xtream server: answers by action (defined at the end).
FakeResponse answer(const FakeRequest &r);

} // namespace

class TestCliXtream : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void listings_data();
    void listings();
    void failures_data();
    void failures();
    void streamUrlHidesCredentials();
    void passwordFromStandardInput();

private:
    CliRun runCli(const QStringList &serviceAndCommand, const QByteArray &input = QByteArray());
    // The service arguments that go before a command. A single dash as the password makes the
    // program read it from standard input.
    QStringList xtream(const QString &password = kPassword) const
    {
        return {QStringLiteral("--xtream"), m_server->baseUrl(), QStringLiteral("alice"), password};
    }

    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<QTemporaryDir> m_dataDir;
};

void TestCliXtream::init()
{
    m_server = std::make_unique<FakeHttpServer>();
    m_server->setHandler(&answer);
    m_dataDir = std::make_unique<QTemporaryDir>();
}

CliRun TestCliXtream::runCli(const QStringList &serviceAndCommand, const QByteArray &input)
{
    return runCliProcess(QStringList{QStringLiteral("--data-dir"), m_dataDir->path()} + serviceAndCommand, input);
}

// The expected text is the compact JSON as printed, so key order and default values count too.
// EXPIRES, START and STOP are markers that listings() replaces, since local time texts depend on
// the machine's time zone.
void TestCliXtream::listings_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("login") << QStringList{"login"}
                           << QByteArray(R"({"username":"alice","status":"Active","isTrial":false,)"
                                         R"("activeConnections":0,"maxConnections":2,"expiresAt":"EXPIRES",)"
                                         R"("outputFormats":["hls"]})");
    // The second category arrives with a numeric id and no name: 13 becomes the text "13" and the
    // name becomes Unnamed.
    QTest::newRow("live categories")
        << QStringList{"live-categories"}
        << QByteArray(R"([{"id":"12","name":"News","censored":false},{"id":"13","name":"Unnamed","censored":false}])");
    // Of the two channels sent, 78 belongs to category 14 and is dropped. tv_archive 1 becomes
    // hasArchive true.
    QTest::newRow("channels of a category")
        << QStringList{"live-channels", "--category", "12"}
        << QByteArray(R"([{"id":77,"name":"News 24","logoUrl":"http://img/n.png","categoryId":"12",)"
                      R"("categoryIdList":[],"number":0,"hasArchive":true,"cmd":"","censored":false}])");
    // Words match in any order and case: Star Wars, Lego Star Wars and Wars of the Star fit, Alien
    // does not, so total is 3. Sorted by name, the limit of 2 leaves Wars of the Star over and
    // hasMore is true. A film without an extension gets mp4.
    QTest::newRow("movies searched and sorted")
        << QStringList{"movies", "--search", "STAR wars", "--sort", "nameAsc", "--limit", "2"}
        << QByteArray(R"({"items":[)"
                      R"({"id":2,"name":"Lego Star Wars","posterUrl":null,"categoryId":"","extension":"mp4",)"
                      R"("rating":"","cmd":"","isSeries":false,"censored":false,"added":null},)"
                      R"({"id":1,"name":"Star Wars","posterUrl":null,"categoryId":"","extension":"mkv",)"
                      R"("rating":"","cmd":"","isSeries":false,"censored":false,"added":null}],)"
                      R"("hasMore":true,"total":3})");
    // An offset behind the last film is no error: the page is empty and total still counts all 4.
    QTest::newRow("movies past the end")
        << QStringList{"movies", "--offset", "10"} << QByteArray(R"({"items":[],"hasMore":false,"total":4})");
    // Season 2 comes before season 1 because the server sent it so. Qt sorts the keys of a JSON
    // object it parses, so only a comparison of the raw bytes can see this order. The untitled
    // episode is named after its number.
    QTest::newRow("episodes in the service's order")
        << QStringList{"episodes", "42"}
        << QByteArray(R"({"2":[{"id":"201","title":"Episode 1","season":2,"episodeNumber":1,"extension":"mp4",)"
                      R"("imageUrl":null,"cmd":"","seriesId":"","seasonId":"","episodeId":""}],)"
                      R"("1":[{"id":"101","title":"Pilot","season":1,"episodeNumber":1,"extension":"mp4",)"
                      R"("imageUrl":null,"cmd":"","seriesId":"","seasonId":"","episodeId":""}]})");
    QTest::newRow("short epg")
        << QStringList{"short-epg", "77", "--limit", "6"}
        << QByteArray(R"([{"title":"News","start":"START","stop":"STOP","startSeconds":1714595400,)"
                      R"("stopSeconds":1714598100,"startText":"2024-05-01 20:30:00","hasArchive":false}])");
}

void TestCliXtream::listings()
{
    QFETCH(QStringList, command);
    QFETCH(QByteArray, expected);
    const CliRun run = runCli(xtream() + command);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(run.err, QByteArray());
    // Dates are local ISO-8601 texts with their offset.
    auto iso = [](qint64 secs) {
        // A local QDateTime prints without an offset in ISO format; converting it to a fixed
        // offset adds one, such as +02:00.
        const QDateTime t = QDateTime::fromSecsSinceEpoch(secs).toLocalTime();
        return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate).toUtf8();
    };
    expected.replace("EXPIRES", iso(1900000000));
    expected.replace("START", iso(1714595400));
    expected.replace("STOP", iso(1714598100));
    QCOMPARE(run.out.trimmed(), expected);
    QVERIFY(!run.out.contains(kPassword.toUtf8()));
    // The last request is the command's own, after the login. Comparing just its end checks the
    // channel and the limit and leaves the credentials out.
    if (command.first() == "short-epg")
        QVERIFY(m_server->requests.last().rawQuery().endsWith("&action=get_short_epg&stream_id=77&limit=6"));
    // Every command logs in first, as the program does.
    QVERIFY(!m_server->requests.first().rawQuery().contains("action="));
    // Nothing was stored.
    QVERIFY(QDir(m_dataDir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// SERVER stands for the address, which is not known here because init() starts a new server for
// each row. The last column tells how far the command got: 0 is refused before any request, 1 is a
// login alone, 2 is a login and one listing.
void TestCliXtream::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("sentence");
    QTest::addColumn<int>("requests");
    QTest::newRow("wrong password") << QStringList{"--xtream", "SERVER", "alice", "wrong", "live-categories"}
                                    << QByteArray("Invalid username or password.") << 1;
    QTest::newRow("http status") << QStringList{"--xtream", "SERVER", "alice", kPassword, "series"}
                                 << QByteArray("Server returned HTTP 404.") << 2;
    QTest::newRow("unknown channel") << QStringList{"--xtream", "SERVER", "alice", kPassword, "live-url", "5"}
                                     << QByteArray("No channel with id 5 on this service.") << 2;
    QTest::newRow("not a number") << QStringList{"--xtream", "SERVER", "alice", kPassword, "archive-epg", "x"}
                                  << QByteArray("CHANNEL_ID must be a whole number.") << 0;
    QTest::newRow("missing argument") << QStringList{"--xtream", "SERVER", "alice", kPassword, "episodes"}
                                      << QByteArray("SERIES_ID is missing. Run pelicore-cli --help for the usage.")
                                      << 0;
    QTest::newRow("unknown command") << QStringList{"--xtream", "SERVER", "alice", kPassword, "dance"}
                                     << QByteArray("Unknown command \"dance\". Run pelicore-cli --help for the list.")
                                     << 0;
    QTest::newRow("bad sort") << QStringList{"--xtream", "SERVER", "alice", kPassword, "movies", "--sort", "best"}
                              << QByteArray("Unknown sort mode \"best\". Use one of: defaultOrder, channelNumber, "
                                            "nameAsc, nameDesc, rating, newest, oldest.")
                              << 0;
    QTest::newRow("foreign option") << QStringList{"--xtream", "SERVER", "alice", kPassword, "login", "--limit", "3"}
                                    << QByteArray("The command login has no option --limit.") << 0;
}

void TestCliXtream::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, sentence);
    QFETCH(int, requests);
    args.replaceInStrings(QStringLiteral("SERVER"), m_server->baseUrl());
    const CliRun run = runCli(args);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    // Standard output stays empty on failure, so a script cannot take the message for a result.
    QCOMPARE(run.err, sentence + '\n');
    QCOMPARE(m_server->requests.size(), requests);
}

void TestCliXtream::streamUrlHidesCredentials()
{
    struct Case
    {
        QStringList command;
        QByteArray url;
    };
    // The extension comes from the listing: film 1 is sent with mkv, while episode 101 has none
    // and gets mp4. The episode is named by series, season and episode number, and its link
    // carries the id found for them.
    const QList<Case> cases{
        {{"live-url", "77"}, "/live/***/***/77.m3u8"},
        {{"movie-url", "1"}, "/movie/***/***/1.mkv"},
        {{"episode-url", "42", "1", "1"}, "/series/***/***/101.mp4"},
    };
    for (const Case &c : cases) {
        const CliRun run = runCli(xtream() + c.command);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.out.trimmed(),
                 R"({"url":")" + m_server->baseUrl().toUtf8() + c.url + R"(","headers":{}})");
        QVERIFY(!run.out.contains(kPassword.toUtf8()));
    }
    // The series has seasons 1 and 2 only, so the search fails after a successful login and
    // lookup.
    const CliRun missing = runCli(xtream() + QStringList{"episode-url", "42", "3", "1"});
    QCOMPARE(missing.exitCode, 1);
    QCOMPARE(missing.err, QByteArray("No episode 1 in season 3 of series 42.\n"));
}

void TestCliXtream::passwordFromStandardInput()
{
    // The line end must be taken off the password: answer() compares the whole text and would
    // refuse the login if it were still there.
    const CliRun run = runCli(xtream(QStringLiteral("-")) + QStringList{"live-categories"}, kPassword.toUtf8() + "\n");
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(run.out.startsWith("[{\"id\":\"12\""));
    const CliRun none = runCli(xtream(QStringLiteral("-")) + QStringList{"login"}, QByteArray(""));
    QCOMPARE(none.exitCode, 1);
    QCOMPARE(none.err, QByteArray("No password arrived on standard input.\n"));
}

namespace {

// The password is checked before the action, so a wrong one gets the refused login whatever was
// asked. The user name is not looked at. A request without an action is the login itself, and an
// unknown action gets an empty list.
FakeResponse answer(const FakeRequest &r)
{
    const QUrlQuery q = r.query();
    if (q.queryItemValue("password", QUrl::FullyDecoded) != kPassword)
        return FakeResponse::json(authBody(0));
    const QString action = q.queryItemValue("action");
    if (action.isEmpty())
        return FakeResponse::json(authBody(1));
    if (action == "get_live_categories")
        return FakeResponse::json(R"([{"category_id": "12", "category_name": "News"}, {"category_id": 13}])");
    if (action == "get_live_streams")
        return FakeResponse::json(R"([{"stream_id": 77, "name": "News 24", "category_id": "12", "tv_archive": 1,
                                       "stream_icon": "http://img/n.png"},
                                      {"stream_id": 78, "name": "Sport", "category_id": "14"}])");
    if (action == "get_vod_streams")
        return FakeResponse::json(R"([{"stream_id": 1, "name": "Star Wars", "container_extension": "mkv"},
                                      {"stream_id": 2, "name": "Lego Star Wars"},
                                      {"stream_id": 3, "name": "Wars of the Star", "added": "1700000000"},
                                      {"stream_id": 4, "name": "Alien"}])");
    if (action == "get_series_info")
        return FakeResponse::json(R"({"episodes": {"2": [{"id": "201", "episode_num": 1}],
                                                   "1": [{"id": "101", "episode_num": 1, "title": "Pilot"}]}})");
    if (action == "get_short_epg")
        return FakeResponse::json(R"({"epg_listings": [{"title": "TmV3cw==", "start": "2024-05-01 20:30:00",
                                      "start_timestamp": "1714595400", "stop_timestamp": "1714598100"}]})");
    if (action == "get_series")
        return FakeResponse::text("gone", 404);
    return FakeResponse::json("[]");
}

} // namespace

QTEST_GUILESS_MAIN(TestCliXtream)
#include "test_cli_xtream.moc"
