// Records from Stalker portal rows, and their stored copies.
#include "domain/coerce.h"
#include "providers/stalker/stalker_records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace coerce::detail;

namespace {
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

class TestStalkerRecords : public QObject
{
    Q_OBJECT
private slots:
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
        const Movie first = stalker::movieOf(obj((QByteArray("{\"id\":1,\"added\":") + added + "}").constData()), QString());
        QVERIFY(first.added > 1'700'000'000);
        QVERIFY(first.added < 100'000'000'000);
        Movie stored = first;
        for (int round = 0; round < 3; ++round) {
            stored = Movie::fromStored(QJsonDocument::fromJson(stored.toJson().toJsonText()).object());
            QCOMPARE(stored.added, first.added);
        }
    }

    void firstNonEmptyAndImages()
    {
        QCOMPARE(_firstNonEmpty({QString(), QStringLiteral("0"), QStringLiteral("7.5")}), QStringLiteral("7.5"));
        QCOMPARE(_firstNonEmpty({QStringLiteral("0.0"), QStringLiteral(" n/a ")}), QStringLiteral("n/a"));
        QCOMPARE(_firstNonEmpty({QStringLiteral("0"), QStringLiteral("  ")}), QString());
        const QString o = QStringLiteral("http://portal.example:8080");
        QCOMPARE(stalker::imageAddress(QStringLiteral("/img/a.jpg"), o), o + QStringLiteral("/img/a.jpg"));
        QCOMPARE(stalker::imageAddress(QStringLiteral("img/a.jpg"), o), o + QStringLiteral("/img/a.jpg"));
        QCOMPARE(stalker::imageAddress(QStringLiteral("https://cdn/x.png"), o), QStringLiteral("https://cdn/x.png"));
        QCOMPARE(stalker::imageAddress(QStringLiteral("  "), o), QString());
    }

    void stalkerRecords()
    {
        const QString o = QStringLiteral("http://p.example");
        LiveChannel a = stalker::channelOf(obj(R"({"id":"3","logo":"abc.png","tv_genre_id":2,"archive":"1","censored":"1","cmd":"ffrt http:\/\/x"})"), o);
        QCOMPARE(a.logoUrl.value(), o + QStringLiteral("/stalker_portal/misc/logos/320/abc.png"));
        QVERIFY(a.hasArchive);
        QVERIFY(a.censored);
        QCOMPARE(a.categoryId, QStringLiteral("2"));
        QCOMPARE(stalker::channelOf(obj(R"({"logo":"/l/a.png"})"), o).logoUrl.value(), o + QStringLiteral("/l/a.png"));

        Movie m = stalker::movieOf(obj(R"({"id":9,"name":" Film ","pic":"img/a.jpg","rating_imdb":"0","rating_kinopoisk":"7.1","is_series":"true","added":"2024-04-05 19:34:38"})"), o);
        QCOMPARE(m.name, QStringLiteral("Film"));
        QCOMPARE(m.posterUrl.value(), o + QStringLiteral("/img/a.jpg"));
        QCOMPARE(m.rating, QStringLiteral("7.1"));
        QVERIFY(m.isSeries);
        QVERIFY(m.added > 0);

        Category cat = stalker::categoryOf(obj(R"({"category_id":4,"name":"Kids"})"));
        QCOMPARE(cat.id, QStringLiteral("4"));
        QCOMPARE(cat.name, QStringLiteral("Kids"));
        QCOMPARE(stalker::categoryOf(obj("{}")).name, QStringLiteral("Unnamed"));

        Series s = stalker::seriesOf(obj(R"({"id":"11","name":"Show","series":[1,2,"3"],"description":"d","rating_imdb":"8"})"), o);
        QCOMPARE(s.seasons, (QList<qint64>{1, 2, 3}));
        QCOMPARE(s.plot, QStringLiteral("d"));
    }

    void storedFormsRoundTrip()
    {
        Movie m = stalker::movieOf(obj(R"({"id":9,"name":"Film","is_series":1,"censored":1,"cmd":"c","added":100})"), QString());
        QVERIFY(m.isSeries);
        const QByteArray text = m.toJson().toJsonText();
        QCOMPARE(text, QByteArray(R"({"stream_id":9,"name":"Film","stream_icon":"","category_id":"","container_extension":"mp4","rating":"","cmd":"c","added":100})"));
        Movie back = Movie::fromStored(QJsonDocument::fromJson(text).object());
        QVERIFY(!back.isSeries);
        QVERIFY(!back.censored);
        QCOMPARE(back.locator, QStringLiteral("c"));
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
        QCOMPARE(fromMovie.locator, QStringLiteral("c"));
        QVERIFY(fromMovie.seasons.isEmpty());
    }

    void sortKeys()
    {
        QCOMPARE(stalker::sortKeyOf(SortMode::newest), QStringLiteral("added"));
    }

    void epgEntries()
    {
        EpgEntry s = stalker::epgEntryOf(obj(R"({"t_time":"20:30","start_timestamp":0,"stop_timestamp":"1200","time":"2024-05-01 20:30:00"})"));
        QCOMPARE(s.title, QStringLiteral("20:30"));
        QVERIFY(!s.start);
        QVERIFY(s.stop);
        QCOMPARE(s.durationMinutes(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStalkerRecords)
#include "test_stalker_records.moc"
