// The portal's guide answers kept on disk between sessions: used again while
// young enough (a past day's table longer than today's and what is ahead),
// asked again after that, a damaged copy ignored and replaced, files named
// by nothing the portal sends.
#include "providers/answer_cache.h"
#include "support/fake_clock.h"
#include "support/stalker_test_util.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace stalkertest;

namespace {

// 2027-01-02 15:00 UTC.
const QDateTime kNow(QDate(2027, 1, 2), QTime(15, 0), Qt::UTC);

FakeResponse channels()
{
    const auto row = [](const char *id, const char *name, int archive) {
        return QJsonObject{{"id", id}, {"name", name}, {"number", id}, {"cmd", QString("ffrt http://127.0.0.1:1/ch/") + id},
                           {"tv_genre_id", "1"}, {"enable_tv_archive", QString::number(archive)},
                           {"tv_archive_duration", "30"}, {"archive", archive}};
    };
    return FakePortal::js(QJsonObject{{"total_items", 2}, {"data", QJsonArray{row("1", "News One", 1), row("2", "Sport", 0)}}});
}

// One recorded programme an hour before noon of the asked day, titled with
// the answer's version.
QJsonObject tableRow(const QString &date, int version)
{
    const qint64 start = QDateTime(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")), QTime(11, 0), Qt::UTC).toSecsSinceEpoch();
    return QJsonObject{{"id", QStringLiteral("p-%1").arg(date)}, {"name", QStringLiteral("Past %1 v%2").arg(date).arg(version)},
                       {"start_timestamp", QString::number(start)}, {"stop_timestamp", QString::number(start + 3600)},
                       {"mark_archive", 1}};
}

struct Portal
{
    FakePortal portal;
    int version = 1;
    Portal()
    {
        portal.on("itv", "get_all_channels", channels());
        portal.on("epg", "get_simple_data_table", [this](const PortalCall &c) {
            return FakePortal::js(QJsonObject{{"total_items", 1}, {"data", QJsonArray{tableRow(c.param("date"), version)}}});
        });
        portal.on("itv", "get_epg_info", [this](const PortalCall &) {
            const qint64 now = kNow.toSecsSinceEpoch();
            // A channel id written to lead out of any folder.
            QJsonObject data{{"1", QJsonArray{QJsonObject{{"name", QStringLiteral("Ahead v%1").arg(version)},
                                                          {"start_timestamp", QString::number(now + 600)},
                                                          {"stop_timestamp", QString::number(now + 4200)}}}},
                             {"../../x", QJsonArray{}}};
            return FakePortal::js(QJsonObject{{"data", data}});
        });
    }
    int tables() const { return portal.count("epg", "get_simple_data_table"); }
    int ahead() const { return portal.count("itv", "get_epg_info"); }
};

QStringList titlesOf(const QList<EpgEntry> &entries)
{
    QStringList out;
    for (const EpgEntry &e : entries)
        out.append(e.title);
    return out;
}

} // namespace

class TestStalkerGuideCache : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<FakeClock> m_clock;

    // One session: log in, read the first channel's guide, close.
    QStringList session(Portal &p, const QString &cache)
    {
        auto api = std::make_unique<StalkerApi>(profileFor(p.portal.baseUrl()), shortTiming());
        api->setGuideCache(cache);
        run(api->login());
        const LiveChannel first = run(api->liveChannels()).first();
        const qint64 now = m_clock->now().toSecsSinceEpoch();
        const QStringList out = titlesOf(run(api->guide(first, now - 30 * 3600, now + 3 * 3600)));
        api->dispose();
        return out;
    }

private slots:
    void init()
    {
        m_clock = std::make_unique<FakeClock>();
        m_clock->setNow(kNow);
    }
    void cleanup() { m_clock.reset(); }

    void keptAnswersByAge()
    {
        Portal p;
        const QString cache = m_dir.filePath(QStringLiteral("ages"));
        const QStringList v1 = {"Past 2027-01-01 v1", "Past 2027-01-02 v1", "Ahead v1"};
        QCOMPARE(session(p, cache), v1);
        QCOMPARE(p.tables(), 2); // yesterday and today
        QCOMPARE(p.ahead(), 1);
        // A new session a few minutes later asks nothing.
        p.version = 2;
        m_clock->advance(5 * 60 * 1000);
        QCOMPARE(session(p, cache), v1);
        QCOMPARE(p.tables(), 2);
        QCOMPARE(p.ahead(), 1);
        // Past the short age: today's table and what is ahead are asked
        // again; yesterday's is still kept.
        m_clock->advance(10 * 60 * 1000);
        QCOMPARE(session(p, cache), (QStringList{"Past 2027-01-01 v1", "Past 2027-01-02 v2", "Ahead v2"}));
        QCOMPARE(p.tables(), 3);
        QCOMPARE(p.ahead(), 2);
        QCOMPARE(p.portal.callsTo("epg", "get_simple_data_table").last().param("date"), QStringLiteral("2027-01-02"));
        // Past the long age: everything anew.
        p.version = 3;
        m_clock->advance(StalkerApi::kPastDayAnswerSeconds * 1000);
        const QStringList titles = session(p, cache);
        QVERIFY2(titles.contains(QStringLiteral("Ahead v3")), qPrintable(titles.join(", ")));
        QVERIFY2(!titles.join(QLatin1Char(' ')).contains(QLatin1String("v1")), qPrintable(titles.join(", ")));
        // Files are named by hashes only, and stay in the folder.
        for (const QString &f : QDir(cache).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}\\.answer$")).match(f).hasMatch(), qPrintable(f));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("x"))));
        // Another box of the same portal does not see them.
        auto other = std::make_unique<StalkerApi>(profileFor(p.portal.baseUrl(), QStringLiteral("00:1a:79:00:00:02")),
                                                  shortTiming());
        other->setGuideCache(cache);
        run(other->login());
        const int before = p.ahead();
        const qint64 now = m_clock->now().toSecsSinceEpoch();
        run(other->guide(run(other->liveChannels()).first(), now, now + 3600));
        QCOMPARE(p.ahead(), before + 1);
        other->dispose();
    }

    void damagedCopyIsIgnored_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("garbage") << QByteArray("\x01\x02{{");
        QTest::newRow("cut") << QByteArray("{\"fetched\":1798902000,\"answer\":{\"data\":");
        QTest::newRow("no time") << QByteArray("{\"answer\":{\"data\":{}}}");
        QTest::newRow("from the future") << QByteArray("{\"fetched\":4102444800,\"answer\":{\"data\":{}}}");
        QTest::newRow("empty") << QByteArray();
    }
    void damagedCopyIsIgnored()
    {
        QFETCH(QByteArray, content);
        Portal p;
        const QString cache = m_dir.filePath(QStringLiteral("damaged-") + QTest::currentDataTag());
        session(p, cache);
        const QStringList files = QDir(cache).entryList(QDir::Files);
        QCOMPARE(files.size(), 3);
        for (const QString &f : files) {
            QFile file(QDir(cache).filePath(f));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }
        p.version = 2;
        m_clock->advance(60 * 1000);
        QCOMPARE(session(p, cache), (QStringList{"Past 2027-01-01 v2", "Past 2027-01-02 v2", "Ahead v2"}));
        QCOMPARE(p.tables(), 4);
        QCOMPARE(p.ahead(), 2);
        // Replaced by readable copies: the next session asks nothing.
        QCOMPARE(session(p, cache), (QStringList{"Past 2027-01-01 v2", "Past 2027-01-02 v2", "Ahead v2"}));
        QCOMPARE(p.tables(), 4);
        QCOMPARE(p.ahead(), 2);
    }

    // Without a folder nothing is kept (the client alone, as the tests make it).
    void noFolderKeepsNothing()
    {
        AnswerCache none(QString(), QStringLiteral("a"));
        none.put({{"type", "itv"}}, QJsonValue(1));
        QVERIFY(!none.get({{"type", "itv"}}, 3600));
        AnswerCache kept(m_dir.filePath(QStringLiteral("unit")), QStringLiteral("a"));
        kept.put({{"type", "itv"}}, QJsonValue(7));
        QCOMPARE(kept.get({{"type", "itv"}}, 3600), std::optional<QJsonValue>(QJsonValue(7)));
        // Another call, another account: another file.
        QVERIFY(!kept.get({{"type", "epg"}}, 3600));
        QVERIFY(!AnswerCache(m_dir.filePath(QStringLiteral("unit")), QStringLiteral("b")).get({{"type", "itv"}}, 3600));
        m_clock->advance(3600 * 1000);
        QVERIFY(!kept.get({{"type", "itv"}}, 3600));
    }
};

QTEST_GUILESS_MAIN(TestStalkerGuideCache)
#include "test_stalker_guide_cache.moc"
