// The service kinds' descriptors as the rest of the program reads them:
// what storage keeps protected, what the form builds and fills in again,
// what the home shows, and what a portal learns at login.

#include "providers/service_kind.h"

#include "screens/home/showcase_home_controller.h"
#include "state/app_state.h"
#include "storage/storage.h"

#include "support/scripted_backend.h"
#include "support/stalker_test_util.h"
#include "support/wait_for.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace stalkertest;

namespace {

// A distinct, recognisable value for every field of a kind's form.
ServiceForm filledForm(const ServiceKind &kind)
{
    ServiceForm form;
    for (const ServiceFormField &field : kind.fields)
        form.insert(field.name, QStringLiteral("v7q-") + field.name + QStringLiteral("-x9"));
    return form;
}

} // namespace

class TestServiceKinds : public QObject
{
    Q_OBJECT

private slots:
    void everyKindIsRegisteredOnce()
    {
        const QStringList all{QStringLiteral("stalker"), QStringLiteral("xtream"), QStringLiteral("m3u")};
        QCOMPARE(serviceKinds().size(), all.size());
        QSet<QString> keys;
        for (const QString &key : all) {
            const ServiceKind &descriptor = serviceKind(key);
            QCOMPARE(descriptor.key, key);
            QVERIFY(!keys.contains(descriptor.key));
            keys.insert(descriptor.key);
            QCOMPARE(serviceKindByKey(descriptor.key), &descriptor);
            QVERIFY(descriptor.profileFromForm && descriptor.formOf && descriptor.createClient
                    && descriptor.profileFromStored);
            QVERIFY(!descriptor.commandLine.arguments.isEmpty());
        }
        QCOMPARE(serviceKindByKey(QStringLiteral("XTREAM")), nullptr);
        QCOMPARE(serviceKindByKey(QString()), nullptr);
        QVERIFY_THROWS_EXCEPTION(BackendException, serviceKind(QStringLiteral("other")));
    }

    void secretsAreStoredProtected_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("secrets");
        QTest::newRow("xtream") << "xtream" << QStringList{"password"};
        QTest::newRow("stalker") << "stalker" << QStringList{};
        QTest::newRow("m3u") << "m3u" << QStringList{"playlistUrl", "guideUrl"};
    }
    // The fields the descriptor calls secret never reach the disk as typed;
    // every other field does; all read back as typed.
    void secretsAreStoredProtected()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, secrets);
        const ServiceKind *kind = serviceKindByKey(key);
        QVERIFY(kind);
        QCOMPARE(kind->secretFields(), secrets);

        QTemporaryDir dir;
        const Storage storage(dir.path());
        const ServiceForm form = filledForm(*kind);
        const ServiceProfilePtr profile = kind->profileFromForm(form);
        QCOMPARE(profile->kind(), kind->key);
        storage.saveServices({profile});
        storage.saveProfile(*profile);

        for (const QString &stored : {QStringLiteral("pelicore_services"), QStringLiteral("pelicore_profile")}) {
            const QString raw = storage.readText(stored).value_or(QString());
            QVERIFY2(!raw.isEmpty(), qPrintable(stored));
            for (auto it = form.cbegin(); it != form.cend(); ++it)
                QVERIFY2(raw.contains(it.value()) != secrets.contains(it.key()), qPrintable(stored + ": " + it.key()));
        }
        const QList<ServiceProfilePtr> services = storage.loadServices();
        QCOMPARE(services.size(), 1);
        QCOMPARE(kind->formOf(*services.first()), form);
        QCOMPARE(kind->formOf(*storage.loadProfile()), form);
    }

    void formRoundTrip_data()
    {
        QTest::addColumn<QString>("key");
        for (const ServiceKind *kind : serviceKinds())
            QTest::newRow(qPrintable(kind->key)) << kind->key;
    }
    // Editing a service fills the form with what was typed, trimmed.
    void formRoundTrip()
    {
        QFETCH(QString, key);
        const ServiceKind *kind = serviceKindByKey(key);
        ServiceForm typed;
        ServiceForm expected;
        for (const ServiceFormField &field : kind->fields) {
            typed.insert(field.name, QStringLiteral("  ") + field.name + QStringLiteral(" 1 \t"));
            expected.insert(field.name, field.name + QStringLiteral(" 1"));
        }
        const ServiceProfilePtr profile = kind->profileFromForm(typed);
        QCOMPARE(kind->formOf(*profile), expected);
        QCOMPARE(kind->profileFromForm(expected)->id(), profile->id());
    }

    void capabilitiesDriveTheHome_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("seriesCard");
        QTest::newRow("xtream") << "xtream" << true;
        QTest::newRow("stalker") << "stalker" << false;
        QTest::newRow("m3u") << "m3u" << true;
    }
    void capabilitiesDriveTheHome()
    {
        QFETCH(QString, key);
        QFETCH(bool, seriesCard);
        const ServiceKind *kind = serviceKindByKey(key);
        QTemporaryDir dir;
        ScriptedLogins logins;
        AppState state(dir.path(), logins.factory());
        ShowcaseHomeController home;
        home.setAppState(&state);
        QVERIFY(home.hasSeries()); // nothing connected yet
        QVERIFY(waitFor(state.login(kind->profileFromForm(filledForm(*kind))), 5000));
        QCOMPARE(state.activeServiceKind(), kind);
        QCOMPARE(home.hasSeries(), seriesCard);
    }

    // A portal's stored favourite series open without a request at login's end.
    void portalLearnsStoredFavouriteSeries()
    {
        FakePortal portal;
        QTemporaryDir dir;
        const ServiceProfilePtr profile = profileFor(portal.baseUrl());
        Series favourite;
        favourite.id = 77;
        favourite.locator = QStringLiteral("/media/77.mpg");
        favourite.seasons = {1, 2};
        Storage(dir.path()).saveSeriesFavorites(profile->id(), {favourite});

        AppState state(dir.path(), [&portal](const ServiceProfile &) -> std::unique_ptr<IptvBackend> {
            return clientFor(portal);
        });
        QVERIFY(run(state.login(profile)));
        portal.calls.clear();
        const SeasonList seasons = run(state.api().seriesEpisodes(77));
        QVERIFY(portal.calls.isEmpty());
        QCOMPARE(seasons.size(), 1);
        QCOMPARE(seasons.first().second.size(), 2);
        QCOMPARE(seasons.first().second.at(1).locator, favourite.locator);
    }
};

QTEST_MAIN(TestServiceKinds)
#include "test_service_kinds.moc"
