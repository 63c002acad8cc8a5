// Stalker catch-up against the recorded answers of a real middleware with a
// TV archive (release 4.9.35): the archive guide from get_simple_data_table,
// links from tv_archive create_link, the next part; and the answer shapes.
#include "providers/stalker/stalker_records.h"
#include "support/fake_clock.h"
#include "support/stalker_test_util.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace stalkertest;

namespace {

// The path is joined from string literals at compile time, so PELICORE_FIXTURES_DIR has to expand
// to a quoted string. The file is read line by line, one JSON object per recorded exchange.
const char kRecording[] = PELICORE_FIXTURES_DIR "/stalker/middleware-4.9.35_archive_guide.jsonl";

// The recorded answers by the query that asked for them (without JsHttpRequest).
QHash<QString, FakeResponse> recordedByQuery()
{
    QHash<QString, FakeResponse> out;
    QFile file(QString::fromUtf8(kRecording));
    // A recording that cannot be opened gives an empty hash, which serve() reports as false and
    // the portal tests turn into a skip instead of a failure.
    if (!file.open(QIODevice::ReadOnly))
        return out;
    while (!file.atEnd()) {
        const QJsonObject e = QJsonDocument::fromJson(file.readLine()).object();
        // Section 1 is the text between the first and second space, which is the target in a
        // request line such as "GET /load.php?type=epg HTTP/1.1".
        const QString target = e.value("request").toString().section(QLatin1Char(' '), 1, 1);
        QStringList parts;
        // Parameters are joined in the order they were sent, so the key depends on that order as
        // well as on names and values.
        for (const auto &[n, v] : FakePortal::parseQuery(target.section(QLatin1Char('?'), 1).toUtf8())) {
            if (n != QLatin1String("JsHttpRequest"))
                parts.append(n + QLatin1Char('=') + v);
        }
        const QString key = parts.join(QLatin1Char('&'));
        // When the same query was recorded more than once, the first answer wins and later ones
        // are dropped.
        if (!out.contains(key))
            out.insert(key, FakeResponse::text(e.value("body").toString().toUtf8(), e.value("http_status").toInt(),
                                               e.value("content_type").toString().toUtf8()));
    }
    return out;
}

// Has to build the key exactly as recordedByQuery() does: same order, same separators,
// JsHttpRequest left out. Any difference makes each lookup miss, and the portal would then answer
// with the empty guide from serve() instead of the recording.
QString keyOf(const PortalCall &c)
{
    QStringList parts;
    for (const auto &[n, v] : c.params) {
        if (n != QLatin1String("JsHttpRequest"))
            parts.append(n + QLatin1Char('=') + v);
    }
    return parts.join(QLatin1Char('&'));
}

// Channels 1, 4 and 8 archived for 72, 48 and 24 hours, 2 not, in the
// middleware's row shape (the recording has no channel list of its own).
FakeResponse channelList()
{
    QJsonArray rows;
    // The archive flag goes out twice, as text in enable_tv_archive and as a number in archive.
    // The id also serves as the channel number and as the end of the stream address.
    const auto row = [](const char *id, const char *name, int archive, const char *hours) {
        return QJsonObject{{"id", id}, {"name", name}, {"number", id}, {"cmd", QString("ffrt http://127.0.0.1:18181/ch/") + id},
                           {"tv_genre_id", "1"}, {"use_http_tmp_link", "1"}, {"enable_tv_archive", QString::number(archive)},
                           {"tv_archive_duration", hours}, {"archive", archive}};
    };
    rows.append(row("1", "News One", 1, "72"));
    rows.append(row("2", "Sport HD", 0, "0"));
    rows.append(row("4", "Movie Max", 1, "48"));
    rows.append(row("8", "Первый канал", 1, "24"));
    return FakePortal::js(QJsonObject{{"total_items", 4}, {"data", rows}});
}

} // namespace

class TestStalkerArchive : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function, and around each data row of the
    // data-driven ones, so the clock and the recording are fresh every time.
    void init();
    void cleanup();
    void archiveGuideFromRecording();
    void channelWithoutArchiveAsksNothing();
    void catchupLinkFromRecording_data();
    void catchupLinkFromRecording();
    void nextPartFromRecording();
    void linkShapes_data();
    void linkShapes();
    void guidePageShapes_data();
    void guidePageShapes();

private:
    // Registers the answers on the portal and returns false when there is no recording; callers
    // then skip. The tests call it before loggedIn(), so the channel list and the archive answers
    // are in place when the client starts.
    bool serve(FakePortal &portal);
    std::unique_ptr<FakeClock> m_clock;
    // Filled by init() and read by the handlers through the captured this pointer, which holds
    // because each portal is local to a test function.
    QHash<QString, FakeResponse> m_recorded;
};

void TestStalkerArchive::init()
{
    m_clock = std::make_unique<FakeClock>();
    // The recording was made on 2 January 2027 in the afternoon (UTC).
    m_clock->setNow(QDateTime(QDate(2027, 1, 2), QTime(15, 0), Qt::UTC));
    m_recorded = recordedByQuery();
}

void TestStalkerArchive::cleanup()
{
    // Without this reset the next init() would construct its clock while the old one still exists,
    // because make_unique runs before the assignment destroys the previous object.
    m_clock.reset();
}

bool TestStalkerArchive::serve(FakePortal &portal)
{
    if (m_recorded.isEmpty())
        return false;
    portal.scriptPath = "/stalker_portal/server/load.php";
    portal.on("itv", "get_all_channels", channelList());
    const auto recorded = [this](const PortalCall &c) {
        // Days the recording did not ask for have no programmes.
        return m_recorded.value(keyOf(c), FakePortal::js(QJsonObject{{"total_items", 0}, {"data", QJsonArray()}}));
    };
    // One handler can serve all three actions because type and action are themselves part of the
    // key it looks up.
    portal.on("epg", "get_simple_data_table", recorded);
    portal.on("tv_archive", "create_link", recorded);
    portal.on("tv_archive", "get_next_part_url", recorded);
    return true;
}

void TestStalkerArchive::archiveGuideFromRecording()
{
    FakePortal portal;
    if (!serve(portal))
        QSKIP("the recorded middleware answers are not here");
    auto api = loggedIn(portal);
    const QList<EpgEntry> archive = run(api->archiveEpg(1));
    // 72 hours back from 15:00 on 2 January: 30 December to 2 January, paged.
    QStringList asked;
    // Each request is noted as date/page, so both the days asked for and the paging within a day
    // can be compared at once.
    for (const PortalCall &c : portal.callsTo("epg", "get_simple_data_table"))
        asked.append(c.param("date") + "/" + c.param("p"));
    const QStringList firstAsked{"2026-12-30/1", "2026-12-31/1", "2027-01-01/1", "2027-01-01/2", "2027-01-01/3"};
    // Only the first five requests are pinned in order: one page for each December day, then pages
    // 1 to 3 of 1 January. What follows is checked by presence alone.
    QVERIFY2(asked.mid(0, firstAsked.size()) == firstAsked, qPrintable(asked.join(' ')));
    QVERIFY(asked.contains("2027-01-02/2"));
    // The recorded pages of 1 and 2 January: 20 + 20 rows, all marked archived and past.
    QCOMPARE(archive.size(), 40);
    for (const EpgEntry &e : archive) {
        // Each entry needs the archive mark, a locator to build a link from, and an end that is
        // not after the fake clock's 15:00.
        QVERIFY(e.hasArchive);
        QVERIFY(!e.locator.isEmpty());
        QVERIFY(*e.stopSeconds <= m_clock->now().toSecsSinceEpoch());
    }
    QCOMPARE(archive.first().title, QStringLiteral("News at the Hour"));
    QCOMPARE(archive.first().locator, QStringLiteral("11"));
    // This is midnight UTC on 1 January 2027, the start of the first recorded day.
    QCOMPARE(*archive.first().startSeconds, 1798761600);
    // Starts must not go backwards across pages and days; two programmes with the same start are
    // accepted.
    for (qsizetype i = 1; i < archive.size(); ++i)
        QVERIFY(*archive.at(i - 1).startSeconds <= *archive.at(i).startSeconds);
}

void TestStalkerArchive::channelWithoutArchiveAsksNothing()
{
    FakePortal portal;
    if (!serve(portal))
        QSKIP("the recorded middleware answers are not here");
    auto api = loggedIn(portal);
    // Channel 2 is listed with its archive off and 999 is not in the list at all. Both give an
    // empty guide, and the count of 0 has to be checked before channel 8 sends real requests.
    QVERIFY(run(api->archiveEpg(2)).isEmpty());
    QVERIFY(run(api->archiveEpg(999)).isEmpty());
    QCOMPARE(portal.count("epg", "get_simple_data_table"), 0);
    // Channel 8 keeps 24 hours: only 1 and 2 January are asked for; of its
    // recorded rows of 1 January the portal marks those of the last 24 hours.
    QStringList ids;
    for (const EpgEntry &e : run(api->archiveEpg(8)))
        ids.append(e.locator);
    QCOMPARE(ids, QStringList({"662", "663", "664", "665", "666", "667"}));
    // Dates written as year-month-day sort as text in calendar order, so a plain string comparison
    // is enough. 24 hours back from 15:00 on 2 January is 15:00 on 1 January, which makes that the
    // earliest day allowed.
    for (const PortalCall &c : portal.callsTo("epg", "get_simple_data_table"))
        QVERIFY2(c.param("date") >= QLatin1String("2027-01-01"), qPrintable(c.param("date")));
}

// Successful outcomes stop at "token=", so the value of the token is not pinned. An id that is not
// a number has to end in the same sentence as a programme the portal does not have.
void TestStalkerArchive::catchupLinkFromRecording_data()
{
    QTest::addColumn<QString>("programme");
    QTest::addColumn<QString>("outcome"); // the URL's start, or "failed: " and the sentence
    QTest::newRow("archived programme")
        << "43" << "http://127.0.0.1:18182/stalker_portal/storage/get.php?filename=20270101-19.mpg&ch_id=1&token=";
    QTest::newRow("programme past one file")
        << "76" << "http://127.0.0.1:18182/stalker_portal/storage/get.php?filename=20270102-13.mpg&ch_id=1&token=";
    QTest::newRow("missing programme: a link without host")
        << "999999" << "failed: The portal has no recording of this programme.";
    QTest::newRow("not a programme id") << "../43" << "failed: The portal has no recording of this programme.";
}

void TestStalkerArchive::catchupLinkFromRecording()
{
    QFETCH(QString, programme);
    QFETCH(QString, outcome);
    FakePortal portal;
    if (!serve(portal))
        QSKIP("the recorded middleware answers are not here");
    auto api = loggedIn(portal);
    LiveChannel channel;
    channel.id = 1;
    channel.hasArchive = true;
    EpgEntry entry;
    entry.locator = programme;
    QString got;
    // A link and a refusal are both reduced to one string, so a single column of the table can
    // state either result. Only StalkerException counts as a refusal.
    try {
        const StreamSource source = run(api->catchupUrl(channel, entry));
        got = source.url;
        QVERIFY(source.headers.contains("User-Agent"));
    } catch (const StalkerException &e) {
        got = QStringLiteral("failed: ") + e.message();
    }
    QVERIFY2(got.startsWith(outcome), qPrintable(got));
    if (!outcome.startsWith("failed")) {
        // value(0) gives a default-constructed call when nothing was sent, so a missing request
        // fails the comparison instead of reading past the end of the list.
        const PortalCall call = portal.callsTo("tv_archive", "create_link").value(0);
        QCOMPARE(call.param("cmd"), "auto /media/" + programme + ".mpg");
        // Names are compared in order because the recorded answer is found by the ordered query; a
        // moved parameter would miss the recording.
        QCOMPARE(call.paramNames(), QStringList({"type", "action", "cmd", "series", "forced_storage", "disable_ad",
                                                 "download", "JsHttpRequest"}));
    }
}

void TestStalkerArchive::nextPartFromRecording()
{
    FakePortal portal;
    if (!serve(portal))
        QSKIP("the recorded middleware answers are not here");
    auto api = loggedIn(portal);
    LiveChannel channel;
    channel.id = 1;
    EpgEntry entry;
    entry.locator = QStringLiteral("43");
    const StreamSource first = run(api->catchupUrl(channel, entry));
    // The next part is asked for with nothing but the first link. The request carries id
    // 1_1798824600 and the answer names 1_1798826400, 1800 seconds later, while the file name
    // moves from hour 19 to hour 20.
    const std::optional<StreamSource> next = run(api->archiveNextPart(first.url));
    QVERIFY(next);
    QVERIFY2(next->url.contains("filename=20270101-20.mpg") && next->url.contains("real_id=1_1798826400"),
             qPrintable(next->url));
    QCOMPARE(portal.callsTo("tv_archive", "get_next_part_url").value(0).param("id"), QStringLiteral("1_1798824600"));
    // The recorded end of the archive: false.
    portal.on("tv_archive", "get_next_part_url", m_recorded.value("type=tv_archive&action=get_next_part_url&id="));
    // The handler registered just above answers every id with the recorded end, so the client must
    // turn false into an empty optional and not into an error.
    QVERIFY(!run(api->archiveNextPart(next->url)));
    // A link without a programme of its own asks nothing.
    const int asked = portal.count("tv_archive", "get_next_part_url");
    QVERIFY(!run(api->archiveNextPart(QStringLiteral("http://127.0.0.1:1/x.mpg"))));
    QCOMPARE(portal.count("tv_archive", "get_next_part_url"), asked);
}

void TestStalkerArchive::linkShapes_data()
{
    // An empty expected link means the answer is refused. QString() compares equal to an empty
    // string, so the rows do not tell null from empty.
    QTest::addColumn<QJsonValue>("answer");
    QTest::addColumn<QString>("link");
    QTest::newRow("object with cmd") << QJsonValue(QJsonObject{{"id", 0}, {"cmd", "ffmpeg http://h:1/get.php?a=1"}, {"error", ""}})
                                     << "ffmpeg http://h:1/get.php?a=1";
    QTest::newRow("bare string (next part)") << QJsonValue("ffmpeg http://h:1/get.php?b=2") << "ffmpeg http://h:1/get.php?b=2";
    // The colon makes this address look as if it had a host and port, yet both are blank. This is
    // the shape behind the missing programme in the catch-up table.
    QTest::newRow("empty host") << QJsonValue(QJsonObject{{"cmd", "ffmpeg http://:/stalker_portal/storage/get.php?x"}})
                                << QString();
    QTest::newRow("no host at all") << QJsonValue(QJsonObject{{"cmd", "ffmpeg http:///get.php"}}) << QString();
    QTest::newRow("false (no next part)") << QJsonValue(false) << QString();
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
    QTest::newRow("object without cmd") << QJsonValue(QJsonObject{{"error", "nothing_to_play"}}) << QString();
    QTest::newRow("cmd false") << QJsonValue(QJsonObject{{"cmd", false}}) << QString();
    // A bare string is accepted only as the whole answer; the same kind of string inside a list is
    // refused.
    QTest::newRow("list") << QJsonValue(QJsonArray{"ffmpeg http://h/x"}) << QString();
}

void TestStalkerArchive::linkShapes()
{
    QFETCH(QJsonValue, answer);
    QFETCH(QString, link);
    QCOMPARE(stalker::archiveLinkText(answer), link);
}

void TestStalkerArchive::guidePageShapes_data()
{
    QTest::addColumn<QJsonValue>("answer");
    QTest::addColumn<int>("entries");
    QTest::addColumn<qint64>("total"); // -1: none stated
    QTest::addColumn<qint64>("pageSize");
    QTest::addColumn<bool>("firstArchived");
    const QJsonObject row{{"id", "11"}, {"name", "News"}, {"start_timestamp", "1798761600"}, {"stop_timestamp", "1798763400"},
                          {"time", "2027-01-01 00:00:00"}, {"mark_archive", 1}};
    // A copy that differs only in the mark. In the "numbers" row it comes first, so firstArchived
    // is false although the second entry is archived.
    QJsonObject unmarked = row;
    unmarked.insert("mark_archive", 0);
    QTest::newRow("numbers as text") << QJsonValue(QJsonObject{{"total_items", "44"}, {"max_page_items", "10"}, {"data", QJsonArray{row}}})
                                     << 1 << qint64(44) << qint64(10) << true;
    QTest::newRow("numbers") << QJsonValue(QJsonObject{{"total_items", 22}, {"max_page_items", 10}, {"data", QJsonArray{unmarked, row}}})
                             << 2 << qint64(22) << qint64(10) << false;
    // The stated total of 3 is kept even though there are no usable rows, so total and entries are
    // read independently of each other.
    QTest::newRow("data not a list") << QJsonValue(QJsonObject{{"total_items", 3}, {"data", false}}) << 0 << qint64(3) << qint64(0) << false;
    QTest::newRow("rows not objects") << QJsonValue(QJsonObject{{"data", QJsonArray{1, "x", QJsonValue::Null}}}) << 0 << qint64(-1)
                                      << qint64(0) << false;
    QTest::newRow("false") << QJsonValue(false) << 0 << qint64(-1) << qint64(0) << false;
    // A total of 99999999999999 is cut to 10,000,000, which keeps later page arithmetic within a
    // bounded range.
    QTest::newRow("huge total held") << QJsonValue(QJsonObject{{"total_items", "99999999999999"}, {"data", QJsonArray()}}) << 0
                                     << qint64(10'000'000) << qint64(0) << false;
}

void TestStalkerArchive::guidePageShapes()
{
    QFETCH(QJsonValue, answer);
    QFETCH(int, entries);
    QFETCH(qint64, total);
    QFETCH(qint64, pageSize);
    QFETCH(bool, firstArchived);
    const stalker::GuidePage page = stalker::guidePage(answer);
    QCOMPARE(page.entries.size(), entries);
    QCOMPARE(page.total.value_or(-1), total);
    QCOMPARE(page.pageSize, pageSize);
    // first() must not be called on an empty list, so the checks on the first entry run only for
    // rows that expect one.
    if (entries > 0) {
        QCOMPARE(page.entries.first().hasArchive, firstArchived);
        QVERIFY(!page.entries.first().locator.isEmpty());
    }
}

// Starts a QCoreApplication, so the tests have an event loop without needing a display. The moc
// include after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStalkerArchive)
#include "test_stalker_archive.moc"
