/*
 * Checks how StalkerApi turns a channel, programme, movie or episode into a playable address, with
 * a scripted FakePortal in place of a real one. A typical test sets the portal's answers, logs in,
 * asks for one address, then compares the address or failure with the calls the portal logged. The
 * call counts matter as much as the results, since they show which fallbacks were tried and where
 * the client stopped. Tests that involve retries or waits create a FakeClock, whose recorded
 * sleeps are compared instead of timed.
 */
#include "providers/stalker/stalker_api.h"
#include "support/fake_clock.h"
#include "support/fake_portal.h"
#include "support/stalker_test_util.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace stalkertest;

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name, which then runs once per row. The helpers in the second private section
// are not slots, so they are not run as tests.
class TestStalkerLinks : public QObject
{
    Q_OBJECT

private slots:
    void linkExtraction_data();
    void linkExtraction();
    void hostileLinksRefused_data();
    void hostileLinksRefused();
    void hostileFileRowEndsTheSearch_data();
    void hostileFileRowEndsTheSearch();
    void providerErrors_data();
    void providerErrors();
    void transientFailuresRetried_data();
    void transientFailuresRetried();
    void emptyCommandNeedsNoRequest();
    void directUrl_data();
    void directUrl();
    void catchupAsksTheArchiveNotLive();
    void movieFileRowFallsBackToDirectCommand();
    void movieFileRowsThroughSeasons();
    void movieWithoutFilesUsesOwnCommand();
    void movieThatWontStart_data();
    void movieThatWontStart();
    void episodePaths();
    void episodeWithSeasonWithoutFiles();
    void streamHeadersCarryNoToken();
    void linksComeWithTheStreamHeaders();

private:
    // Only the command differs between the channels used here, so the id is fixed at 1 and the
    // other fields keep their defaults.
    static LiveChannel channel(const QString &cmd)
    {
        LiveChannel c;
        c.id = 1;
        c.locator = cmd;
        return c;
    }
    static QJsonArray arrayOf(const QList<QJsonObject> &rows)
    {
        QJsonArray a;
        for (const QJsonObject &r : rows)
            a.append(r);
        return a;
    }
    // Movie rows by "movie|season|episode"; create_link answers with the
    // command it was given turned into a URL unless `refuse` names it.
    void servePortal(FakePortal &portal, QHash<QString, QList<QJsonObject>> rows, QStringList refuse = {})
    {
        // The lambda copies the rows because it is called long after this function has returned. A
        // movie asked for without season or episode gives a key such as "10||". A key that is not
        // in the table gives an empty list with a total of 0, which is how a test says that a
        // title has no files.
        portal.on("vod", "get_ordered_list", [rows](const PortalCall &c) {
            const QString key = c.param("movie_id") + "|" + c.param("season_id") + "|" + c.param("episode_id");
            const QList<QJsonObject> list = rows.value(key);
            return FakePortal::js(QJsonObject{{"total_items", list.size()}, {"data", arrayOf(list)}});
        });
        // The refusal is an ordinary answer with an empty cmd and an error word, not a failed
        // request, so it takes the client to its next fallback rather than into a retry.
        portal.on("vod", "create_link", [refuse](const PortalCall &c) {
            if (refuse.contains(c.param("cmd")))
                return FakePortal::js(QJsonObject{{"cmd", ""}, {"error", "nothing_to_play"}});
            return FakePortal::js(QJsonObject{{"cmd", "ffmpeg http://cdn/" + c.param("cmd") + "?s=" + c.param("series")}});
        });
    }
};

void TestStalkerLinks::linkExtraction_data()
{
    // The bodies are raw JSON because the envelope itself varies: an object under js, a bare
    // string under js, or no js at all.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("url");
    QTest::newRow("ffmpeg prefix in cmd") << QByteArray(R"({"js":{"cmd":"ffmpeg http://a/b.ts","error":""}})") << "http://a/b.ts";
    // Two blanks after the player word and one at the end: both must go, or the address would not
    // compare equal.
    QTest::newRow("plain string") << QByteArray(R"({"js":"ffmpeg  http://a/c.m3u8 "})") << "http://a/c.m3u8";
    QTest::newRow("no envelope") << QByteArray(R"({"cmd":"auto https://a/d"})") << "https://a/d";
    // Whole, "rtp rtp://…" would reach the player as a local file name.
    QTest::newRow("player word before another scheme")
        << QByteArray(R"({"js":{"cmd":" rtp rtp://239.1.1.1:1234 "}})") << "rtp://239.1.1.1:1234";
    QTest::newRow("ffmpeg before rtsp") << QByteArray(R"({"js":{"cmd":"ffmpeg rtsp://cam/1"}})") << "rtsp://cam/1";
    // A scheme in capitals is accepted, and the address comes back in the spelling the portal
    // used.
    QTest::newRow("upper-case scheme") << QByteArray(R"({"js":{"cmd":"RTMP://live/a"}})") << "RTMP://live/a";
}

// What a portal may answer create_link with that names no network stream:
// the player's own pseudo-protocols (which read and write files), local
// files, in every spelling and inside the command forms portals use.
static void hostileLinks()
{
    // Both tests of refused links take their rows from here, so a row added once is checked for
    // channels and for movie files.
    QTest::addColumn<QString>("link");
    const QString lavfi = QStringLiteral("av://lavfi:nullsrc=s=16x16:d=0.2,metadata=mode=print:file=/tmp/canary");
    QTest::newRow("av lavfi") << lavfi;
    QTest::newRow("ffmpeg av lavfi") << QStringLiteral("ffmpeg ") + lavfi;
    QTest::newRow("auto av lavfi") << QStringLiteral("auto ") + lavfi;
    QTest::newRow("upper-case AV") << QStringLiteral("AV://lavfi:nullsrc");
    QTest::newRow("padded av") << QStringLiteral(" \t av://lavfi:nullsrc \n");
    // The text "http" appears only inside a file name, so a search for it anywhere in the link
    // would wrongly let this one pass.
    QTest::newRow("lavfi file=http") << QStringLiteral("ffmpeg av://lavfi:nullsrc,metadata=mode=print:file=/tmp/http_x");
    QTest::newRow("edl") << QStringLiteral("edl:///etc/passwd");
    QTest::newRow("ffrt4 edl") << QStringLiteral("ffrt4 edl:///etc/passwd");
    QTest::newRow("file url") << QStringLiteral("file:///etc/passwd");
    // One slash and no "//": the scheme has to be recognised by its colon alone.
    QTest::newRow("upper-case FILE") << QStringLiteral("FILE:/etc/passwd");
    QTest::newRow("auto file") << QStringLiteral("auto file:///home/user/.bashrc");
    QTest::newRow("bare path") << QStringLiteral("/etc/passwd");
    QTest::newRow("ffmpeg bare path") << QStringLiteral("ffmpeg /home/user/.bashrc");
    QTest::newRow("relative path") << QStringLiteral("media/x.ts");
    QTest::newRow("memory") << QStringLiteral("memory://#EXTM3U");
    QTest::newRow("lavf") << QStringLiteral("lavf://concat:/etc/passwd");
    // The scheme is right but three slashes leave the host empty, so checking the scheme is not
    // enough.
    QTest::newRow("http without host") << QStringLiteral("http:///etc/passwd");
    // The first address would pass alone. What follows the player word has to be judged as a
    // whole, not just up to the next blank.
    QTest::newRow("two addresses") << QStringLiteral("ffmpeg http://a/b.ts av://lavfi:nullsrc");
}

void TestStalkerLinks::hostileLinksRefused_data()
{
    hostileLinks();
}

// Sends each link in both shapes that linkExtraction accepts, as a bare string and as an object
// with cmd, so neither way of reading an answer can skip the check.
void TestStalkerLinks::hostileLinksRefused()
{
    QFETCH(QString, link);
    for (bool plainString : {false, true}) {
        // A new clock and portal for each shape keep the call count and the list of sleeps from
        // carrying over from the first pass to the second.
        FakeClock clock;
        FakePortal portal;
        portal.on("itv", "create_link",
                  plainString ? FakePortal::js(QJsonValue(link)) : FakePortal::js(QJsonObject{{"cmd", link}}));
        auto api = loggedIn(portal);
        // The channel's own command names a playable stream: not tried either.
        const auto failure = failureOf(api->liveUrl(channel(QStringLiteral("ffmpeg http://direct/1.ts"))));
        QVERIFY2(failure, qPrintable(link));
        QCOMPARE(failure->message(), QStringLiteral("This stream's address is not a network address, so it was not opened."));
        // A refused address is a final failure. Were it transient, the client would ask again, and
        // the count and sleeps below would show it.
        QVERIFY(!failure->transient());
        QCOMPARE(portal.count("itv", "create_link"), 1); // no retry
        QVERIFY(clock.sleeps.isEmpty());
    }
}

void TestStalkerLinks::hostileFileRowEndsTheSearch_data()
{
    hostileLinks();
}

// Here a bad address stops the whole search, while an ordinary refusal, as in
// movieFileRowFallsBackToDirectCommand, lets it go on.
void TestStalkerLinks::hostileFileRowEndsTheSearch()
{
    QFETCH(QString, link);
    FakeClock clock;
    FakePortal portal;
    // The first row carries a playable address of its own and a second row follows, so the search
    // has somewhere to go if it wrongly continues.
    portal.on("vod", "get_ordered_list", FakePortal::js(QJsonObject{
        {"total_items", 2},
        {"data", QJsonArray{QJsonObject{{"id", "1"}, {"cmd", "http://direct/1.mp4"}, {"is_file", true}},
                            QJsonObject{{"id", "2"}, {"cmd", "/media/2.mpg"}, {"is_file", true}}}}}));
    portal.on("vod", "create_link", FakePortal::js(QJsonObject{{"cmd", link}}));
    auto api = loggedIn(portal);
    Movie m;
    m.id = 30;
    // The title has its own command as well, which is the last fallback when no file row can be
    // used.
    m.locator = QStringLiteral("/media/30.mpg");
    const auto failure = failureOf(api->movieUrl(m));
    QVERIFY(failure);
    QCOMPARE(failure->message(), QStringLiteral("This stream's address is not a network address, so it was not opened."));
    // Neither the row's own command, nor the next row, nor the title's command.
    QCOMPARE(portal.count("vod", "create_link"), 1);
}

void TestStalkerLinks::linkExtraction()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, url);
    FakePortal portal;
    portal.on("itv", "create_link", FakeResponse::json(body));
    auto api = loggedIn(portal);
    QCOMPARE(run(api->liveUrl(channel(QStringLiteral("ffrt http://localhost/ch/3_")))).url, url);
    // value(0) gives an empty call if none was logged, so a missing request fails the comparison
    // below instead of reading past the end of the list.
    const PortalCall call = portal.callsTo("itv", "create_link").value(0);
    // The whole list is compared, order included, so a parameter added, dropped or moved fails
    // here. The channel's command must arrive unchanged, with its player word still in front.
    QCOMPARE(call.params, (QList<std::pair<QString, QString>>{{"type", "itv"}, {"action", "create_link"},
                                                               {"cmd", "ffrt http://localhost/ch/3_"},
                                                               {"forced_storage", "0"}, {"disable_ad", "0"},
                                                               {"JsHttpRequest", "1-xml"}}));
}

void TestStalkerLinks::providerErrors_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    // The portal's own error word is shown to the user inside the message, in brackets.
    QTest::newRow("error word") << QByteArray(R"({"js":{"cmd":"","error":"nothing_to_play"}})")
                                << QStringLiteral("Provider couldn't start this item (nothing_to_play). The VOD server may be down \u2014 try again later.");
    // Here "null" is a string, not a JSON null. It must count as no error word, or the user would
    // read "(null)" in the message.
    QTest::newRow("error null word") << QByteArray(R"({"js":{"cmd":"","error":"null"}})") << "Portal returned no stream URL.";
    QTest::newRow("error null value") << QByteArray(R"({"js":{"cmd":null,"error":null}})") << "Portal returned no stream URL.";
    QTest::newRow("js null") << QByteArray(R"({"js":null})") << "Portal returned no stream URL.";
    // The command is three blanks, which leave nothing after trimming, so it is treated like an
    // empty one.
    QTest::newRow("only a prefix") << QByteArray(R"({"js":{"cmd":"   "}})") << "Portal returned no stream URL.";
}

void TestStalkerLinks::providerErrors()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    FakeClock clock;
    FakePortal portal;
    portal.on("itv", "create_link", FakeResponse::json(body));
    auto api = loggedIn(portal);
    // A command that names no stream of its own, so the refusal is the answer.
    const auto failure = failureOf(api->liveUrl(channel(QStringLiteral("ch7"))));
    QVERIFY(failure);
    QCOMPARE(failure->message(), message);
    // The portal did answer, so its refusal is final: one request and no sleeps, unlike the
    // timeouts in transientFailuresRetried.
    QVERIFY(!failure->transient());
    QCOMPARE(portal.count("itv", "create_link"), 1);
    QVERIFY(clock.sleeps.isEmpty());
}

void TestStalkerLinks::transientFailuresRetried_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<QList<qint64>>("sleeps");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("two failures") << 2 << QList<qint64>{700, 1400} << true;
    // The same two sleeps as for two failures: the client tries three times in all, waits 700 and
    // then 1400 ms between tries, and does not wait after the last one.
    QTest::newRow("three failures") << 3 << QList<qint64>{700, 1400} << false;
    QTest::newRow("one failure") << 1 << QList<qint64>{700} << true;
}

void TestStalkerLinks::transientFailuresRetried()
{
    QFETCH(int, failures);
    QFETCH(QList<qint64>, sleeps);
    QFETCH(bool, succeeds);
    FakeClock clock;
    FakePortal portal;
    StalkerApi::Timing timing = shortTiming();
    // Limits each stalled request to 200 ms, so that the row with three failures ends quickly.
    timing.requestTimeout = std::chrono::milliseconds(200);
    // Built by hand rather than with loggedIn because this test needs its own timing, so it also
    // has to log in itself.
    StalkerApi api(profileFor(portal.baseUrl()), timing);
    run(api.login());
    FakeResponse stalled = FakePortal::js(QJsonObject{});
    stalled.stall = true; // times out
    // The stalled answers come first and one good answer follows. With three failures the good one
    // is fourth in line, and the client gives up before reaching it.
    QList<FakeResponse> answers(failures, stalled);
    answers.append(FakePortal::js(QJsonObject{{"cmd", "ffmpeg http://ok/1"}}));
    portal.script("itv", "create_link", answers);
    const auto failure = failureOf(api.liveUrl(channel(QStringLiteral("ch1"))));
    // Compared before the second liveUrl call below, so that only the waits of the first call are
    // counted.
    QCOMPARE(clock.sleeps, sleeps);
    if (succeeds) {
        QVERIFY(!failure);
        // failureOf reports just the failure, so the address has to be read from another call.
        QCOMPARE(run(api.liveUrl(channel(QStringLiteral("ch1")))).url, QStringLiteral("http://ok/1"));
    } else {
        QVERIFY(failure);
        QCOMPARE(failure->message(), QStringLiteral("Portal did not respond. Check the URL."));
        QCOMPARE(portal.count("itv", "create_link"), 3);
    }
}

void TestStalkerLinks::emptyCommandNeedsNoRequest()
{
    FakePortal portal;
    auto api = loggedIn(portal);
    const auto failure = failureOf(api->liveUrl(channel(QString())));
    QVERIFY(failure);
    QCOMPARE(failure->message(), QStringLiteral("This item has no stream command."));
    // No call of any kind is logged, not merely no create_link: an empty command is turned down
    // before anything is sent.
    QVERIFY(portal.calls.isEmpty());
}

// An empty url means that the command names nothing that can be opened without asking the portal.
void TestStalkerLinks::directUrl_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("url");
    QTest::newRow("bare") << " http://a/b " << "http://a/b";
    QTest::newRow("ffmpeg") << "ffmpeg https://a/b" << "https://a/b";
    QTest::newRow("auto") << "auto http://a" << "http://a";
    QTest::newRow("ffrt4") << "ffrt4 http://a/x" << "http://a/x";
    QTest::newRow("ffrt") << "ffrt http://a/x" << "http://a/x";
    // The player word has to match as a whole, so a longer word that begins with "ffmpeg" is not
    // taken for it.
    QTest::newRow("ffmpeg_x") << "ffmpeg_x http://a/x" << "";
    // Player words are matched by case, so capitals are not recognised here.
    QTest::newRow("upper case prefix") << "FFMPEG http://a/x" << "";
    // Stricter than linkExtraction, which accepts this same form in a portal's answer: an rtp
    // address inside a command is not used directly.
    QTest::newRow("rtp") << "rtp rtp://239.1.1.1" << "";
    QTest::newRow("httpx") << "ffmpeg httpx://a" << "";
    QTest::newRow("portal path") << "/media/file_1.mpg" << "";
    QTest::newRow("http with a space") << "ffmpeg http://a/b.ts av://lavfi:nullsrc" << "";
    QTest::newRow("http without host") << "ffmpeg http:///etc/passwd" << "";
    QTest::newRow("padded") << "  ffmpeg   http://a/x  " << "http://a/x";
    QTest::newRow("empty") << "" << "";
}

void TestStalkerLinks::directUrl()
{
    QFETCH(QString, command);
    QFETCH(QString, url);
    // directUrl is static and works on the text alone, so no portal or login is needed.
    QCOMPARE(StalkerApi::directUrl(command), url);
}

void TestStalkerLinks::catchupAsksTheArchiveNotLive()
{
    FakePortal portal;
    // The live link would work if asked for. That way a wrong fall back to live shows up in the
    // count at the end instead of passing as another failure.
    portal.on("itv", "create_link", FakePortal::js(QJsonObject{{"cmd", "ffmpeg http://live/7"}}));
    portal.on("tv_archive", "create_link",
              FakePortal::js(QJsonObject{{"id", 0}, {"cmd", "ffmpeg http://storage/get.php?filename=x.mpg&real_id=7_1"}, {"error", ""}}));
    auto api = loggedIn(portal);
    const LiveChannel c = channel(QStringLiteral("ch7"));
    EpgEntry past;
    past.title = QStringLiteral("Yesterday");
    past.locator = QStringLiteral("321");
    QCOMPARE(run(api->catchupUrl(c, past)).url, QStringLiteral("http://storage/get.php?filename=x.mpg&real_id=7_1"));
    // The programme's locator is only the recording's id: "321" is sent as "auto /media/321.mpg".
    QCOMPARE(portal.callsTo("tv_archive", "create_link").value(0).param("cmd"), QStringLiteral("auto /media/321.mpg"));
    // A programme the portal names no recording for never plays live instead.
    EpgEntry unknown;
    unknown.title = QStringLiteral("Unknown");
    const std::optional<StalkerException> failure = failureOf(api->catchupUrl(c, unknown));
    QVERIFY(failure);
    QCOMPARE(failure->message(), QStringLiteral("The portal has no recording of this programme."));
    QCOMPARE(portal.count("itv", "create_link"), 0);
}

// The portal is asked first, with a command built from the row's id: 55 gives
// "/media/file_55.mpg". The row's own address is used only because that request is refused.
void TestStalkerLinks::movieFileRowFallsBackToDirectCommand()
{
    FakePortal portal;
    servePortal(portal, {{"10||", {QJsonObject{{"id", "55"}, {"cmd", "http://direct/55.mp4"}, {"is_file", true}}}}},
                {"/media/file_55.mpg"});
    auto api = loggedIn(portal);
    Movie m;
    m.id = 10;
    QCOMPARE(run(api->movieUrl(m)).url, QStringLiteral("http://direct/55.mp4"));
    QCOMPARE(portal.callsTo("vod", "create_link").value(0).param("cmd"), QStringLiteral("/media/file_55.mpg"));
}

void TestStalkerLinks::movieFileRowsThroughSeasons()
{
    FakePortal portal;
    // The search goes down one level at a time: the movie lists season s1, the season lists e1,
    // and e1 lists file 77. The row with an empty id has to be passed over, since it leads
    // nowhere.
    servePortal(portal, {{"11||", {QJsonObject{{"id", "s1"}, {"is_season", 1}}}},
                         {"11|s1|", {QJsonObject{{"id", ""}}, QJsonObject{{"id", "e1"}}}},
                         {"11|s1|e1", {QJsonObject{{"id", "77"}, {"cmd", "/media/77.mpg"}}}}});
    auto api = loggedIn(portal);
    Movie m;
    m.id = 11;
    // The address shows file_77, built from the row's id, and not the "/media/77.mpg" that the row
    // itself carries.
    QCOMPARE(run(api->movieUrl(m)).url, QStringLiteral("http://cdn//media/file_77.mpg?s="));
    const auto rows = portal.callsTo("vod", "get_ordered_list");
    // The deepest request still names the movie and the season along with the episode, in this
    // order.
    QCOMPARE(rows.last().paramNames(), QStringList({"type", "action", "movie_id", "season_id", "episode_id", "p", "JsHttpRequest"}));
}

void TestStalkerLinks::movieWithoutFilesUsesOwnCommand()
{
    FakeClock clock;
    FakePortal portal;
    servePortal(portal, {});
    auto api = loggedIn(portal);
    Movie m;
    m.id = 12;
    m.locator = QStringLiteral("/media/12.mpg");
    QCOMPARE(run(api->movieUrl(m)).url, QStringLiteral("http://cdn//media/12.mpg?s="));
    // Three requests with two waits of 800 ms between them: an empty list is asked for again
    // before the client turns to the title's own command.
    QCOMPARE(clock.sleeps, (QList<qint64>{800, 800})); // the top rows were asked three times
}

void TestStalkerLinks::movieThatWontStart_data()
{
    QTest::addColumn<bool>("isSeries");
    QTest::addColumn<QString>("cmd");
    QTest::newRow("no command") << false << QString();
    // A series does not fall back to its own command, so this row must end exactly like the one
    // without a command.
    QTest::newRow("series with a command") << true << QStringLiteral("/media/13.mpg");
}

void TestStalkerLinks::movieThatWontStart()
{
    QFETCH(bool, isSeries);
    QFETCH(QString, cmd);
    FakeClock clock;
    FakePortal portal;
    // The only file is refused, and its own cmd is a portal path rather than an address, so the
    // row offers nothing to open directly.
    servePortal(portal, {{"13||", {QJsonObject{{"id", "1"}, {"cmd", "/media/1.mpg"}}}}}, {"/media/file_1.mpg"});
    auto api = loggedIn(portal);
    Movie m;
    m.id = 13;
    m.isSeries = isSeries;
    m.locator = cmd;
    const auto failure = failureOf(api->movieUrl(m));
    QVERIFY(failure);
    QCOMPARE(failure->message(), QStringLiteral("This title won't start \u2014 the provider's video server returned nothing for it. "
                                                "Live TV works; try another title or try again later."));
    // The single request is the one for file_1. A second would mean that the title's own command
    // had been tried.
    QCOMPARE(portal.count("vod", "create_link"), 1);
}

void TestStalkerLinks::episodePaths()
{
    FakePortal portal;
    // Three ways to an episode are set up: with a season its own rows are read, without one its
    // file is looked up among the title's top rows, and with just a locator the command is sent as
    // it is.
    servePortal(portal, {{"20|s1|e5", {QJsonObject{{"id", "500"}, {"cmd", "/media/500.mpg"}}}},
                         {"21||", {QJsonObject{{"id", "600"}, {"cmd", "/media/600.mpg"}},
                                   QJsonObject{{"id", "601"}, {"cmd", "/media/601.mpg"}}}}});
    auto api = loggedIn(portal);
    Episode withSeason;
    withSeason.seriesId = QStringLiteral("20");
    withSeason.seasonId = QStringLiteral("s1");
    withSeason.episodeId = QStringLiteral("e5");
    QCOMPARE(run(api->episodeUrl(withSeason)).url, QStringLiteral("http://cdn//media/file_500.mpg?s="));

    Episode fileRow;
    fileRow.seriesId = QStringLiteral("21");
    // 601 is the second row, so the file has to be found by its id and not by taking the first
    // row.
    fileRow.episodeId = QStringLiteral("601");
    QCOMPARE(run(api->episodeUrl(fileRow)).url, QStringLiteral("http://cdn//media/file_601.mpg?s="));
    fileRow.episodeId = QStringLiteral("999"); // not among the rows: its file command directly
    QCOMPARE(run(api->episodeUrl(fileRow)).url, QStringLiteral("http://cdn//media/file_999.mpg?s="));

    Episode listed;
    listed.locator = QStringLiteral("/media/series_7.mpg");
    // The listed command covers a whole series, so the episode number goes along as the series
    // parameter, and 4 comes back as "?s=4".
    listed.episodeNumber = 4;
    QCOMPARE(run(api->episodeUrl(listed)).url, QStringLiteral("http://cdn//media/series_7.mpg?s=4"));
    const PortalCall last = portal.callsTo("vod", "create_link").last();
    // The same order as for a live channel, with series placed right after cmd.
    QCOMPARE(last.paramNames(), QStringList({"type", "action", "cmd", "series", "forced_storage", "disable_ad", "JsHttpRequest"}));
    QCOMPARE(last.param("series"), QStringLiteral("4"));
}

void TestStalkerLinks::episodeWithSeasonWithoutFiles()
{
    FakeClock clock;
    FakePortal portal;
    // The episode's one file is refused, its cmd is not an address, and the episode has no
    // locator, so nothing is left to try.
    servePortal(portal, {{"30|s|e", {QJsonObject{{"id", "1"}, {"cmd", "/media/1.mpg"}}}}}, {"/media/file_1.mpg"});
    auto api = loggedIn(portal);
    Episode e;
    e.seriesId = QStringLiteral("30");
    e.seasonId = QStringLiteral("s");
    e.episodeId = QStringLiteral("e");
    const auto failure = failureOf(api->episodeUrl(e));
    QVERIFY(failure);
    QCOMPARE(failure->message(), QStringLiteral("This episode won't start \u2014 the provider's video server returned nothing "
                                                "for it. Try another episode or try again later."));
}

void TestStalkerLinks::streamHeadersCarryNoToken()
{
    FakePortal portal;
    auto api = loggedIn(portal);
    // Without a token in hand, the missing Authorization header below would prove nothing.
    QVERIFY(api->hasToken());
    const QMap<QString, QString> h = api->streamHeaders();
    // The exact number makes the test fail when a header is added, even one that is not named
    // here.
    QCOMPARE(h.size(), 3);
    QVERIFY(!h.contains(QStringLiteral("Authorization")));
    QVERIFY(!h.contains(QStringLiteral("X-User-Agent")));
    QCOMPARE(h.value(QStringLiteral("Referer")), portal.baseUrl() + QStringLiteral("/c/"));
    QVERIFY(h.value(QStringLiteral("User-Agent")).contains(QLatin1String("MAG200 stbapp")));
}

// Every link a portal hands out is opened with the portal's stream headers,
// movies' as well as channels'.
void TestStalkerLinks::linksComeWithTheStreamHeaders()
{
    FakePortal portal;
    portal.on("itv", "create_link", FakePortal::js(QJsonObject{{"cmd", "ffmpeg http://live/7"}}));
    portal.on("tv_archive", "create_link", FakePortal::js(QJsonObject{{"cmd", "ffmpeg http://storage/get.php?real_id=7_1"}}));
    // The file command is refused so that the movie is opened by its row's own address. The
    // headers must be there on that path too, not just on links from create_link.
    servePortal(portal, {{"10||", {QJsonObject{{"id", "55"}, {"cmd", "http://direct/55.mp4"}, {"is_file", true}}}}},
                {"/media/file_55.mpg"});
    auto api = loggedIn(portal);
    const QMap<QString, QString> expected = api->streamHeaders();
    // Guards the comparisons below: if the expected headers were empty, links without headers
    // would match them.
    QCOMPARE(expected.size(), 3);
    const LiveChannel c = channel(QStringLiteral("ch7"));
    QCOMPARE(run(api->liveUrl(c)).headers, expected);
    EpgEntry recorded;
    recorded.locator = QStringLiteral("5");
    QCOMPARE(run(api->catchupUrl(c, recorded)).headers, expected);
    Movie m;
    m.id = 10;
    const StreamSource movie = run(api->movieUrl(m));
    QCOMPARE(movie.url, QStringLiteral("http://direct/55.mp4"));
    QCOMPARE(movie.headers, expected);
}

// Runs the tests under a QCoreApplication, which provides an event loop without needing a display.
// The moc file is included after it because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestStalkerLinks)
#include "test_stalker_links.moc"
