#include "providers/xtream/xtream_api.h"

#include "support/fake_clock.h"
#include "support/fake_http_server.h"
#include "support/wait_for.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

template <typename T>
T run(QCoro::Task<T> task)
{
    return waitFor(std::move(task), 20'000);
}

// 2024-05-01 12:00 UTC: the clock of every case.
constexpr qint64 kNow = 1714564800;

QString xmltvTime(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(" +0000");
}

// A guide of the named channels ({id, display name}): an hour-long programme
// "<prefix> <n>" from two hours back to two ahead.
QByteArray xmltvOf(const QList<std::pair<QString, QString>> &channels, const QString &prefix)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
    for (const auto &[id, name] : channels)
        out += "<channel id=\"" + id.toUtf8() + "\"><display-name>" + name.toUtf8() + "</display-name></channel>\n";
    for (const auto &[id, name] : channels) {
        for (int h = -2; h < 2; ++h) {
            const qint64 start = kNow + h * 3600;
            out += "<programme start=\"" + xmltvTime(start).toUtf8() + "\" stop=\"" + xmltvTime(start + 3600).toUtf8()
                + "\" channel=\"" + id.toUtf8() + "\"><title>" + prefix.toUtf8() + ' ' + QByteArray::number(h + 2)
                + "</title><desc>About " + QByteArray::number(h + 2) + "</desc></programme>\n";
        }
    }
    return out + "</tv>\n";
}

QByteArray streamsBody()
{
    QJsonArray rows;
    rows.append(QJsonObject{{"stream_id", 11}, {"name", "Alpha One"}, {"epg_channel_id", "alpha.one"}, {"category_id", "1"}});
    rows.append(QJsonObject{{"stream_id", 12}, {"name", "Beta Two"}, {"epg_channel_id", QJsonValue()}, {"category_id", "1"}});
    rows.append(QJsonObject{{"stream_id", 13}, {"name", "Gamma"}, {"epg_channel_id", "gamma.tv"}, {"category_id", "1"}});
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

// The per-channel table: one programme "Table <id>" on air now.
QByteArray tableBody(const QByteArray &streamId)
{
    QJsonObject row{{"title", QString::fromLatin1(("Table " + streamId).toBase64())},
                    {"start_timestamp", QString::number(kNow - 600)},
                    {"stop_timestamp", QString::number(kNow + 600)}};
    return QJsonDocument(QJsonObject{{"epg_listings", QJsonArray{row}}}).toJson(QJsonDocument::Compact);
}

struct Service
{
    FakeHttpServer server;
    // What xmltv.php answers; counted by the server's request list.
    std::function<FakeResponse(const FakeRequest &)> guide;
    QByteArray streams = streamsBody();

    Service()
    {
        server.setHandler([this](const FakeRequest &r) {
            if (r.path() == "/xmltv.php")
                return guide ? guide(r) : FakeResponse::text("", 404);
            const QByteArray action = r.query().queryItemValue(QStringLiteral("action")).toUtf8();
            if (action == "get_live_streams")
                return FakeResponse::json(streams);
            if (action == "get_simple_data_table")
                return FakeResponse::json(tableBody(r.query().queryItemValue(QStringLiteral("stream_id")).toUtf8()));
            return FakeResponse::json("[]");
        });
    }
    int guideRequests() const { return server.requestCount("/xmltv.php"); }
    int tableRequests() const
    {
        int n = 0;
        for (const FakeRequest &r : server.requests)
            n += r.query().queryItemValue(QStringLiteral("action")) == QLatin1String("get_simple_data_table");
        return n;
    }
};

std::unique_ptr<XtreamApi> apiFor(const Service &service, const QString &cache, qint64 limit = XtreamApi::kGuideLimit)
{
    auto p = std::make_shared<XtreamProfile>();
    p->host = service.server.baseUrl();
    p->username = QStringLiteral("alice");
    p->password = QStringLiteral("se cret&");
    auto api = std::make_unique<XtreamApi>(p);
    api->setResponseLimit(std::chrono::milliseconds(10'000));
    api->setGuideCache(cache, limit);
    return api;
}

QStringList titlesOf(const QList<EpgEntry> &entries)
{
    QStringList out;
    for (const EpgEntry &e : entries)
        out.append(e.title);
    return out;
}

// Every row the grid shows, by channel name, for the hours around now.
QMap<QString, QStringList> guideOf(XtreamApi &api)
{
    QMap<QString, QStringList> out;
    for (const LiveChannel &c : run(api.liveChannels()))
        out.insert(c.name, titlesOf(run(api.guide(c, kNow - 3 * 3600, kNow + 3 * 3600))));
    return out;
}

FakeResponse withEtag(const QByteArray &body, const QByteArray &etag)
{
    FakeResponse r = FakeResponse::text(body, 200, "application/xml");
    r.headers.append({"ETag", etag});
    return r;
}

const QStringList kWhole = {"Whole 0", "Whole 1", "Whole 2", "Whole 3"};

} // namespace

class TestXtreamGuide : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    FakeClock *m_clock = nullptr;

    QString cacheDir() const { return m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-') + QString::fromLatin1(QTest::currentDataTag())); }

private slots:
    void init()
    {
        m_clock = new FakeClock;
        m_clock->setNow(QDateTime::fromSecsSinceEpoch(kNow));
    }
    void cleanup()
    {
        delete m_clock;
        m_clock = nullptr;
    }

    // The whole guide serves every channel it names (by guide id, else by
    // name); one it lacks gets its own table; the guide is asked for once.
    void wholeGuideServesTheRows()
    {
        Service service;
        // Gamma is not in it.
        service.guide = [](const FakeRequest &) {
            FakeResponse r = FakeResponse::text(xmltvOf({{"alpha.one", "Alpha One HD"}, {"b2", "Beta Two"}}, "Whole"), 200,
                                                "application/xml");
            r.chunkBytes = 700; // arrives in pieces
            return r;
        };
        auto api = apiFor(service, cacheDir());
        const QMap<QString, QStringList> rows = guideOf(*api);
        QCOMPARE(rows.value("Alpha One"), kWhole);
        QCOMPARE(rows.value("Beta Two"), kWhole);
        QCOMPARE(rows.value("Gamma"), QStringList{"Table 13"});
        QCOMPARE(service.guideRequests(), 1);
        QCOMPARE(service.tableRequests(), 1);
        // Sent with the account, encoded as the API calls are.
        QVERIFY(api->holdsWholeGuide());
        bool found = false;
        for (const FakeRequest &r : service.server.requests) {
            if (r.path() == "/xmltv.php") {
                found = true;
                QCOMPARE(r.rawQuery(), QByteArray("username=alice&password=se+cret%26"));
            }
        }
        QVERIFY(found);
        // Times, description and the archive flag come through.
        const LiveChannel alpha = run(api->liveChannels()).first();
        const QList<EpgEntry> entries = run(api->guide(alpha, kNow, kNow + 1));
        QCOMPARE(entries.size(), 1);
        QCOMPARE(*entries.first().startSeconds, kNow);
        QCOMPARE(*entries.first().stopSeconds, kNow + 3600);
        QCOMPARE(entries.first().description, QStringLiteral("About 2"));
        QCOMPARE(api->heldGuide(alpha, kNow, kNow + 1).size(), 1);
    }

    // Where the server has no usable whole guide, every row gets its own
    // table, fetched only for the rows asked for.
    void fallsBackToTables_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("404") << 404 << QByteArray("<tv></tv>");
        QTest::newRow("500") << 500 << QByteArray();
        QTest::newRow("empty") << 200 << QByteArray();
        QTest::newRow("html") << 200 << QByteArray("<html><body>No guide here</body></html>");
        QTest::newRow("json") << 200 << QByteArray("{\"user_info\":{\"auth\":0}}");
        QTest::newRow("binary") << 200 << QByteArray::fromHex("1f8b0800676172626167650000ff");
        QTest::newRow("truncated") << 200 << xmltvOf({{"alpha.one", "Alpha One"}}, "Whole").left(300);
        QTest::newRow("none of ours") << 200 << xmltvOf({{"other", "Other"}}, "Whole");
        // One attribute longer than the reader holds at once.
        QTest::newRow("huge attribute")
            << 200 << QByteArray("<tv><channel id=\"" + QByteArray(2 * 1024 * 1024, 'a') + "\"/></tv>");
        QTest::newRow("nested garbage") << 200 << QByteArray("<tv>" + QByteArray(5000, '<') + "</tv>");
    }
    void fallsBackToTables()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        Service service;
        service.guide = [&](const FakeRequest &) { return FakeResponse::text(body, status, "application/xml"); };
        auto api = apiFor(service, cacheDir());
        const QList<LiveChannel> channels = run(api->liveChannels());
        QCOMPARE(titlesOf(run(api->guide(channels.at(1), kNow - 3600, kNow + 3600))), QStringList{"Table 12"});
        QVERIFY(!api->holdsWholeGuide());
        QCOMPARE(service.tableRequests(), 1);
        QCOMPARE(titlesOf(run(api->guide(channels.at(0), kNow - 3600, kNow + 3600))), QStringList{"Table 11"});
        QCOMPARE(service.guideRequests(), 1);
        QCOMPARE(service.tableRequests(), 2);
        // Nothing half-written is left.
        QVERIFY(QDir(cacheDir()).entryList({QStringLiteral("*.part*")}, QDir::Files).isEmpty());
    }

    // A guide larger than the cap is dropped while it arrives; the rows fall
    // back to their tables and no part of it stays on disk.
    void capOnTheWholeGuide()
    {
        Service service;
        const QByteArray big = xmltvOf({{"alpha.one", "Alpha One"}, {"gamma.tv", "Gamma"}}, "Whole");
        service.guide = [&](const FakeRequest &) {
            FakeResponse r = FakeResponse::text(big, 200, "application/xml");
            r.chunkBytes = 256;
            return r;
        };
        auto api = apiFor(service, cacheDir(), big.size() - 10);
        const QMap<QString, QStringList> rows = guideOf(*api);
        QCOMPARE(rows.value("Alpha One"), QStringList{"Table 11"});
        QVERIFY(!api->holdsWholeGuide());
        const QStringList left = QDir(cacheDir()).entryList(QDir::Files);
        for (const QString &f : left)
            QVERIFY2(!f.endsWith(QLatin1String(".body")) && !f.contains(QLatin1String(".part")), qPrintable(f));
        // Within the cap it is read.
        auto roomy = apiFor(service, cacheDir() + QStringLiteral("-roomy"), big.size());
        QCOMPARE(guideOf(*roomy).value("Alpha One"), kWhole);
    }

    // Service text stays text: markup in titles is not interpreted, control
    // characters of a title are folded, and no name from the service reaches
    // the file system.
    void hostileGuideContent()
    {
        Service service;
        QByteArray hostile = "<?xml version=\"1.0\"?><!DOCTYPE tv [<!ENTITY boom \"&#x41;&#x41;\">]><tv>"
                             "<channel id=\"../../etc/passwd\"><display-name>Alpha One</display-name></channel>"
                             "<programme start=\"" + xmltvTime(kNow).toUtf8() + "\" stop=\"" + xmltvTime(kNow + 60).toUtf8()
            + "\" channel=\"../../etc/passwd\"><title>&lt;b&gt;Bold&lt;/b&gt; &amp; <![CDATA[<i>raw</i>]]>\t\nend</title>"
              "</programme></tv>";
        service.guide = [&](const FakeRequest &) { return FakeResponse::text(hostile, 200, "application/xml"); };
        auto api = apiFor(service, cacheDir());
        const LiveChannel alpha = run(api->liveChannels()).first();
        QCOMPARE(titlesOf(run(api->guide(alpha, kNow, kNow + 60))), QStringList{"<b>Bold</b> & <i>raw</i> end"});
        const QStringList files = QDir(cacheDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QCOMPARE(files.size(), 2);
        for (const QString &f : files)
            QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}\\.(body|json)$")).match(f).hasMatch(), qPrintable(f));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("etc"))));
    }

    // A later session uses the copy on disk: without asking while it is
    // recent; after that the server is asked with its validator, and a 304
    // keeps the copy while a changed guide replaces it.
    void revalidatesTheCopy()
    {
        Service service;
        int version = 1;
        QList<QByteArray> validators;
        service.guide = [&](const FakeRequest &r) {
            validators.append(r.header("If-None-Match"));
            const QByteArray tag = "\"v" + QByteArray::number(version) + "\"";
            if (r.header("If-None-Match") == tag)
                return FakeResponse::text("", 304);
            return withEtag(xmltvOf({{"alpha.one", "Alpha One"}}, version == 1 ? "Whole" : "Changed"), tag);
        };
        const QString cache = cacheDir();
        auto firstAlpha = [&](XtreamApi &api) { return guideOf(api).value("Alpha One"); };
        QCOMPARE(firstAlpha(*apiFor(service, cache)), kWhole);
        QCOMPARE(service.guideRequests(), 1);
        // Recent: read from disk, no request.
        m_clock->advance((XtreamApi::kGuideFreshSeconds - 60) * 1000);
        QCOMPARE(firstAlpha(*apiFor(service, cache)), kWhole);
        QCOMPARE(service.guideRequests(), 1);
        // Older: asked with the validator; unchanged.
        m_clock->advance(120 * 1000);
        QCOMPARE(firstAlpha(*apiFor(service, cache)), kWhole);
        QCOMPARE(service.guideRequests(), 2);
        QCOMPARE(validators.last(), QByteArray("\"v1\""));
        // Changed on the server: the new guide replaces the copy.
        version = 2;
        m_clock->advance(XtreamApi::kGuideFreshSeconds * 1000);
        const QStringList changed = {"Changed 0", "Changed 1", "Changed 2", "Changed 3"};
        QCOMPARE(firstAlpha(*apiFor(service, cache)), changed);
        QCOMPARE(service.guideRequests(), 3);
        QCOMPARE(validators.last(), QByteArray("\"v1\""));
        // ...and is what the next session reads, without asking.
        QCOMPARE(firstAlpha(*apiFor(service, cache)), changed);
        QCOMPARE(service.guideRequests(), 3);
    }

    // A damaged copy on disk is not believed: it is dropped and fetched anew
    // (without validators), and the new body replaces it.
    void damagedCopyIsReplaced_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("body garbage") << "body" << QByteArray::fromHex("0001") + QByteArray("<tv><programme");
        QTest::newRow("body emptied") << "body" << QByteArray();
        QTest::newRow("record garbage") << "json" << QByteArray("{\"fetched\":");
        QTest::newRow("record wrong type") << "json" << QByteArray("[1,2,3]");
    }
    void damagedCopyIsReplaced()
    {
        QFETCH(QString, which);
        QFETCH(QByteArray, content);
        Service service;
        int served = 0;
        service.guide = [&](const FakeRequest &r) {
            if (r.header("If-None-Match") == "\"v1\"")
                return FakeResponse::text("", 304);
            ++served;
            return withEtag(xmltvOf({{"alpha.one", "Alpha One"}}, "Whole"), "\"v1\"");
        };
        const QString cache = cacheDir();
        QCOMPARE(guideOf(*apiFor(service, cache)).value("Alpha One"), kWhole);
        const QStringList files = QDir(cache).entryList({QStringLiteral("*.") + which}, QDir::Files);
        QCOMPARE(files.size(), 1);
        {
            QFile f(QDir(cache).filePath(files.first()));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        // Still recent, but damaged.
        QCOMPARE(guideOf(*apiFor(service, cache)).value("Alpha One"), kWhole);
        QCOMPARE(served, 2);
        QFile body(QDir(cache).filePath(QDir(cache).entryList({QStringLiteral("*.body")}, QDir::Files).value(0)));
        QVERIFY(body.open(QIODevice::ReadOnly));
        QCOMPARE(body.readAll(), xmltvOf({{"alpha.one", "Alpha One"}}, "Whole"));
        // Only Beta Two and Gamma, which the guide lacks, in each of the two sessions.
        QCOMPARE(service.tableRequests(), 4);
    }

    // The recorded channel list of a real server (guide ids mostly null)
    // matched against a guide naming some of its channels.
    void recordedChannelList()
    {
        QFile file(QStringLiteral(PELICORE_FIXTURES_DIR "/xtream/eternal_get_live_streams.json"));
        if (!file.open(QIODevice::ReadOnly))
            QSKIP("the recorded answers are not here");
        Service service;
        service.streams = file.readAll();
        const QJsonArray rows = QJsonDocument::fromJson(service.streams).array();
        QList<std::pair<QString, QString>> named;
        QStringList names;
        for (int i = 0; i < rows.size() && named.size() < 40; i += 37) {
            const QJsonObject row = rows.at(i).toObject();
            const QString id = row.value("epg_channel_id").toString();
            const QString name = row.value("name").toString();
            named.append({id.isEmpty() ? QStringLiteral("x%1").arg(i) : id, name.toHtmlEscaped()});
            names.append(name);
        }
        service.guide = [&](const FakeRequest &) { return FakeResponse::text(xmltvOf(named, "Whole"), 200, "application/xml"); };
        auto api = apiFor(service, cacheDir());
        const QList<LiveChannel> channels = run(api->liveChannels());
        QCOMPARE(channels.size(), rows.size());
        int matched = 0;
        for (const LiveChannel &c : channels) {
            if (!names.contains(c.name))
                continue;
            QCOMPARE(titlesOf(run(api->guide(c, kNow - 3 * 3600, kNow + 3 * 3600))), kWhole);
            ++matched;
        }
        QCOMPARE(matched, names.size());
        QCOMPARE(service.tableRequests(), 0);
    }

    // Closing the client while the guide is still on its way leaves no
    // caller waiting.
    void closedWhileLoading()
    {
        Service service;
        service.guide = [](const FakeRequest &) {
            FakeResponse r = FakeResponse::text(xmltvOf({{"alpha.one", "Alpha One"}}, "Whole"));
            r.stall = true;
            r.stallAfterBytes = 100;
            return r;
        };
        auto api = apiFor(service, cacheDir());
        const LiveChannel alpha = run(api->liveChannels()).first();
        bool failed = false;
        auto asking = [&]() -> QCoro::Task<void> {
            try {
                co_await api->guide(alpha, kNow, kNow + 60);
            } catch (const BackendException &) {
                failed = true;
            }
        };
        auto task = asking();
        QTRY_COMPARE(service.guideRequests(), 1);
        api->dispose();
        api.reset();
        QTRY_VERIFY(failed);
    }
};

QTEST_GUILESS_MAIN(TestXtreamGuide)
#include "test_xtream_guide.moc"
