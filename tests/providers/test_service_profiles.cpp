#include "providers/service_kind.h"
#include "providers/stalker/stalker_profile.h"
#include "providers/xtream/xtream_profile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

// The profiles of the kinds and their stored form, read through the kinds' readers.
class TestServiceProfiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerServiceKinds(); }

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
        QCOMPARE(x->kind(), QStringLiteral("xtream"));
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

QTEST_GUILESS_MAIN(TestServiceProfiles)
#include "test_service_profiles.moc"
