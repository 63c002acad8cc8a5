/*
 * Runs the command line tool against a fake Stalker portal in this process and checks both sides:
 * what the tool prints and what it asked the portal. init() gives each test a new portal with
 * scripted answers and an empty data directory. A test may script further answers, but must do so
 * before it runs the tool. Arguments are the data directory, then the portal options from
 * stalker(), then the command.
 */
#include "support/cli_runner.h"
#include "support/fake_portal.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

} // namespace

class TestCliStalker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void loginNamesTheEndpoint();
    void identityOptionsReachTheProfileRequest();
    void listings_data();
    void listings();
    void liveUrl();
    void refusedDevice();
    void malformedMacRefused();

private:
    CliRun runCli(const QStringList &args);
    QStringList stalker() const
    {
        // The MAC is given in lower case, while tests expect it in upper case in the output and in
        // the cookie.
        return {QStringLiteral("--stalker"), m_portal->baseUrl() + QStringLiteral("/c/"), QStringLiteral("00:1a:79:00:00:09")};
    }

    std::unique_ptr<FakePortal> m_portal;
    std::unique_ptr<QTemporaryDir> m_dataDir;
};

void TestCliStalker::init()
{
    m_portal = std::make_unique<FakePortal>();
    // The script lies outside the /c/ path that stalker() passes, so the tool has to find the
    // endpoint itself.
    m_portal->scriptPath = "/stalker_portal/server/load.php";
    // One channel for each of two genres. Only the first has a cmd, which liveUrl() expects to see
    // again in the create_link request.
    m_portal->on("itv", "get_all_channels",
                 FakePortal::js(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "5"}, {"name", "News"}, {"tv_genre_id", "1"},
                                                                            {"cmd", "ffrt http://localhost/ch/5_"}},
                                                                QJsonObject{{"id", "6"}, {"name", "Kids"}, {"tv_genre_id", "2"}}}}}));
    m_portal->on("itv", "create_link", FakePortal::js(QJsonObject{{"cmd", "ffmpeg http://cdn.example/live/5.ts?play_token=abc"}}));
    // Only page 1 has films; a request for any other page gets an empty list with the same total,
    // so paging on yields nothing new.
    m_portal->on("vod", "get_ordered_list", [](const PortalCall &c) {
        QJsonArray data;
        if (c.param("p") == QLatin1String("1"))
            data = QJsonArray{QJsonObject{{"id", "1"}, {"name", "First"}, {"added", "2024-01-01"}},
                              QJsonObject{{"id", "2"}, {"name", "Second"}, {"added", "2024-01-02"}}};
        return FakePortal::js(QJsonObject{{"total_items", "2"}, {"data", data}});
    });
    // Five programmes whatever size was asked, as some portals do.
    QJsonArray guide;
    for (int i = 0; i < 5; ++i)
        guide.append(QJsonObject{{"name", QStringLiteral("Show %1").arg(i)}, {"start_timestamp", QString::number(1797334416 + i * 3600)}});
    m_portal->on("itv", "get_short_epg", FakePortal::js(guide));
    m_dataDir = std::make_unique<QTemporaryDir>();
}

CliRun TestCliStalker::runCli(const QStringList &args)
{
    return runCliProcess(QStringList{QStringLiteral("--data-dir"), m_dataDir->path()} + args);
}

void TestCliStalker::loginNamesTheEndpoint()
{
    m_portal->on("account_info", "get_main_info", FakePortal::js(QJsonObject{{"end_date", "2030-01-02 03:04:05"}}));
    const CliRun run = runCli(stalker() + QStringList{"login"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    // The exact number of fields, so one added to or dropped from the output fails here.
    QCOMPARE(o.keys().size(), 8);
    QCOMPARE(o.value("username").toString(), QStringLiteral("00:1A:79:00:00:09"));
    QCOMPARE(o.value("status").toString(), QStringLiteral("Active"));
    QCOMPARE(o.value("outputFormats").toArray(), (QJsonArray{"ts", "m3u8"}));
    // The portal writes a space between date and time; the output has the ISO form with a T.
    QVERIFY(o.value("expiresAt").toString().startsWith(QLatin1String("2030-01-02T03:04:05")));
    QCOMPARE(o.value("endpoint").toString(), m_portal->baseUrl() + QStringLiteral("/stalker_portal/server/load.php"));
    // The token never reaches the output.
    QVERIFY(!run.out.contains(m_portal->token.toUtf8()));
    QVERIFY(!run.err.contains(m_portal->token.toUtf8()));
}

void TestCliStalker::identityOptionsReachTheProfileRequest()
{
    const CliRun run = runCli(stalker() + QStringList{"--serial", "SN9", "--device-id", "D1", "--device-id2", "D2",
                                                      "--signature", "SIG", "login"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // value(0) gives an empty call if the profile was never requested, so the comparisons fail
    // instead of reading past the end.
    const PortalCall profile = m_portal->callsTo("stb", "get_profile").value(0);
    QCOMPARE(profile.param("sn"), QStringLiteral("SN9"));
    QCOMPARE(profile.param("device_id"), QStringLiteral("D1"));
    QCOMPARE(profile.param("device_id2"), QStringLiteral("D2"));
    QCOMPARE(profile.param("signature"), QStringLiteral("SIG"));
    QCOMPARE(profile.header("Cookie"), QByteArray("mac=00:1A:79:00:00:09; stb_lang=en; timezone=Europe/London"));
}

// Each row has the command, the portal action it must lead to, and the number of items expected in
// the output.
void TestCliStalker::listings_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("items");
    // init() scripts no genres, so this count rests on the answer FakePortal gives by itself.
    QTest::newRow("live categories") << QStringList{"live-categories"} << "get_genres" << 1;
    // Of the two channels only "Kids" has genre 2.
    QTest::newRow("channels of a category") << QStringList{"live-channels", "--category", "2"} << "get_all_channels" << 1;
    QTest::newRow("movies") << QStringList{"movies", "--sort", "newest"} << "get_ordered_list" << 2;
    // The portal sends five programmes, so the tool itself has to cut the list to two.
    QTest::newRow("short guide within its limit") << QStringList{"short-epg", "5", "--limit", "2"} << "get_short_epg" << 2;
}

void TestCliStalker::listings()
{
    QFETCH(QStringList, command);
    QFETCH(QString, action);
    QFETCH(int, items);
    const CliRun run = runCli(stalker() + command);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QJsonDocument doc = QJsonDocument::fromJson(run.out);
    // Movies come as an object with items and a total, the other listings as a plain array.
    const QJsonArray list = doc.isArray() ? doc.array() : doc.object().value("items").toArray();
    QCOMPARE(list.size(), items);
    // Proves that the items came from the expected portal action.
    bool asked = false;
    for (const PortalCall &c : m_portal->calls)
        asked = asked || c.action() == action;
    QVERIFY(asked);
    if (command.first() == QLatin1String("movies")) {
        // The portal lists oldest first, so newest first is its reverse.
        QCOMPARE(list.at(0).toObject().value("name").toString(), QStringLiteral("Second"));
        QCOMPARE(doc.object().value("total").toInt(), 2);
        // Dates print as ISO-8601 text, as the help says.
        const QString added = list.at(0).toObject().value("added").toString();
        // Compared as a point in local time, midnight on 2 January 2024, so the exact text form is
        // left open.
        QVERIFY2(QDateTime::fromString(added, Qt::ISODate) == QDateTime(QDate(2024, 1, 2), QTime(0, 0)), qPrintable(added));
    }
}

void TestCliStalker::liveUrl()
{
    const CliRun run = runCli(stalker() + QStringList{"live-url", "5"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The portal's answer puts "ffmpeg " before the address; the check looks for the address
    // within the output.
    QVERIFY2(run.out.contains("http://cdn.example/live/5.ts"), run.out.constData());
    QVERIFY(!run.out.contains("Authorization"));
    // The channel's cmd goes back to the portal unchanged, including its "ffrt " prefix.
    QCOMPARE(m_portal->callsTo("itv", "create_link").value(0).param("cmd"), QStringLiteral("ffrt http://localhost/ch/5_"));
}

void TestCliStalker::refusedDevice()
{
    // The portal answers the profile request with a block message. The tool must pass that text on
    // as its whole error output and print no listing.
    m_portal->on("stb", "get_profile", FakePortal::js(QJsonObject{{"block_msg", "Device blocked by operator"}}));
    const CliRun run = runCli(stalker() + QStringList{"live-categories"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray("Device blocked by operator\n"));
}

void TestCliStalker::malformedMacRefused()
{
    // Five pairs of digits, one too few.
    const CliRun run = runCli({QStringLiteral("--stalker"), m_portal->baseUrl(), QStringLiteral("00:1a:79:00:09"), QStringLiteral("login")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray("The MAC address must be six pairs of hex digits, like 00:1A:79:12:34:56.\n"));
    // The address is refused before the portal receives a single request.
    QVERIFY(m_portal->server.requests.isEmpty());
}

QTEST_GUILESS_MAIN(TestCliStalker)
#include "test_cli_stalker.moc"
