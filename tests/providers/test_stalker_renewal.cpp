// A portal that forgets the session's token after login (another box of the
// same MAC logged in, the operator reset tokens): one silent new handshake
// and profile, shared by every call that met the old token, and one retry.
#include "providers/stalker/stalker_api.h"
#include "support/fake_clock.h"
#include "support/fake_portal.h"
#include "support/stalker_test_util.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <vector>

using namespace stalkertest;

namespace {

const char kRecording[] = PELICORE_FIXTURES_DIR "/stalker/middleware-4.9.35_archive_guide.jsonl";

const FakeResponse kRefused = FakeResponse::text("Authorization failed.", 200, "text/html");

// A portal that hands out a new token on every handshake and answers every
// other call only with the newest one, the way the middleware does.
struct TokenPortal
{
    FakePortal portal;
    int handshakes = 0;
    bool profileRefuses = false; // the new token is refused too (the MAC was switched off)
    bool handshakeBroken = false;

    TokenPortal()
    {
        portal.on("stb", "handshake", [this](const PortalCall &) {
            if (handshakeBroken)
                return FakeResponse::text("down", 500);
            ++handshakes;
            portal.token = QStringLiteral("TOKEN-%1").arg(handshakes);
            return FakePortal::js(QJsonObject{{"token", portal.token}});
        });
        portal.on("stb", "get_profile", [this](const PortalCall &c) {
            if (profileRefuses || !current(c))
                return kRefused;
            return FakePortal::js(QJsonObject{{"id", "1"}, {"name", "box"}});
        });
        guard("itv", "get_genres", FakePortal::js(QJsonArray{QJsonObject{{"id", "*"}, {"title", "All"}}}));
        guard("vod", "get_categories", FakePortal::js(QJsonArray{QJsonObject{{"id", "5"}, {"title", "Films"}}}));
        guard("itv", "get_all_channels",
              FakePortal::js(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "1"}, {"name", "One"},
                                                                         {"cmd", "ffmpeg http://127.0.0.1:1/1"}}}}}));
    }
    bool current(const PortalCall &c) const { return c.header("Authorization") == "Bearer " + portal.token.toUtf8(); }
    void guard(const char *type, const char *action, const FakeResponse &ok)
    {
        portal.on(type, action, [this, ok](const PortalCall &c) { return current(c) ? ok : kRefused; });
    }
    // Another box logs in with the same MAC: the client's token is now stale.
    void otherBoxLogsIn() { portal.token = QStringLiteral("OTHER-BOX"); }
};

} // namespace

class TestStalkerRenewal : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_clock = std::make_unique<FakeClock>(); }
    void cleanup() { m_clock.reset(); }

    void staleTokenRenewedOnceAndRetried();
    void concurrentFailuresShareOneRenewal();
    void channelListRenewsToo();
    void renewalFailureTellsWhatHappened_data();
    void renewalFailureTellsWhatHappened();
    void loginItselfStillSaysNotActivated();
    void recordedMiddlewareHeals();
    void oneChannelListForConcurrentCallers();

private:
    std::unique_ptr<FakeClock> m_clock;
};

void TestStalkerRenewal::staleTokenRenewedOnceAndRetried()
{
    TokenPortal t;
    auto api = loggedIn(t.portal);
    QCOMPARE(t.handshakes, 1);
    t.otherBoxLogsIn();
    const QList<Category> categories = run(api->vodCategories());
    QCOMPARE(categories.size(), 1);
    QCOMPARE(t.handshakes, 2);
    QCOMPARE(t.portal.count("stb", "get_profile"), 1);
    // The refused call and its one retry.
    QCOMPARE(t.portal.count("vod", "get_categories"), 2);
    QCOMPARE(t.portal.callsTo("vod", "get_categories").last().header("Authorization"), QByteArray("Bearer TOKEN-2"));
    // The renewed session goes on without further handshakes.
    run(api->vodCategories());
    QCOMPARE(t.handshakes, 2);
}

void TestStalkerRenewal::concurrentFailuresShareOneRenewal()
{
    TokenPortal t;
    t.portal.latencyMs = 30;
    auto api = loggedIn(t.portal);
    t.otherBoxLogsIn();
    std::vector<QCoro::Task<QList<Category>>> calls;
    for (int i = 0; i < 4; ++i)
        calls.push_back(api->vodCategories());
    for (auto &call : calls)
        QCOMPARE(run(std::move(call)).size(), 1);
    QCOMPARE(t.handshakes, 2);
    QCOMPARE(t.portal.count("stb", "get_profile"), 1);
    QCOMPARE(t.portal.count("vod", "get_categories"), 8);
}

void TestStalkerRenewal::channelListRenewsToo()
{
    TokenPortal t;
    auto api = loggedIn(t.portal);
    t.otherBoxLogsIn();
    QCOMPARE(run(api->liveChannels()).size(), 1);
    QCOMPARE(t.handshakes, 2);
}

void TestStalkerRenewal::renewalFailureTellsWhatHappened_data()
{
    QTest::addColumn<bool>("profileRefuses");
    QTest::addColumn<bool>("handshakeBroken");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("new token refused too") << true << false << StalkerApi::signedOutText();
    QTest::newRow("portal down meanwhile") << false << true << QStringLiteral("Portal returned HTTP 500.");
}

void TestStalkerRenewal::renewalFailureTellsWhatHappened()
{
    QFETCH(bool, profileRefuses);
    QFETCH(bool, handshakeBroken);
    QFETCH(QString, sentence);
    TokenPortal t;
    auto api = loggedIn(t.portal);
    t.otherBoxLogsIn();
    t.profileRefuses = profileRefuses;
    t.handshakeBroken = handshakeBroken;
    const std::optional<StalkerException> failure = failureOf(api->vodCategories());
    QVERIFY(failure);
    QCOMPARE(failure->message(), sentence);
    QVERIFY(!failure->message().contains(QLatin1String("not activated")));
    // Once the portal takes the device again, the next call heals.
    t.profileRefuses = false;
    t.handshakeBroken = false;
    QCOMPARE(run(api->vodCategories()).size(), 1);
}

void TestStalkerRenewal::loginItselfStillSaysNotActivated()
{
    TokenPortal t;
    t.profileRefuses = true;
    auto api = clientFor(t.portal);
    const std::optional<StalkerException> failure = failureOf(api->login());
    QVERIFY(failure);
    QVERIFY(failure->message().contains(QLatin1String("not activated")));
    QVERIFY(failure->reauth());
}

void TestStalkerRenewal::recordedMiddlewareHeals()
{
    FakePortal portal;
    if (!QFile::exists(QString::fromUtf8(kRecording)) || !portal.loadRecorded(QString::fromUtf8(kRecording)))
        QSKIP("the recorded middleware answers are not here");
    // The recording: the old session's short guide refused as plain text,
    // then the guide after a new handshake and profile.
    int handshakes = 0;
    bool stale = false;
    const FakeResponse handshake = portal.recorded("stb.handshake");
    portal.on("stb", "handshake", [&](const PortalCall &) {
        ++handshakes;
        stale = false;
        return handshake;
    });
    QList<FakeResponse> guides;
    QFile file(QString::fromUtf8(kRecording));
    QVERIFY(file.open(QIODevice::ReadOnly));
    while (!file.atEnd()) {
        const QJsonObject e = QJsonDocument::fromJson(file.readLine()).object();
        if (e.value("name").toString() == QLatin1String("itv.get_short_epg") && e.value("request").toString().contains("ch_id=1&"))
            guides.append(FakeResponse::text(e.value("body").toString().toUtf8(), e.value("http_status").toInt(),
                                             e.value("content_type").toString().toUtf8()));
    }
    // The recording holds the good guide, the refusal, the healed guide.
    QCOMPARE(guides.size(), 3);
    QVERIFY(guides.at(1).body.contains("Authorization failed"));
    portal.on("itv", "get_short_epg", [&](const PortalCall &) { return stale ? guides.at(1) : guides.at(2); });
    auto api = clientFor(portal);
    run(api->login());
    QCOMPARE(handshakes, 1);
    stale = true;
    const QList<EpgEntry> guide = run(api->shortEpg(1, 5));
    QVERIFY(!guide.isEmpty());
    QCOMPARE(handshakes, 2);
}

void TestStalkerRenewal::oneChannelListForConcurrentCallers()
{
    TokenPortal t;
    t.portal.latencyMs = 30;
    auto api = loggedIn(t.portal);
    auto first = api->liveChannels();
    auto second = api->liveChannels(QStringLiteral("*"));
    run(std::move(first));
    run(std::move(second));
    QCOMPARE(t.portal.count("itv", "get_all_channels"), 1);
}

QTEST_GUILESS_MAIN(TestStalkerRenewal)
#include "test_stalker_renewal.moc"
