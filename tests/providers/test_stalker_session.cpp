#include "providers/stalker/stalker_api.h"
#include "support/fake_clock.h"
#include "support/fake_portal.h"
#include "support/stalker_test_util.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace stalkertest;

namespace {
// Compared byte for byte with the header sent, so the space at the end of the first literal is
// part of the expected value.
const QByteArray kUserAgent = "Mozilla/5.0 (QtEmbedded; U; Linux; C) AppleWebKit/533.3 (KHTML, like Gecko) MAG200 "
                              "stbapp ver: 4 rev: 2721 Mobile Safari/533.3";
// Expected value of the profile request's "ver" parameter, in decoded form: it is matched against
// the parsed parameters, not the raw query.
const QString kVer = QStringLiteral("ImageDescription: 0.2.18-r23; ImageDate: Tue Jan 15 00:00:00 2019; PORTAL version: "
                                    "5.6.9; API Version: JS API version: 343; STB API version: 146; Player Engine "
                                    "version: 0x58c");

// toHex() yields lower-case digits, while the client's identifiers are expected in upper case,
// hence the final conversion.
QString hexUpper(const QByteArray &data, QCryptographicHash::Algorithm algorithm)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, algorithm).toHex()).toUpper();
}

// Names of the headers a portal request carried, ours only, in order.
QList<QByteArray> portalHeaderNames(const PortalCall &call)
{
    // The network stack adds headers of its own, such as Host and Connection; filtering by this
    // list keeps them out of the comparison. Matching ignores case and the spelling listed here is
    // returned, so the result depends on which headers came and in what order, not on their
    // capitals. A header sent twice appears twice.
    static const QList<QByteArray> ours = {"User-Agent", "Accept", "X-User-Agent", "Referer", "Cookie", "Authorization"};
    QList<QByteArray> out;
    for (const auto &h : call.headers) {
        for (const QByteArray &name : ours) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                out.append(name);
        }
    }
    return out;
}
} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to build its rows. Each test makes its own portal and client, so no state passes from one
// to the next.
class TestStalkerSession : public QObject
{
    Q_OBJECT

private slots:
    void candidates_data();
    void candidates();
    void rootRedirectBecomesBase();
    void sameHostLandingIsNoForward();
    void handshakeHeadersAndProfileParameters_data();
    void handshakeHeadersAndProfileParameters();
    void candidatesAfterTheFirstAnswering();
    void handshakeStopsAtDeadline_data();
    void handshakeStopsAtDeadline();
    void handshakeNeverWaits();
    void busyPortalRetries_data();
    void busyPortalRetries();
    void reauthStartsOver_data();
    void reauthStartsOver();
    void profileRefusals_data();
    void profileRefusals();
    void expiry_data();
    void expiry();
    void envelopeFailures_data();
    void envelopeFailures();
    void timeoutAndNetworkError();
    void notInitialised();
    void queryIsFormEncoded();
    void recordedMiddlewareSession();
    void disposeEndsCallsInFlight();

private:
    // Kept out of the slots section so that Qt Test does not run it by itself;
    // recordedMiddlewareSession calls it inside a try block.
    void recordedSteps();
};

// Each row gives the address as a user types it, the base left after clean-up, and the first http
// and first https candidate. The default endpoint names and a trailing /c/ are cut off, while a
// leading path such as /stalker_portal stays.
void TestStalkerSession::candidates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("fifth");
    QTest::newRow("scheme and /c/") << "http://HOST:8080/c/" << "HOST:8080" << "http://HOST:8080/server/load.php"
                                   << "https://HOST:8080/server/load.php";
    QTest::newRow("bare host") << "HOST:8080" << "HOST:8080" << "http://HOST:8080/server/load.php"
                               << "https://HOST:8080/server/load.php";
    // The surrounding blanks are deliberate: they must be trimmed before the /c/ ending can be
    // recognised.
    QTest::newRow("path with /c/") << "  HOST/stalker_portal/c/ " << "HOST/stalker_portal"
                                   << "http://HOST/stalker_portal/server/load.php"
                                   << "https://HOST/stalker_portal/server/load.php";
    QTest::newRow("portal.php") << "http://HOST/portal.php" << "HOST" << "http://HOST/server/load.php"
                                << "https://HOST/server/load.php";
    // A typed https scheme does not change the order: it is dropped with the rest, and http is
    // still tried first.
    QTest::newRow("https still http first") << "https://HOST/c/portal.php" << "HOST" << "http://HOST/server/load.php"
                                            << "https://HOST/server/load.php";
    QTest::newRow("upper-case scheme kept") << "HTTP://HOST" << "HTTP://HOST" << "http://HTTP://HOST/server/load.php"
                                            << "https://HTTP://HOST/server/load.php";
}

void TestStalkerSession::candidates()
{
    QFETCH(QString, typed);
    QFETCH(QString, base);
    QFETCH(QString, first);
    QFETCH(QString, fifth);
    StalkerApi api(profileFor(typed), shortTiming());
    QCOMPARE(api.typedBase(), base);
    // Four script paths are tried under http and then under https, which makes eight, with index 4
    // the first https entry. The http half is compared in full below, the https half by its first
    // entry.
    const QStringList c = api.endpointCandidates();
    QCOMPARE(c.size(), 8);
    QCOMPARE(c.at(0), first);
    QCOMPARE(c.at(4), fifth);
    const QString http = QStringLiteral("http://") + base;
    QCOMPARE(c.mid(0, 4), QStringList({http + "/server/load.php", http + "/portal.php",
                                       http + "/stalker_portal/server/load.php", http + "/stalker_portal/portal.php"}));
    QCOMPARE(api.referer(), QStringLiteral("http://") + base + QStringLiteral("/c/"));
}

// A forward from "/" to another directory must replace the typed base everywhere: in the
// candidates, the chosen endpoint and the Referer. The portal's script lives only under the new
// base, so the login would not succeed at the first candidate if the forward were missed.
void TestStalkerSession::rootRedirectBecomesBase()
{
    FakePortal portal;
    portal.scriptPath = "/stalker_portal/server/load.php";
    portal.redirect("/", "/stalker_portal/c/");
    auto api = clientFor(portal);
    run(api->login());
    QCOMPARE(api->resolvedBase(), portal.hostPort() + QStringLiteral("/stalker_portal"));
    QCOMPARE(api->resolvedScheme(), QStringLiteral("http"));
    // Both schemes are accepted because the list still holds the https candidates after the base
    // has changed.
    for (const QString &c : api->endpointCandidates())
        QVERIFY2(c.startsWith(QStringLiteral("http://") + portal.hostPort() + "/stalker_portal/")
                     || c.startsWith(QStringLiteral("https://") + portal.hostPort() + "/stalker_portal/"),
                 qPrintable(c));
    QCOMPARE(api->endpoint(), api->endpointCandidates().at(0));
    // The handshake went to the first candidate of the new base and every request names it as Referer.
    QVERIFY(!portal.calls.isEmpty());
    for (const PortalCall &call : portal.calls)
        QCOMPARE(call.header("Referer"), (portal.hostPort().prepend("http://") + "/stalker_portal/c/").toUtf8());
    QCOMPARE(api->portalOrigin(), portal.baseUrl());
    QCOMPARE(api->endpoint(), portal.baseUrl() + "/stalker_portal/server/load.php");
    // The probe of "/" found the forward; "/c/" was not probed.
    QCOMPARE(portal.server.requestCount("/"), 1);
    QCOMPARE(portal.server.requestCount("/c/"), 0);
}

// Neither redirect leads to a different base, so resolvedBase stays empty and the login goes on
// with the typed address.
void TestStalkerSession::sameHostLandingIsNoForward()
{
    FakePortal portal;
    portal.redirect("/", "/c/"); // same host; derived base equals the typed one
    portal.redirect("/c/", "/c"); // only a trailing slash apart from the probe
    auto api = clientFor(portal);
    run(api->login());
    QCOMPARE(api->resolvedBase(), QString());
    QCOMPARE(api->endpoint(), portal.baseUrl() + "/server/load.php");
}

// One row leaves the serial, device ids and signature for the client to work out; the other sets
// them in the profile, where they must be sent unchanged.
void TestStalkerSession::handshakeHeadersAndProfileParameters_data()
{
    QTest::addColumn<bool>("given");
    QTest::newRow("derived identity") << false;
    QTest::newRow("given identity") << true;
}

void TestStalkerSession::handshakeHeadersAndProfileParameters()
{
    QFETCH(bool, given);
    FakePortal portal;
    // The MAC is given in lower case with dashes. The client must turn it into 00:1A:79:AB:CD:EF
    // before using it, because the cookie, the user name and the hashes below all expect that
    // form.
    auto profile = profileFor(portal.baseUrl(), QStringLiteral("00-1a-79-ab-cd-ef"));
    if (given) {
        profile->serial = QStringLiteral("SER1");
        profile->deviceId = QStringLiteral("DEV1");
        profile->deviceId2 = QStringLiteral("DEV2");
        profile->signature = QStringLiteral("SIG");
    }
    StalkerApi api(profile, shortTiming());
    const AccountInfo info = run(api.login());

    const QString mac = QStringLiteral("00:1A:79:AB:CD:EF");
    // A derived serial is the first 13 of the 32 hex digits of the MD5 of the normalised MAC, in
    // upper case. Hashing the MAC as typed would give a different serial.
    const QString serial = given ? QStringLiteral("SER1")
                                 : QString::fromLatin1(QCryptographicHash::hash(mac.toUtf8(), QCryptographicHash::Md5).toHex().left(13)).toUpper();
    const QString deviceId = given ? QStringLiteral("DEV1") : hexUpper(mac.toUtf8(), QCryptographicHash::Sha256);
    // The second device id hashes the serial, not the MAC, so a change in how the serial is
    // derived changes this value too.
    const QString deviceId2 = given ? QStringLiteral("DEV2") : hexUpper(serial.toUtf8(), QCryptographicHash::Sha256);
    QCOMPARE(serial.size(), given ? 4 : 13);
    QCOMPARE(api.serial(), serial);

    QCOMPARE(info.username, mac);
    QCOMPARE(info.status, QStringLiteral("Active"));
    QCOMPARE(info.maxConnections, 1);
    QCOMPARE(info.outputFormats, QStringList({"ts", "m3u8"}));

    // Handshake: no token yet, so no Authorization; parameters in order.
    const PortalCall handshake = portal.callsTo("stb", "handshake").value(0);
    // The raw query is compared, which fixes the parameter order and shows that the empty token is
    // sent as "token=" rather than left out.
    QCOMPARE(handshake.rawQuery, QByteArray("type=stb&action=handshake&token=&JsHttpRequest=1-xml"));
    QCOMPARE(portalHeaderNames(handshake),
             QList<QByteArray>({"User-Agent", "Accept", "X-User-Agent", "Referer", "Cookie"}));
    QCOMPARE(handshake.header("User-Agent"), kUserAgent);
    QCOMPARE(handshake.header("X-User-Agent"), QByteArray("Model: MAG250; Link: WiFi"));
    QCOMPARE(handshake.header("Cookie"), QByteArray("mac=00:1A:79:AB:CD:EF; stb_lang=en; timezone=Europe/London"));
    QCOMPARE(handshake.header("Referer"), (portal.baseUrl() + "/c/").toUtf8());

    const PortalCall profileCall = portal.callsTo("stb", "get_profile").value(0);
    QCOMPARE(portalHeaderNames(profileCall),
             QList<QByteArray>({"User-Agent", "Accept", "X-User-Agent", "Referer", "Cookie", "Authorization"}));
    // This test scripts no handshake answer, so the token is the one FakePortal hands out by
    // itself. Its presence here shows that the client picked it up between the two requests.
    QCOMPARE(profileCall.header("Authorization"), QByteArray("Bearer TOKEN-1"));
    // A list of pairs rather than a map, so order and repeats count as well as values. The
    // signature is not derived: without one in the profile the parameter is still sent, but empty.
    const QList<std::pair<QString, QString>> expected = {
        {"type", "stb"}, {"action", "get_profile"}, {"hd", "1"}, {"ver", kVer}, {"num_banks", "2"},
        {"sn", serial}, {"stb_type", "MAG250"}, {"client_type", "STB"}, {"image_version", "218"},
        {"video_out", "hdmi"}, {"device_id", deviceId}, {"device_id2", deviceId2},
        {"signature", given ? QStringLiteral("SIG") : QString()}, {"auth_second_step", "0"},
        {"hw_version", "1.7-BD-00"}, {"not_valid_token", "0"}, {"hd_max", "1"}, {"JsHttpRequest", "1-xml"}};
    QCOMPARE(profileCall.params, expected);

    // The login sequence, in order.
    QStringList sequence;
    // An exact match also rules out extra calls: a login that succeeds at once makes one request
    // of each kind, and loading the genres is part of it.
    for (const PortalCall &c : portal.calls)
        sequence.append(c.type() + "." + c.action());
    QCOMPARE(sequence, QStringList({"stb.handshake", "stb.get_profile", "account_info.get_main_info", "itv.get_genres"}));

    // Stream headers never carry the token.
    const QMap<QString, QString> headers = api.streamHeaders();
    // QMap returns its keys sorted, so this is alphabetical order. Comparing the whole key list is
    // what proves that no Authorization entry is present.
    QCOMPARE(headers.keys(), QStringList({"Cookie", "Referer", "User-Agent"}));
    QCOMPARE(headers.value("Cookie"), QStringLiteral("mac=00:1A:79:AB:CD:EF; stb_lang=en; timezone=Europe/London"));
}

void TestStalkerSession::candidatesAfterTheFirstAnswering()
{
    FakePortal portal;
    portal.scriptPath = "/stalker_portal/portal.php"; // the fourth candidate
    auto api = clientFor(portal);
    run(api->login());
    QCOMPARE(api->endpoint(), portal.baseUrl() + "/stalker_portal/portal.php");
    QStringList tried;
    // Read from the server's raw request list, because the first three handshakes go to paths
    // other than the portal's script path.
    for (const FakeRequest &r : portal.server.requests) {
        if (r.target.contains("action=handshake"))
            tried.append(QString::fromLatin1(r.path()));
    }
    QCOMPARE(tried, QStringList({"/server/load.php", "/portal.php", "/stalker_portal/server/load.php",
                                 "/stalker_portal/portal.php"}));
}

// The two rows differ in what is left to report: an HTTP error keeps its status in the message,
// while answers of 200 without a token end in the general advice about the URL.
void TestStalkerSession::handshakeStopsAtDeadline_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("transient");
    QTest::newRow("answers without token") << 200 << "Could not reach the portal. Check the URL format." << false;
    QTest::newRow("404 everywhere") << 404 << "Portal returned HTTP 404." << false;
}

// The deadline is checked between candidates. The first handshake ends at 20 s, still under 30 s,
// so a second one starts; that ends at 40 s and no third follows.
void TestStalkerSession::handshakeStopsAtDeadline()
{
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(bool, transient);
    // The clock is never passed to the client; having it in scope is enough for the client's time
    // and sleeps to go through it.
    FakeClock clock;
    FakePortal portal;
    int handshakes = 0;
    // Every candidate costs 20 s of (fake) time: after two, the 30 s are spent.
    portal.server.setHandler([&](const FakeRequest &r) {
        if (r.target.contains("action=handshake")) {
            ++handshakes;
            clock.advance(20'000);
        }
        return status == 200 ? FakePortal::js(QJsonObject{{"token", ""}}) : FakeResponse::text("gone", status);
    });
    auto api = clientFor(portal);
    const auto failure = failureOf(api->login());
    QVERIFY(failure);
    QCOMPARE(failure->message(), message);
    QCOMPARE(failure->transient(), transient);
    QCOMPARE(handshakes, 2);
    QVERIFY(clock.sleeps.isEmpty()); // no further login attempt
}

// A 503 makes an ordinary call wait and try again, but during the handshake the client moves
// straight on to the next candidate, so the list of sleeps must stay empty.
void TestStalkerSession::handshakeNeverWaits()
{
    FakeClock clock;
    FakePortal portal;
    portal.on("stb", "handshake", FakeResponse::text("busy", 503));
    auto api = clientFor(portal);
    // The four http candidates answer 503 once each; https ones fail at TLS.
    QVERIFY(failureOf(api->login()));
    int handshakes = 0;
    for (const FakeRequest &r : portal.server.requests)
        handshakes += r.target.contains("action=handshake") ? 1 : 0;
    QCOMPARE(handshakes, 4);
    QVERIFY(clock.sleeps.isEmpty());
}

// The sleeps column lists the expected waits in milliseconds. Without a usable Retry-After they
// double, 2000 then 4000. A number of seconds is used instead but held between 1000 and 6000: 3
// gives 3000, 30 is cut to 6000 and 0 is raised to 1000. The date form is not read as a number and
// gets the doubling waits.
void TestStalkerSession::busyPortalRetries_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("retryAfter");
    QTest::addColumn<QList<qint64>>("sleeps");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("transient");
    QTest::newRow("503 no Retry-After") << 503 << QByteArray() << QList<qint64>{2000, 4000}
                                        << "Portal returned HTTP 503." << true;
    QTest::newRow("503 Retry-After 30") << 503 << QByteArray("30") << QList<qint64>{6000, 6000}
                                        << "Portal returned HTTP 503." << true;
    QTest::newRow("502 Retry-After 0") << 502 << QByteArray("0") << QList<qint64>{1000, 1000}
                                       << "Portal returned HTTP 502." << true;
    QTest::newRow("429 Retry-After 3") << 429 << QByteArray("3") << QList<qint64>{3000, 3000}
                                       << "The portal is busy right now (too many requests). Please wait a minute and press Connect again." << true;
    QTest::newRow("503 Retry-After date") << 503 << QByteArray("Wed, 21 Oct 2015 07:28:00 GMT")
                                          << QList<qint64>{2000, 4000} << "Portal returned HTTP 503." << true;
    // Being transient and being retried are separate things: a 500 is reported as transient, yet
    // it is asked for once and causes no wait.
    QTest::newRow("500 is not retried") << 500 << QByteArray() << QList<qint64>{} << "Portal returned HTTP 500." << true;
}

void TestStalkerSession::busyPortalRetries()
{
    QFETCH(int, status);
    QFETCH(QByteArray, retryAfter);
    QFETCH(QList<qint64>, sleeps);
    QFETCH(QString, message);
    QFETCH(bool, transient);
    FakeClock clock;
    FakePortal portal;
    FakeResponse busy = FakeResponse::text("busy", status);
    // An empty value in the row means that no Retry-After header is sent at all, not one without
    // content.
    if (!retryAfter.isEmpty())
        busy.headers.append(std::pair<QByteArray, QByteArray>("Retry-After", retryAfter));
    // Only this action is busy, so the login below succeeds and the recorded sleeps belong to the
    // category call alone.
    portal.on("vod", "get_categories", busy);
    auto api = clientFor(portal);
    run(api->login());
    const auto failure = failureOf(api->vodCategories());
    QVERIFY(failure);
    QCOMPARE(failure->message(), message);
    QCOMPARE(failure->transient(), transient);
    QCOMPARE(failure->reauth(), false);
    QCOMPARE(clock.sleeps, sleeps);
    // Each wait is followed by one more request: two sleeps mean three requests, and no sleeps
    // mean one.
    QCOMPARE(portal.count("vod", "get_categories"), int(sleeps.size()) + 1);
}

// A login makes at most three attempts. Two failures leave the third attempt to succeed; five are
// more than the attempts available, so the good answer at the end of the script is not reached.
void TestStalkerSession::reauthStartsOver_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("two failures, third attempt works") << 2 << true;
    QTest::newRow("always failing") << 5 << false;
}

// An authorisation failure in get_profile restarts the login from the handshake after 1200 ms.
// Both rows use up three attempts, so the sleep and handshake counts are checked before the
// outcomes part.
void TestStalkerSession::reauthStartsOver()
{
    QFETCH(int, failures);
    QFETCH(bool, succeeds);
    FakeClock clock;
    FakePortal portal;
    // The refusal comes with status 200 and plain text, so the client has to recognise it by its
    // wording.
    QList<FakeResponse> answers(failures, FakeResponse::text("Authorization failed.", 200, "text/html"));
    answers.append(FakePortal::js(QJsonObject{{"id", "1"}, {"name", "box"}}));
    portal.script("stb", "get_profile", answers);
    int handshake = 0;
    // Numbered tokens, T1, T2, T3, tell the attempts apart. With one fixed token, a client that
    // kept using the old one would pass unnoticed.
    portal.on("stb", "handshake", [&](const PortalCall &) {
        return FakePortal::js(QJsonObject{{"token", QStringLiteral("T%1").arg(++handshake)}});
    });
    auto api = clientFor(portal);
    const auto failure = failureOf(api->login());
    QCOMPARE(clock.sleeps, (QList<qint64>{1200, 1200}));
    QCOMPARE(portal.count("stb", "handshake"), 3);
    // Each new attempt starts without a token and then uses the fresh one.
    const auto handshakes = portal.callsTo("stb", "handshake");
    for (const PortalCall &h : handshakes)
        QVERIFY(!h.hasHeader("Authorization"));
    const auto profiles = portal.callsTo("stb", "get_profile");
    QCOMPARE(profiles.size(), 3);
    QCOMPARE(profiles.at(2).header("Authorization"), QByteArray("Bearer T3"));
    if (succeeds) {
        QVERIFY(!failure);
        QVERIFY(api->hasToken());
    } else {
        QVERIFY(failure);
        QCOMPARE(failure->message(), QStringLiteral("This MAC is not activated on the portal.\nAsk your provider to activate:  00:1A:79:00:00:01"));
        QVERIFY(failure->reauth());
    }
}

// Refusals that arrive as valid JSON. The portal's own text is shown if there is one, trimmed,
// with msg preferred to block_msg; otherwise a fixed sentence is used. Of these rows only
// "Authentication request" starts the login over, so it alone expects three handshakes.
void TestStalkerSession::profileRefusals_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("reauth");
    QTest::addColumn<int>("attempts");
    QTest::newRow("null") << QByteArray(R"({"js":null})") << "This MAC is not authorised on the portal." << false << 1;
    QTest::newRow("false") << QByteArray(R"({"js":false})") << "This MAC is not authorised on the portal." << false << 1;
    QTest::newRow("block_msg") << QByteArray(R"({"js":{"status":1,"block_msg":"  Account blocked  "}})")
                               << "Account blocked" << false << 1;
    QTest::newRow("msg first") << QByteArray(R"({"js":{"msg":"Go away","block_msg":"x"}})") << "Go away" << false << 1;
    QTest::newRow("nothing said") << QByteArray(R"({"js":{"status":1}})") << "Portal did not accept this device." << false << 1;
    QTest::newRow("authentication request") << QByteArray(R"({"js":{"msg":"Authentication request"}})")
                                            << "Authentication request" << true << 3;
}

void TestStalkerSession::profileRefusals()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(bool, reauth);
    QFETCH(int, attempts);
    // Needed for the row that logs in three times: its pauses between attempts go to the fake
    // clock instead of slowing the test.
    FakeClock clock;
    FakePortal portal;
    portal.on("stb", "get_profile", FakeResponse::json(body));
    auto api = clientFor(portal);
    const auto failure = failureOf(api->login());
    QVERIFY(failure);
    QCOMPARE(failure->message(), message);
    QCOMPARE(failure->reauth(), reauth);
    QCOMPARE(portal.count("stb", "handshake"), attempts);
}

// The expiry may come as epoch seconds, in a string or as a number, or as a date text. Anything
// else must give no expiry and still let the login succeed.
void TestStalkerSession::expiry_data()
{
    QTest::addColumn<QJsonValue>("answer");
    QTest::addColumn<QDateTime>("expected"); // invalid: none
    QTest::newRow("seconds") << QJsonValue(QJsonObject{{"end_date", "1767225600"}})
                             << QDateTime::fromSecsSinceEpoch(1767225600);
    QTest::newRow("seconds as number") << QJsonValue(QJsonObject{{"end_date", 1767225600}})
                                       << QDateTime::fromSecsSinceEpoch(1767225600);
    // The text carries no time zone. The expected QDateTime is built in local time, so the row
    // holds on a machine in any zone.
    QTest::newRow("iso text") << QJsonValue(QJsonObject{{"end_date", "2025-01-01 00:00:00"}})
                              << QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    QTest::newRow("iso with T") << QJsonValue(QJsonObject{{"end_date", "2025-03-04T05:06:07"}})
                                << QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7));
    QTest::newRow("word") << QJsonValue(QJsonObject{{"end_date", "unlimited"}}) << QDateTime();
    // Digits alone are not enough: a value this small is not accepted as an expiry time.
    QTest::newRow("small number") << QJsonValue(QJsonObject{{"end_date", "12345"}}) << QDateTime();
    // A blank end_date counts as missing, which makes the client look in the phone field instead.
    QTest::newRow("blank end_date uses phone") << QJsonValue(QJsonObject{{"end_date", "  "}, {"phone", "1767225600"}})
                                               << QDateTime::fromSecsSinceEpoch(1767225600);
    QTest::newRow("not an object") << QJsonValue(QJsonArray{1, 2}) << QDateTime();
}

void TestStalkerSession::expiry()
{
    QFETCH(QJsonValue, answer);
    QFETCH(QDateTime, expected);
    FakePortal portal;
    portal.on("account_info", "get_main_info", FakePortal::js(answer));
    auto api = clientFor(portal);
    const AccountInfo info = run(api->login());
    if (!expected.isValid()) {
        QVERIFY(!info.expiresAt);
    } else {
        QVERIFY(info.expiresAt);
        // Compared as epoch seconds, so only the moment in time matters. The check above comes
        // first because a failed QVERIFY returns from the test before the optional is
        // dereferenced.
        QCOMPARE(info.expiresAt->toSecsSinceEpoch(), expected.toSecsSinceEpoch());
    }
}

void TestStalkerSession::envelopeFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("transient");
    QTest::addColumn<bool>("reauth");
    const QByteArray plain120(120, 'a');
    const QByteArray plain121(121, 'a');
    QTest::newRow("empty") << 200 << QByteArray(" \n ") << "Empty response from portal." << true << false;
    QTest::newRow("html") << 200 << QByteArray("<html><body>x</body></html>") << "Unexpected response from portal."
                          << true << false;
    QTest::newRow("120 chars") << 200 << plain120 << QStringLiteral("Portal answered: \"%1\"").arg(QString(plain120))
                               << true << false;
    QTest::newRow("121 chars") << 200 << plain121 << "Unexpected response from portal." << true << false;
    QTest::newRow("white space runs") << 200 << QByteArray("  Service\n\n  temporarily\tdown ")
                                      << "Portal answered: \"Service temporarily down\"" << true << false;
    // After login a refusal renews the session once; refused again, it says what happened.
    QTest::newRow("authorization failed") << 200 << QByteArray("Error: AUTHORIZATION FAILED")
                                          << StalkerApi::signedOutText() << false << true;
    QTest::newRow("401") << 401 << QByteArray("no") << "Portal rejected this MAC (HTTP 401)." << false << false;
    QTest::newRow("403") << 403 << QByteArray("no") << "Portal rejected this MAC (HTTP 403)." << false << false;
    QTest::newRow("404") << 404 << QByteArray("no") << "Portal returned HTTP 404." << false << false;
    QTest::newRow("302 is not followed") << 302 << QByteArray() << "Portal returned HTTP 302." << false << false;
}

// The login runs against a healthy portal, and only the category call gets the row's answer. That
// way the failure comes from reading this one response, not from the handshake.
void TestStalkerSession::envelopeFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(bool, transient);
    QFETCH(bool, reauth);
    FakePortal portal;
    FakeResponse response = FakeResponse::text(body, status);
    // A redirect needs a target; without the Location header the row would not show that the
    // client declines to follow it.
    if (status == 302)
        response.headers.append(std::pair<QByteArray, QByteArray>("Location", "/elsewhere"));
    portal.on("vod", "get_categories", response);
    auto api = clientFor(portal);
    run(api->login());
    const auto failure = failureOf(api->vodCategories());
    QVERIFY(failure);
    QCOMPARE(failure->message(), message);
    QCOMPARE(failure->transient(), transient);
    QCOMPARE(failure->reauth(), reauth);
}

void TestStalkerSession::timeoutAndNetworkError()
{
    FakePortal portal;
    StalkerApi::Timing timing = shortTiming();
    // This test uses real time, so the limit is cut to 150 ms to keep the stalled request from
    // holding up the run.
    timing.requestTimeout = std::chrono::milliseconds(150);
    StalkerApi api(profileFor(portal.baseUrl()), timing);
    run(api.login());
    FakeResponse slow = FakePortal::js(QJsonArray());
    // The request is accepted but its answer is held back, so the client's own timeout has to end
    // the call.
    slow.stall = true;
    portal.on("vod", "get_categories", slow);
    auto failure = failureOf(api.vodCategories());
    QVERIFY(failure);
    QCOMPARE(failure->message(), QStringLiteral("Portal did not respond. Check the URL."));
    QVERIFY(failure->transient());

    // A port nobody listens on: the handshake meets only transport failures.
    quint16 closedPort = 0;
    {
        // Listening on port 0 lets the system choose a free port. The number is read before the
        // block ends, because leaving it destroys the server and closes the port again.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    StalkerApi offline(profileFor(QStringLiteral("127.0.0.1:%1").arg(closedPort)), shortTiming());
    failure = failureOf(offline.login());
    QVERIFY(failure);
    // The rest of the text comes from the network layer and can differ between platforms, so only
    // the prefix is compared.
    QVERIFY2(failure->message().startsWith(QLatin1String("Network error: ")), qPrintable(failure->message()));
    QVERIFY(failure->transient());
}

// A call made before login must fail on the client side without sending anything. portalOrigin
// already works at this point, taken from the typed address.
void TestStalkerSession::notInitialised()
{
    FakePortal portal;
    auto api = clientFor(portal);
    const auto failure = failureOf(api->vodCategories());
    QVERIFY(failure);
    QCOMPARE(failure->message(), QStringLiteral("Portal not initialised."));
    QVERIFY(portal.calls.isEmpty());
    QCOMPARE(api->portalOrigin(), portal.baseUrl());
}

// The search text mixes the characters that form encoding treats differently: a space becomes +, a
// real + becomes %2B, the umlaut is sent as its UTF-8 bytes %C3%BC, and ~ stays as it is. The
// category, sort order and page are not set here and come from the defaults of MoviesQuery.
void TestStalkerSession::queryIsFormEncoded()
{
    FakePortal portal;
    portal.on("vod", "get_ordered_list", FakePortal::js(QJsonObject{{"total_items", 0}, {"data", QJsonArray()}}));
    auto api = clientFor(portal);
    run(api->login());
    MoviesQuery q;
    q.search = QStringLiteral("a: b; c/d?e+f \u00fc~");
    run(api->moviesPaged(q));
    const PortalCall call = portal.callsTo("vod", "get_ordered_list").value(0);
    QCOMPARE(call.rawQuery, QByteArray("type=vod&action=get_ordered_list&category=%2A&sortby=name"
                                       "&search=a%3A+b%3B+c%2Fd%3Fe%2Bf+%C3%BC~&p=1&JsHttpRequest=1-xml"));
}

// run() throws when a call fails, and the catch turns that into a normal test failure with its
// message. A failed check or a skip inside recordedSteps returns from that function only, which is
// enough because nothing follows the call.
void TestStalkerSession::recordedMiddlewareSession()
{
    try {
        recordedSteps();
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
}

void TestStalkerSession::recordedSteps()
{
    const QString path = QStringLiteral(PELICORE_FIXTURES_DIR "/stalker/middleware-4.9.35_session.jsonl");
    if (!QFile::exists(path))
        QSKIP("recorded middleware session not available");
    FakePortal portal;
    QVERIFY(portal.loadRecorded(path));
    auto api = clientFor(portal);
    const AccountInfo info = run(api->login());
    QCOMPARE(api->endpoint(), portal.baseUrl() + "/stalker_portal/server/load.php");
    QVERIFY(!info.expiresAt); // phone and end_date are empty there
    const QList<Category> genres = run(api->liveCategories());
    QVERIFY(!genres.isEmpty());
    for (const Category &c : genres)
        QVERIFY(c.id != QLatin1String("*"));
    const QList<LiveChannel> channels = run(api->liveChannels());
    QCOMPARE(channels.size(), 3); // the recording says total_items 4 but carries three rows
    // The recorded series categories answer js:false: no categories, no failure.
    QVERIFY(run(api->seriesCategories()).isEmpty());
    QVERIFY(!run(api->vodCategories()).isEmpty());

    portal.on("itv", "create_link", portal.recorded("itv.create_link.ok"));
    const QString url = run(api->liveUrl(channels.at(1))).url;
    QVERIFY2(url.startsWith(QLatin1String("http://localhost/ch/")), qPrintable(url));

    FakeClock clock;
    portal.on("itv", "create_link", portal.recorded("itv.create_link.direct_url_link_fault"));
    // Refused a link, a command that names its stream plays that stream;
    // the multicast one names none and reports the refusal.
    QCOMPARE(run(api->liveUrl(channels.at(1))).url, QStringLiteral("http://127.0.0.1:9999/live/news.m3u8"));
    QCOMPARE(channels.at(0).locator, QStringLiteral("rtp rtp://239.1.1.1:1234"));
    auto failure = failureOf(api->liveUrl(channels.at(0)));
    QVERIFY(failure);
    QCOMPARE(failure->message(), QStringLiteral("Provider couldn't start this item (link_fault). The VOD server may be down \u2014 try again later."));
    QVERIFY(clock.sleeps.isEmpty());

    // The server's plain-text answer to a bad token.
    portal.on("vod", "get_categories", portal.recorded("itv.get_genres.bad_token"));
    failure = failureOf(api->vodCategories());
    QVERIFY(failure);
    QVERIFY(failure->reauth());
}

// Checks that dispose ends a pending call with StalkerClosed before it returns, and that later
// calls throw the same exception.
void TestStalkerSession::disposeEndsCallsInFlight()
{
    FakePortal portal;
    auto api = clientFor(portal);
    run(api->login());
    FakeResponse never = FakePortal::js(QJsonArray());
    never.stall = true;
    portal.on("vod", "get_categories", never);
    bool closed = false;
    bool finished = false;
    // The coroutine reaches its captures through this closure object, so the closure is kept in a
    // variable that outlives the task. Calling a temporary lambda would leave the resumed
    // coroutine with dangling captures.
    auto call = [&]() -> QCoro::Task<void> {
        try {
            co_await api->vodCategories();
        } catch (const StalkerClosed &) {
            closed = true;
        }
        finished = true;
    };
    auto task = call();
    // Runs the event loop until the request has reached the portal. Without this wait, dispose
    // could come before anything was in flight.
    QTRY_COMPARE(portal.count("vod", "get_categories"), 1);
    api->dispose();
    // Aborting resumes the waiting call at once, so the client may be
    // destroyed right after dispose without leaving a call suspended.
    QVERIFY(finished);
    QVERIFY(closed);
    // Nothing goes out after dispose.
    QVERIFY_THROWS_EXCEPTION(StalkerClosed, run(api->vodCategories()));
    // The coroutine has already finished by now; running the task to its end lets any exception
    // other than StalkerClosed come out here instead of being lost.
    run(std::move(task));
}

// Provides an event loop without a display, which is all the network code needs. The moc file is
// included below because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestStalkerSession)
#include "test_stalker_session.moc"
