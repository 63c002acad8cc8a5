#include "domain/coerce.h"
#include "domain/records.h"
#include "domain/profiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace coerce;
using namespace coerce::detail;

namespace {
QJsonValue j(const char *json)
{
    // Wrap so scalars parse too.
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

class TestModels : public QObject
{
    Q_OBJECT
private slots:
    void asInt_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("fallback");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("text 7") << "\"7\"" << qint64(0) << qint64(7);
        QTest::newRow("number 7.9 truncates") << "7.9" << qint64(0) << qint64(7);
        QTest::newRow("negative float toward zero") << "-7.9" << qint64(0) << qint64(-7);
        QTest::newRow("text 7.9 gives fallback") << "\"7.9\"" << qint64(3) << qint64(3);
        QTest::newRow("null gives fallback") << "null" << qint64(1) << qint64(1);
        QTest::newRow("integer") << "1234567890123" << qint64(0) << qint64(1234567890123);
        QTest::newRow("word") << "\"abc\"" << qint64(5) << qint64(5);
        QTest::newRow("bool") << "true" << qint64(9) << qint64(9);
    }
    void asInt()
    {
        QFETCH(QString, json);
        QFETCH(qint64, fallback);
        QFETCH(qint64, expected);
        QCOMPARE(_asInt(j(json.toUtf8().constData()), fallback), expected);
    }

    void asStringAndLists()
    {
        QCOMPARE(_asString(j("12")), QStringLiteral("12"));
        QCOMPARE(_asString(j("7.5")), QStringLiteral("7.5"));
        QCOMPARE(_asString(j("\"\""), QStringLiteral("fb")), QString());
        QCOMPARE(_asString(j("null"), QStringLiteral("fb")), QStringLiteral("fb"));
        QCOMPARE(_asString(QJsonValue(QJsonValue::Undefined), QStringLiteral("fb")), QStringLiteral("fb"));
        QCOMPARE(_asIntList(j("[1, \"2\", \"x\", \"3.5\", 4]")), (QList<qint64>{1, 2, 4}));
        QCOMPARE(_asIntList(j("\"1,2\"")), QList<qint64>());
        QVERIFY(_asCensored(j("1")));
        QVERIFY(_asCensored(j("true")));
        QVERIFY(_asCensored(j("\" 1 \"")));
        QVERIFY(!_asCensored(j("2")));
        QVERIFY(!_asCensored(j("\"yes\"")));
        QVERIFY(!_asCensored(j("null")));
    }

    void asAdded_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("null") << "null" << qint64(0);
        QTest::newRow("seconds") << "1712345678" << qint64(1712345678);
        QTest::newRow("milliseconds") << "1712345678999" << qint64(1712345678);
        QTest::newRow("millis as text") << "\"1712345678999\"" << qint64(1712345678);
        QTest::newRow("float seconds") << "1712345678.9" << qint64(1712345678);
        QTest::newRow("text 0") << "\"0\"" << qint64(0);
        QTest::newRow("empty") << "\"  \"" << qint64(0);
        QTest::newRow("word") << "\"yesterday\"" << qint64(0);
        QTest::newRow("utc iso") << "\"2024-04-05T19:34:38Z\"" << qint64(1712345678);
        QTest::newRow("microseconds") << "1712345678123456" << qint64(1712345678);
        QTest::newRow("microseconds as text") << "\"1712345678123456\"" << qint64(1712345678);
        QTest::newRow("nanoseconds") << "1712345678123456789" << qint64(1712345678);
        QTest::newRow("negative") << "-1712345678" << qint64(0);
        QTest::newRow("64-bit maximum") << "\"9223372036854775807\"" << qint64(9223372036);
        QTest::newRow("year 9999 text") << "\"9999-12-31T23:59:59Z\"" << qint64(99'999'999'999);
    }
    void asAdded()
    {
        QFETCH(QString, json);
        QFETCH(qint64, expected);
        QCOMPARE(_asAdded(j(json.toUtf8().constData())), expected);
    }

    // Whatever unit a service sends, the stored copy reads back the same date,
    // however often it is saved and loaded again.
    void addedStableAcrossStoring_data()
    {
        QTest::addColumn<QByteArray>("added");
        QTest::newRow("seconds") << QByteArray("1712345678");
        QTest::newRow("milliseconds") << QByteArray("1712345678999");
        QTest::newRow("microseconds") << QByteArray("1712345678123456");
        QTest::newRow("microseconds as text") << QByteArray("\"1712345678123456\"");
        QTest::newRow("nanoseconds") << QByteArray("1712345678123456789");
        QTest::newRow("year 9999") << QByteArray("\"9999-12-31 23:59:59\"");
        QTest::newRow("just below the seconds limit") << QByteArray("99999999999");
    }
    void addedStableAcrossStoring()
    {
        QFETCH(QByteArray, added);
        const Movie first = Movie::fromStalker(obj((QByteArray("{\"id\":1,\"added\":") + added + "}").constData()), QString());
        QVERIFY(first.added > 1'700'000'000);
        QVERIFY(first.added < 100'000'000'000);
        Movie stored = first;
        for (int round = 0; round < 3; ++round) {
            stored = Movie::fromStored(QJsonDocument::fromJson(stored.toJson().toJsonText()).object());
            QCOMPARE(stored.added, first.added);
        }
    }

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
        QTest::newRow("huge stop") << QByteArray("1714590000") << QByteArray("9223372036854775807") << true << false
                                   << qint64(0);
        QTest::newRow("1970 to 9999") << QByteArray("0") << QByteArray("253402300799") << true << true
                                      << qint64(4223371680);
        QTest::newRow("before 1970") << QByteArray("-60") << QByteArray("1714590000") << false << true << qint64(0);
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
        const EpgEntry e = EpgEntry::fromJson(
            obj((QByteArray("{\"title\":\"x\",\"start_timestamp\":\"") + start + "\",\"stop_timestamp\":\"" + stop + "\"}")
                    .constData()));
        QCOMPARE(e.startSeconds.has_value(), hasStart);
        QCOMPARE(e.stopSeconds.has_value(), hasStop);
        QCOMPARE(e.durationMinutes(), minutes);
        if (e.start)
            QVERIFY(e.start->isValid() && e.start->date().year() >= 1);
        if (e.stop)
            QVERIFY(e.stop->isValid() && e.stop->date().year() <= 10000);
    }

    void asAddedLocalTexts()
    {
        // Zone-less texts are local time, with or without the "T".
        const qint64 local = QDateTime(QDate(2024, 4, 5), QTime(19, 34, 38), Qt::LocalTime).toSecsSinceEpoch();
        QCOMPARE(_asAdded(j("\"2024-04-05 19:34:38\"")), local);
        QCOMPARE(_asAdded(j("\"2024-04-05T19:34:38\"")), local);
    }

    void firstNonEmptyAndImages()
    {
        QCOMPARE(_firstNonEmpty({QString(), QStringLiteral("0"), QStringLiteral("7.5")}), QStringLiteral("7.5"));
        QCOMPARE(_firstNonEmpty({QStringLiteral("0.0"), QStringLiteral(" n/a ")}), QStringLiteral("n/a"));
        QCOMPARE(_firstNonEmpty({QStringLiteral("0"), QStringLiteral("  ")}), QString());
        const QString o = QStringLiteral("http://portal.example:8080");
        QCOMPARE(_stalkerImage(QStringLiteral("/img/a.jpg"), o), o + QStringLiteral("/img/a.jpg"));
        QCOMPARE(_stalkerImage(QStringLiteral("img/a.jpg"), o), o + QStringLiteral("/img/a.jpg"));
        QCOMPARE(_stalkerImage(QStringLiteral("https://cdn/x.png"), o), QStringLiteral("https://cdn/x.png"));
        QCOMPARE(_stalkerImage(QStringLiteral("  "), o), QString());
    }

    void channelDisplayNameAndCategory()
    {
        LiveChannel blank = LiveChannel::fromJson(obj(R"({"name":"  ","num":0})"));
        QCOMPARE(blank.displayName(), QStringLiteral("Unnamed channel"));
        LiveChannel numbered = LiveChannel::fromJson(obj(R"({"name":"  ","num":"7"})"));
        QCOMPARE(numbered.displayName(), QStringLiteral("Channel 7"));
        QCOMPARE(LiveChannel::fromJson(obj(R"({"name":""})")).name, QString());
        QCOMPARE(LiveChannel::fromJson(obj(R"({})")).name, QStringLiteral("Channel"));

        LiveChannel c = LiveChannel::fromJson(obj(R"({"stream_id":"5","category_id":5,"category_ids":[12,"13"],"tv_archive":"1","stream_icon":""})"));
        QCOMPARE(c.id, 5);
        QCOMPARE(c.categoryId, QStringLiteral("5"));
        QVERIFY(c.hasArchive);
        QVERIFY(!c.logoUrl);
        QVERIFY(c.inCategory(QStringLiteral("5")));
        QVERIFY(c.inCategory(QStringLiteral("12")));
        QVERIFY(c.inCategory(QStringLiteral("13")));
        QVERIFY(!c.inCategory(QStringLiteral("14")));
        QVERIFY(!c.inCategory(QStringLiteral("news")));
        LiveChannel named = LiveChannel::fromJson(obj(R"({"category_id":"news"})"));
        QVERIFY(named.inCategory(QStringLiteral("news")));
    }

    void stalkerRecords()
    {
        const QString o = QStringLiteral("http://p.example");
        LiveChannel a = LiveChannel::fromStalker(obj(R"({"id":"3","logo":"abc.png","tv_genre_id":2,"archive":"1","censored":"1","cmd":"ffrt http:\/\/x"})"), o);
        QCOMPARE(a.logoUrl.value(), o + QStringLiteral("/stalker_portal/misc/logos/320/abc.png"));
        QVERIFY(a.hasArchive);
        QVERIFY(a.censored);
        QCOMPARE(a.categoryId, QStringLiteral("2"));
        QCOMPARE(LiveChannel::fromStalker(obj(R"({"logo":"/l/a.png"})"), o).logoUrl.value(), o + QStringLiteral("/l/a.png"));

        Movie m = Movie::fromStalker(obj(R"({"id":9,"name":" Film ","pic":"img/a.jpg","rating_imdb":"0","rating_kinopoisk":"7.1","is_series":"true","added":"2024-04-05 19:34:38"})"), o);
        QCOMPARE(m.name, QStringLiteral("Film"));
        QCOMPARE(m.posterUrl.value(), o + QStringLiteral("/img/a.jpg"));
        QCOMPARE(m.rating, QStringLiteral("7.1"));
        QVERIFY(m.isSeries);
        QVERIFY(m.added > 0);

        Category cat = Category::fromStalker(obj(R"({"category_id":4,"name":"Kids"})"));
        QCOMPARE(cat.id, QStringLiteral("4"));
        QCOMPARE(cat.name, QStringLiteral("Kids"));
        QCOMPARE(Category::fromStalker(obj("{}")).name, QStringLiteral("Unnamed"));

        Series s = Series::fromStalker(obj(R"({"id":"11","name":"Show","series":[1,2,"3"],"description":"d","rating_imdb":"8"})"), o);
        QCOMPARE(s.seasons, (QList<qint64>{1, 2, 3}));
        QCOMPARE(s.plot, QStringLiteral("d"));
    }

    void storedFormsRoundTrip()
    {
        Movie m = Movie::fromStalker(obj(R"({"id":9,"name":"Film","is_series":1,"censored":1,"cmd":"c","added":100})"), QString());
        QVERIFY(m.isSeries);
        const QByteArray text = m.toJson().toJsonText();
        QCOMPARE(text, QByteArray(R"({"stream_id":9,"name":"Film","stream_icon":"","category_id":"","container_extension":"mp4","rating":"","cmd":"c","added":100})"));
        Movie back = Movie::fromStored(QJsonDocument::fromJson(text).object());
        QVERIFY(!back.isSeries);
        QVERIFY(!back.censored);
        QCOMPARE(back.cmd, QStringLiteral("c"));
        QCOMPARE(back.added, 100);
        QVERIFY(!back.posterUrl);

        Series s;
        s.id = 4;
        s.name = QStringLiteral("S");
        s.seasons = {1, 2};
        const QByteArray stext = s.toJson().toJsonText();
        QVERIFY(stext.startsWith(R"({"series_id":4,"name":"S","cover":"","category_id":"","plot":"","rating":"","cmd":"","series":[1,2]})"));
        QCOMPARE(Series::fromStored(QJsonDocument::fromJson(stext).object()).seasons, (QList<qint64>{1, 2}));

        Series fromMovie = m.asSeries();
        QCOMPARE(fromMovie.id, 9);
        QCOMPARE(fromMovie.cmd, QStringLiteral("c"));
        QVERIFY(fromMovie.seasons.isEmpty());
    }

    void episodes()
    {
        Episode e = Episode::fromJson(obj(R"({"id":77,"episode_num":"3","info":{"movie_image":"http:\/\/i"}})"), 2);
        QCOMPARE(e.id, QStringLiteral("77"));
        QCOMPARE(e.title, QStringLiteral("Episode 3"));
        QCOMPARE(e.episodeNumber, 3);
        QCOMPARE(e.season, 2);
        QCOMPARE(e.extension, QStringLiteral("mp4"));
        QCOMPARE(e.imageUrl.value(), QStringLiteral("http://i"));
        Episode bare = Episode::fromJson(obj(R"({"id":"1","title":"Pilot","info":[],"container_extension":"mkv"})"), 1);
        QCOMPARE(bare.title, QStringLiteral("Pilot"));
        QCOMPARE(bare.extension, QStringLiteral("mkv"));
        QVERIFY(!bare.imageUrl);
    }

    void epg_data()
    {
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("catchup");
        QTest::newRow("usual") << "2024-05-01 20:30:00" << "2024-05-01:20-30";
        QTest::newRow("no space") << "2024-05-01T20:30:00" << "2024-05-01T20:30:00";
        QTest::newRow("no colon") << "2024-05-01 2030" << "2024-05-01 2030";
        QTest::newRow("two spaces") << "2024-05-01  20:30" << "2024-05-01  20:30";
    }
    void epg()
    {
        QFETCH(QString, startText);
        QFETCH(QString, catchup);
        EpgEntry e;
        e.startText = startText;
        QCOMPARE(e.catchupStart(), catchup);
    }

    void epgEntries()
    {
        EpgEntry x = EpgEntry::fromJson(obj(R"({"title":"TmV3cyDDoCBsYSB1bmU=","start_timestamp":"1000","stop_timestamp":1089,"start":"2024-05-01 20:30:00","has_archive":1})"));
        QCOMPARE(x.title, QStringLiteral("News \u00e0 la une"));
        QCOMPARE(x.durationMinutes(), 1);
        QVERIFY(x.hasArchive);
        QCOMPARE(x.start->toSecsSinceEpoch(), 1000);
        EpgEntry shortOne = EpgEntry::fromJson(obj(R"({"title":"Not base64!","start_timestamp":"1000","stop_timestamp":"1029"})"));
        QCOMPARE(shortOne.title, QStringLiteral("Not base64!"));
        QCOMPARE(shortOne.durationMinutes(), 0);
        QCOMPARE(EpgEntry::fromJson(obj(R"({"title":"","start_timestamp":"x"})")).durationMinutes(), 0);
        // Valid Base64 whose bytes are not UTF-8 keeps the raw text.
        QCOMPARE(decodeEpgTitle(QStringLiteral("/w==")), QStringLiteral("/w=="));

        EpgEntry s = EpgEntry::fromStalker(obj(R"({"t_time":"20:30","start_timestamp":0,"stop_timestamp":"1200","time":"2024-05-01 20:30:00"})"));
        QCOMPARE(s.title, QStringLiteral("20:30"));
        QVERIFY(!s.start);
        QVERIFY(s.stop);
        QCOMPARE(s.durationMinutes(), 0);
    }

    void accountInfo()
    {
        AccountInfo a = AccountInfo::fromXtream(obj(R"({"user_info":{"username":"u","status":"Active","is_trial":"1","active_cons":"2","exp_date":"1700000000","allowed_output_formats":["m3u8","ts"]}})"));
        QVERIFY(a.isActive());
        QVERIFY(a.isTrial);
        QCOMPARE(a.activeConnections, 2);
        QCOMPARE(a.maxConnections, 1);
        QCOMPARE(a.expiresAt->toSecsSinceEpoch(), 1700000000);
        QCOMPARE(a.outputFormats, (QStringList{QStringLiteral("m3u8"), QStringLiteral("ts")}));
        AccountInfo none = AccountInfo::fromXtream(obj(R"({"user_info":{"exp_date":null}})"));
        QVERIFY(!none.expiresAt);
        QCOMPARE(none.status, QStringLiteral("Unknown"));
        QCOMPARE(none.outputFormats, QStringList{QStringLiteral("hls")});
        QCOMPARE(AccountInfo::fromXtream(obj("{}")).username, QString());
    }

    void profiles_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dashes lower") << "00-1a-79-aa-bb-cc" << "00:1A:79:AA:BB:CC";
        QTest::newRow("bare 12") << " 001a79aabbcc " << "00:1A:79:AA:BB:CC";
        QTest::newRow("bare 11 unchanged") << "001a79aabbc" << "001A79AABBC";
        QTest::newRow("colons kept") << "00:1a:79:aa:bb:cc" << "00:1A:79:AA:BB:CC";
    }
    void profiles()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(normalisedMac(input), expected);
    }

    void baseUrls_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("expected");
        QTest::newRow("spaces and slashes") << "  http://tv.example:8080//  " << "http://tv.example:8080";
        QTest::newRow("no scheme") << "tv.example" << "https://tv.example";
        QTest::newRow("https kept") << "https://tv.example/" << "https://tv.example";
        QTest::newRow("upper-case scheme is not a scheme") << "HTTP://tv" << "https://HTTP://tv";
    }
    void baseUrls()
    {
        QFETCH(QString, host);
        QFETCH(QString, expected);
        QCOMPARE(xtreamBaseUrl(host), expected);
    }

    void storedProfiles()
    {
        auto x = serviceProfileFromJson(obj(R"({"host":"tv.example/","username":"bob","password":"pw"})"));
        QVERIFY(x);
        QCOMPARE(x->kind(), BackendKind::xtream);
        QCOMPARE(x->id(), QStringLiteral("xtream|https://tv.example|bob"));
        QCOMPARE(x->toJson().toJsonText(), QByteArray(R"({"type":"xtream","host":"tv.example/","username":"bob","password":"pw"})"));
        QVERIFY(!serviceProfileFromJson(obj(R"({"type":"other","host":"h"})")));
        QVERIFY(serviceProfileFromJson(obj(R"({"type":"other","username":"u"})")));

        auto s = serviceProfileFromJson(obj(R"({"type":"stalker","portal":" http:\/\/p/c/ ","mac":"00-1a-79-aa-bb-cc"})"));
        QVERIFY(s);
        QCOMPARE(s->id(), QStringLiteral("stalker| http://p/c/ |00:1A:79:AA:BB:CC"));
        QCOMPARE(s->subtitle(), QStringLiteral("http://p/c/"));
        QCOMPARE(s->displayName(), QStringLiteral("00:1A:79:AA:BB:CC"));
        QCOMPARE(s->toJson().toJsonText(),
                 QByteArray("{\"type\":\"stalker\",\"portal\":\" http:/" "/p/c/ \",\"mac\":\"00-1a-79-aa-bb-cc\","
                            "\"serial\":\"\",\"device_id\":\"\",\"device_id2\":\"\",\"signature\":\"\"}"));
    }
};

QTEST_GUILESS_MAIN(TestModels)
#include "test_records.moc"
