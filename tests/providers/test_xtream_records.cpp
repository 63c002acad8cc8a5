// Records from Xtream answers.
#include "providers/xtream/xtream_records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// A text that does not parse yields an empty object, so a slip in a test's JSON acts like "{}"
// instead of stopping the test.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

class TestXtreamRecords : public QObject
{
    Q_OBJECT
private slots:
    // Guide times anywhere in 64 bits: durations and dates stay in range.
    void extremeGuideTimes_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("stop");
        QTest::addColumn<bool>("hasStart");
        QTest::addColumn<bool>("hasStop");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("both limits") << QByteArray("-9223372036854775808") << QByteArray("9223372036854775807")
                                     << false << false << qint64(0);
        QTest::newRow("reversed limits") << QByteArray("9223372036854775807") << QByteArray("-9223372036854775808")
                                         << false << false << qint64(0);
        // A stop beyond the calendar is left out while the start stays; with one end missing the
        // duration is 0.
        QTest::newRow("huge stop") << QByteArray("1714590000") << QByteArray("9223372036854775807") << true << false
                                   << qint64(0);
        // The span of 253402300799 s is one second short of 4223371680 minutes, so this value
        // holds only if the last part minute is rounded up, not cut off.
        QTest::newRow("1970 to 9999") << QByteArray("0") << QByteArray("253402300799") << true << true
                                      << qint64(4223371680);
        QTest::newRow("before 1970") << QByteArray("-60") << QByteArray("1714590000") << false << true << qint64(0);
        // Both times are kept although the stop lies 3600 s before the start; the duration is then
        // 0, not -60.
        QTest::newRow("reversed real times") << QByteArray("1714593600") << QByteArray("1714590000") << true << true
                                             << qint64(0);
    }
    void extremeGuideTimes()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, stop);
        QFETCH(bool, hasStart);
        QFETCH(bool, hasStop);
        QFETCH(qint64, minutes);
        // The times go in as JSON strings, so the 64-bit limits reach the parser digit by digit,
        // whatever a JSON number could hold.
        const EpgEntry e = xtream::epgEntryOf(
            obj((QByteArray("{\"title\":\"x\",\"start_timestamp\":\"") + start + "\",\"stop_timestamp\":\"" + stop + "\"}")
                    .constData()));
        QCOMPARE(e.startSeconds.has_value(), hasStart);
        QCOMPARE(e.stopSeconds.has_value(), hasStop);
        QCOMPARE(e.durationMinutes(), minutes);
        if (e.start)
            QVERIFY(e.start->isValid() && e.start->date().year() >= 1);
        // The last second of 9999 in UTC already belongs to year 10000 in zones east of Greenwich,
        // hence 10000 as the bound.
        if (e.stop)
            QVERIFY(e.stop->isValid() && e.stop->date().year() <= 10000);
    }

    void channelDisplayNameAndCategory()
    {
        // A blank name falls back to the channel number, and a number of 0 counts as none: 0 gives
        // "Unnamed channel", "7" gives "Channel 7".
        LiveChannel blank = xtream::channelOf(obj(R"({"name":"  ","num":0})"));
        QCOMPARE(blank.displayName(), QStringLiteral("Unnamed channel"));
        LiveChannel numbered = xtream::channelOf(obj(R"({"name":"  ","num":"7"})"));
        QCOMPARE(numbered.displayName(), QStringLiteral("Channel 7"));
        // An empty name that was sent stays empty; the default "Channel" is for a missing key.
        QCOMPARE(xtream::channelOf(obj(R"({"name":""})")).name, QString());
        QCOMPARE(xtream::channelOf(obj(R"({})")).name, QStringLiteral("Channel"));

        // Numbers and strings are mixed on purpose, since both must read alike. The categories
        // come from both fields together: 5 from category_id, 12 and 13 from category_ids. An
        // empty icon means no logo, not an empty address.
        LiveChannel c = xtream::channelOf(obj(R"({"stream_id":"5","category_id":5,"category_ids":[12,"13"],"tv_archive":"1","stream_icon":""})"));
        QCOMPARE(c.id, 5);
        QCOMPARE(c.categoryId, QStringLiteral("5"));
        QVERIFY(c.hasArchive);
        QVERIFY(!c.logoUrl);
        QVERIFY(c.inCategory(QStringLiteral("5")));
        QVERIFY(c.inCategory(QStringLiteral("12")));
        QVERIFY(c.inCategory(QStringLiteral("13")));
        QVERIFY(!c.inCategory(QStringLiteral("14")));
        QVERIFY(!c.inCategory(QStringLiteral("news")));
        LiveChannel named = xtream::channelOf(obj(R"({"category_id":"news"})"));
        QVERIFY(named.inCategory(QStringLiteral("news")));
    }

    void episodes()
    {
        // The season is the second argument, not part of the JSON. Without a title the episode
        // number makes one, and without container_extension the extension is mp4.
        Episode e = xtream::episodeOf(obj(R"({"id":77,"episode_num":"3","info":{"movie_image":"http:\/\/i"}})"), 2);
        QCOMPARE(e.id, QStringLiteral("77"));
        QCOMPARE(e.title, QStringLiteral("Episode 3"));
        QCOMPARE(e.episodeNumber, 3);
        QCOMPARE(e.season, 2);
        QCOMPARE(e.extension, QStringLiteral("mp4"));
        QCOMPARE(e.imageUrl.value(), QStringLiteral("http://i"));
        // Here info is an empty array instead of an object; it must read as no info at all and
        // leave the other fields alone.
        Episode bare = xtream::episodeOf(obj(R"({"id":"1","title":"Pilot","info":[],"container_extension":"mkv"})"), 1);
        QCOMPARE(bare.title, QStringLiteral("Pilot"));
        QCOMPARE(bare.extension, QStringLiteral("mkv"));
        QVERIFY(!bare.imageUrl);
    }

    void epgEntries()
    {
        // The title is Base64 of UTF-8 text. The start comes from start_timestamp (1000) although
        // a written date is present too, and 1089 - 1000 = 89 s counts as 1 minute.
        EpgEntry x = xtream::epgEntryOf(obj(R"({"title":"TmV3cyDDoCBsYSB1bmU=","start_timestamp":"1000","stop_timestamp":1089,"start":"2024-05-01 20:30:00","has_archive":1})"));
        QCOMPARE(x.title, QStringLiteral("News \u00e0 la une"));
        QCOMPARE(x.durationMinutes(), 1);
        QVERIFY(x.hasArchive);
        QCOMPARE(x.start->toSecsSinceEpoch(), 1000);
        // A space and "!" are outside the Base64 alphabet, so the title stays as sent. The 29 s
        // are under half a minute and round to 0.
        EpgEntry shortOne = xtream::epgEntryOf(obj(R"({"title":"Not base64!","start_timestamp":"1000","stop_timestamp":"1029"})"));
        QCOMPARE(shortOne.title, QStringLiteral("Not base64!"));
        QCOMPARE(shortOne.durationMinutes(), 0);
        QCOMPARE(xtream::epgEntryOf(obj(R"({"title":"","start_timestamp":"x"})")).durationMinutes(), 0);
        // Valid Base64 whose bytes are not UTF-8 keeps the raw text.
        QCOMPARE(xtream::decodeEpgTitle(QStringLiteral("/w==")), QStringLiteral("/w=="));
    }

    void accountInfo()
    {
        // Counts and flags arrive as strings here. The answer has no connection limit, so
        // maxConnections falls back to 1.
        AccountInfo a = xtream::accountOf(obj(R"({"user_info":{"username":"u","status":"Active","is_trial":"1","active_cons":"2","exp_date":"1700000000","allowed_output_formats":["m3u8","ts"]}})"));
        QVERIFY(a.isActive());
        QVERIFY(a.isTrial);
        QCOMPARE(a.activeConnections, 2);
        QCOMPARE(a.maxConnections, 1);
        QCOMPARE(a.expiresAt->toSecsSinceEpoch(), 1700000000);
        QCOMPARE(a.outputFormats, (QStringList{QStringLiteral("m3u8"), QStringLiteral("ts")}));
        // A null exp_date means no expiry, not 1970; the missing status and formats get their
        // defaults.
        AccountInfo none = xtream::accountOf(obj(R"({"user_info":{"exp_date":null}})"));
        QVERIFY(!none.expiresAt);
        QCOMPARE(none.status, QStringLiteral("Unknown"));
        QCOMPARE(none.outputFormats, QStringList{QStringLiteral("hls")});
        QCOMPARE(xtream::accountOf(obj("{}")).username, QString());
    }
};

QTEST_GUILESS_MAIN(TestXtreamRecords)
#include "test_xtream_records.moc"
