/*
 * Checks how loosely typed JSON becomes integers, texts, lists and time stamps, and how records
 * are loaded from stored JSON and written back. Table rows carry their input as JSON source, which
 * a small helper parses just before the coercion under test is called. The favourites test goes
 * the whole way round, from stored bytes to a record and back to the same bytes.
 */
#include "domain/coerce.h"
#include "domain/records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace coerce;
using namespace coerce::detail;

namespace {
// Text that does not parse gives an empty array, and at(0) on that is Undefined. A mistyped row
// therefore tests the Undefined case instead of reporting bad JSON.
QJsonValue j(const char *json)
{
    // Wrap so scalars parse too.
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}
// Anything but a JSON object at the top, broken text included, comes back as an empty object.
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
        // A JSON number loses its fraction toward zero, so 7.9 gives 7 and -7.9 gives -7. The same
        // 7.9 as text is no integer and yields the fallback, 3 in that row.
        QTest::newRow("number 7.9 truncates") << "7.9" << qint64(0) << qint64(7);
        QTest::newRow("negative float toward zero") << "-7.9" << qint64(0) << qint64(-7);
        QTest::newRow("text 7.9 gives fallback") << "\"7.9\"" << qint64(3) << qint64(3);
        QTest::newRow("null gives fallback") << "null" << qint64(1) << qint64(1);
        QTest::newRow("integer") << "1234567890123" << qint64(0) << qint64(1234567890123);
        QTest::newRow("word") << "\"abc\"" << qint64(5) << qint64(5);
        // A boolean is not read as 1 or 0; it takes the fallback like a word does.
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
        // Empty text counts as a value and is returned as it is, while null and Undefined take the
        // fallback. QString compares empty and null texts as equal, so QString() matches here.
        QCOMPARE(_asString(j("\"\""), QStringLiteral("fb")), QString());
        QCOMPARE(_asString(j("null"), QStringLiteral("fb")), QStringLiteral("fb"));
        QCOMPARE(_asString(QJsonValue(QJsonValue::Undefined), QStringLiteral("fb")), QStringLiteral("fb"));
        // Items that are not integers are dropped, not replaced by 0: "x" and "3.5" go, and 1, 2,
        // 4 stay in order. A text holding commas is not split and gives an empty list.
        QCOMPARE(_asIntList(j("[1, \"2\", \"x\", \"3.5\", 4]")), (QList<qint64>{1, 2, 4}));
        QCOMPARE(_asIntList(j("\"1,2\"")), QList<qint64>());
        // Number 1, true and the text 1 with blanks around it count as censored; 2, "yes" and null
        // do not.
        QVERIFY(_asCensored(j("1")));
        QVERIFY(_asCensored(j("true")));
        QVERIFY(_asCensored(j("\" 1 \"")));
        QVERIFY(!_asCensored(j("2")));
        QVERIFY(!_asCensored(j("\"yes\"")));
        QVERIFY(!_asCensored(j("null")));
    }

    // The result is in whole seconds, and the unit of the input is told from its size. The samples
    // of 13, 16 and 19 digits are divided by a thousand, a million and a billion. What cannot be
    // read as a time gives 0.
    void asAdded_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("null") << "null" << qint64(0);
        QTest::newRow("seconds") << "1712345678" << qint64(1712345678);
        // 1712345678999 / 1000 leaves a remainder of 999, which is dropped; rounding would give
        // 1712345679.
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
        // Times before 1970 are not kept as negative numbers but become 0.
        QTest::newRow("negative") << "-1712345678" << qint64(0);
        // The largest qint64 is taken as nanoseconds: 9223372036854775807 / 1000000000 =
        // 9223372036.
        QTest::newRow("64-bit maximum") << "\"9223372036854775807\"" << qint64(9223372036);
        // This date is 253402300799 seconds after 1970. It is limited to 99999999999, the largest
        // number of 11 digits, instead of being divided as if it were milliseconds.
        QTest::newRow("year 9999 text") << "\"9999-12-31T23:59:59Z\"" << qint64(99'999'999'999);
    }
    void asAdded()
    {
        QFETCH(QString, json);
        QFETCH(qint64, expected);
        QCOMPARE(_asAdded(j(json.toUtf8().constData())), expected);
    }

    void asAddedLocalTexts()
    {
        // Zone-less texts are local time, with or without the "T".
        const qint64 local = QDateTime(QDate(2024, 4, 5), QTime(19, 34, 38), Qt::LocalTime).toSecsSinceEpoch();
        QCOMPARE(_asAdded(j("\"2024-04-05 19:34:38\"")), local);
        QCOMPARE(_asAdded(j("\"2024-04-05T19:34:38\"")), local);
    }

    // The date and time are joined by a colon, the hour and minute by a dash, and the seconds are
    // dropped. A text without exactly one space, or without a colon in its time, comes back
    // unchanged.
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

    // Favourites as the store holds them from earlier versions: every member
    // loads (the play command as the locator) and is written back byte for byte.
    void storedFavouritesOfEarlierVersions()
    {
        const QByteArray movieText = R"({"stream_id":9,"name":"Film","stream_icon":"http://img.test/p.jpg","category_id":"12","container_extension":"mkv","rating":"7.5","cmd":"/media/9.mpg","added":1712345678})";
        const Movie m = Movie::fromStored(obj(movieText.constData()));
        QCOMPARE(m.id, 9);
        QCOMPARE(m.name, QStringLiteral("Film"));
        QCOMPARE(m.posterUrl.value_or(QString()), QStringLiteral("http://img.test/p.jpg"));
        QCOMPARE(m.categoryId, QStringLiteral("12"));
        QCOMPARE(m.extension, QStringLiteral("mkv"));
        QCOMPARE(m.rating, QStringLiteral("7.5"));
        QCOMPARE(m.locator, QStringLiteral("/media/9.mpg"));
        QCOMPARE(m.added, 1712345678);
        // Parsing into a QJsonObject has already lost the order of the stored keys, so toJson must
        // supply it. Renaming, moving or retyping a member there breaks this comparison.
        QCOMPARE(m.toJson().toJsonText(), movieText);

        const QByteArray seriesText = R"({"series_id":4,"name":"Show","cover":"","category_id":"3","plot":"P","rating":"8","cmd":"/media/series_4.mpg","series":[1,2]})";
        const Series s = Series::fromStored(obj(seriesText.constData()));
        QCOMPARE(s.id, 4);
        // An empty cover loads as no address, yet it must be written back as "cover":"" for the
        // byte comparison below to hold.
        QVERIFY(!s.coverUrl);
        QCOMPARE(s.plot, QStringLiteral("P"));
        QCOMPARE(s.locator, QStringLiteral("/media/series_4.mpg"));
        QCOMPARE(s.seasons, (QList<qint64>{1, 2}));
        QCOMPARE(s.toJson().toJsonText(), seriesText);

        // The oldest copies hold no play command and no seasons.
        const Series old = Series::fromStored(obj(R"({"series_id":"7","name":"Old"})"));
        QCOMPARE(old.id, 7);
        QCOMPARE(old.locator, QString());
        QVERIFY(old.seasons.isEmpty());
        const Movie oldMovie = Movie::fromStored(obj(R"({"stream_id":"5","name":"Old"})"));
        QCOMPARE(oldMovie.id, 5);
        // A stored movie without container_extension falls back to mp4; a missing play command
        // stays empty.
        QCOMPARE(oldMovie.extension, QStringLiteral("mp4"));
        QCOMPARE(oldMovie.locator, QString());
    }
};

QTEST_GUILESS_MAIN(TestModels)
#include "test_records.moc"
