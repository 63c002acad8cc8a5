#include "providers/m3u/m3u_profile.h"
#include "providers/xtream/xtream_profile.h"
#include "screens/login/login_controller.h"

#include "support/scripted_backend.h"
#include "support/wait_for.h"
#include "ui/navigation.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList ids(const QList<ServiceProfilePtr> &profiles)
{
    QStringList out;
    for (const auto &p : profiles)
        out << p->id();
    return out;
}

} // namespace

class TestLoginController : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        m_logins.reset(new ScriptedLogins);
        m_state.reset(new AppState(m_dir->path(), m_logins->factory()));
    }
    void cleanup()
    {
        m_state.reset();
        m_logins.reset();
    }

    void addModeStartsOnXtreamHidden()
    {
        LoginController form;
        form.setAppState(m_state.get());
        QVERIFY(!form.editMode());
        QCOMPARE(form.kind(), u"xtream"_qs);
        QVERIFY(form.passwordHidden());
        QVERIFY(!form.identityOpen());
    }

    void requiredVisibleFields_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("identityOpen");
        QTest::addColumn<QStringList>("filled");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("xtream empty") << u"xtream"_qs << false << QStringList{}
                                      << QStringList{"serverUrl", "username", "password"};
        QTest::newRow("xtream partly filled") << u"xtream"_qs << false << QStringList{"serverUrl"}
                                                      << QStringList{"username", "password"};
        QTest::newRow("xtream complete") << u"xtream"_qs << false << QStringList{"serverUrl", "username", "password"}
                                         << QStringList{};
        QTest::newRow("stalker closed: identity not asked") << u"stalker"_qs << false
                                                            << QStringList{"portalUrl", "mac"} << QStringList{};
        QTest::newRow("stalker open: identity asked") << u"stalker"_qs << true << QStringList{"portalUrl", "mac", "serial"}
                                                      << QStringList{"deviceId", "deviceId2", "signature"};
        QTest::newRow("stalker fields hidden on xtream") << u"xtream"_qs << true
                                                         << QStringList{"serverUrl", "username", "password"}
                                                         << QStringList{};
        QTest::newRow("playlist empty") << u"m3u"_qs << false << QStringList{}
                                        << QStringList{"playlistName", "playlistUrl"};
        QTest::newRow("playlist without guide") << u"m3u"_qs << false << QStringList{"playlistName", "playlistUrl"}
                                                << QStringList{};
    }
    void requiredVisibleFields()
    {
        QFETCH(QString, kind);
        QFETCH(bool, identityOpen);
        QFETCH(QStringList, filled);
        QFETCH(QStringList, missing);
        LoginController form;
        form.setAppState(m_state.get());
        form.setKind(kind);
        form.setIdentityOpen(identityOpen);
        form.setValue(u"serverUrl"_qs, QStringLiteral("   ")); // blank after trimming
        for (const QString &name : filled)
            form.setValue(name, name == u"mac" ? u"00:1A:79:00:00:01"_qs : u"x"_qs);
        QVERIFY(form.missing().isEmpty()); // nothing marked before a submit
        form.submit();
        QCOMPARE(form.missing(), missing);
        if (!missing.isEmpty())
            QVERIFY(m_logins->attempts.isEmpty());
    }

    void fieldModelFollowsTheKind_data()
    {
        using M = FormFieldListModel;
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QString>("foldAbove");
        QTest::newRow("xtream") << u"xtream"_qs << QStringList{"serverUrl", "username", "password"}
                                << QList<int>{M::PlainTextField, M::PlainTextField, M::SecretTextField} << QString();
        QTest::newRow("stalker") << u"stalker"_qs
                                 << QStringList{"portalUrl", "mac", "serial", "deviceId", "deviceId2", "signature"}
                                 << QList<int>{M::PlainTextField, M::MacAddressField, M::PlainTextField,
                                               M::PlainTextField, M::PlainTextField, M::PlainTextField}
                                 << u"serial"_qs;
        QTest::newRow("m3u") << u"m3u"_qs << QStringList{"playlistName", "playlistUrl", "guideUrl"}
                             << QList<int>{M::PlainTextField, M::FileOrAddressField, M::PlainTextField} << QString();
    }
    // The form lists the chosen kind's fields in order with their editors and
    // the values typed, which stay while other kinds are shown.
    void fieldModelFollowsTheKind()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, keys);
        QFETCH(QList<int>, types);
        QFETCH(QString, foldAbove);
        LoginController form;
        form.setValue(u"serverUrl"_qs, u"kept"_qs);
        form.setKind(kind);
        QAbstractItemModel *model = form.fields();
        QStringList shownKeys;
        QList<int> shownTypes;
        QString shownFold;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex at = model->index(row, 0);
            shownKeys << at.data(FormFieldListModel::KeyRole).toString();
            shownTypes << at.data(FormFieldListModel::TypeRole).toInt();
            if (at.data(FormFieldListModel::FoldAboveRole).toBool())
                shownFold += shownKeys.last();
        }
        QCOMPARE(shownKeys, keys);
        QCOMPARE(shownTypes, types);
        QCOMPARE(shownFold, foldAbove);
        QCOMPARE(form.hasFold(), !foldAbove.isEmpty());

        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        form.setValue(keys.last(), u"typed"_qs);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), keys.size() - 1);
        QCOMPARE(model->index(keys.size() - 1, 0).data(FormFieldListModel::ValueRole).toString(), u"typed"_qs);

        form.setKind(u"xtream"_qs);
        QCOMPARE(model->index(0, 0).data(FormFieldListModel::ValueRole).toString(), u"kept"_qs);
    }

    void macFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("hex and colons") << "00:1a:79:AB" << "00:1a:79:AB";
        QTest::newRow("letter g refused") << "00:1g" << "00:1A";
        QTest::newRow("dash refused") << "00-1A" << "00:1A";
        QTest::newRow("17 characters") << "00:1A:79:AB:CD:EF" << "00:1A:79:AB:CD:EF";
        QTest::newRow("18th refused") << "00:1A:79:AB:CD:EF0" << "00:1A";
        QTest::newRow("emptied") << "" << "";
    }
    void macFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        LoginController form;
        form.setValue(u"mac"_qs, QStringLiteral("00:1A"));
        form.setValue(u"mac"_qs, typed);
        QCOMPARE(form.value(u"mac"_qs), kept);
    }

    void generatedMac()
    {
        LoginController form;
        form.setAppState(m_state.get());
        form.setValue(u"portalUrl"_qs, QStringLiteral("http://p/c/"));
        form.setValue(u"serial"_qs, QStringLiteral("SER"));
        const QRegularExpression shape(QStringLiteral("^00:1A:79:[0-9A-F]{2}:[0-9A-F]{2}:[0-9A-F]{2}$"));
        QSet<QString> seen;
        for (int i = 0; i < 20; ++i) {
            form.generateMac(u"mac"_qs);
            QVERIFY2(shape.match(form.value(u"mac"_qs)).hasMatch(), qPrintable(form.value(u"mac"_qs)));
            seen << form.value(u"mac"_qs);
        }
        QVERIFY(seen.size() > 1);
        QCOMPARE(form.value(u"portalUrl"_qs), QStringLiteral("http://p/c/"));
        QCOMPARE(form.value(u"serial"_qs), QStringLiteral("SER"));
    }

    void editModePrefill_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("identityOpen");
        QTest::newRow("saved serial opens identity") << "SN123" << true;
        QTest::newRow("no identity values: closed") << "" << false;
    }
    void editModePrefill()
    {
        QFETCH(QString, serial);
        QFETCH(bool, identityOpen);
        const ServiceProfilePtr portal = stalkerProfile(QStringLiteral("00:1a:79:01:02:03"),
                                                        QStringLiteral("http://portal.test/c/"), serial);
        m_state->updateService(*portal, portal);
        LoginController form;
        form.setEditId(portal->id());
        form.setAppState(m_state.get());
        QVERIFY(form.editMode());
        QCOMPARE(form.kind(), u"stalker"_qs);
        QCOMPARE(form.value(u"portalUrl"_qs), QStringLiteral("http://portal.test/c/"));
        QCOMPARE(form.value(u"mac"_qs), QStringLiteral("00:1a:79:01:02:03"));
        QCOMPARE(form.value(u"serial"_qs), serial);
        QCOMPARE(form.identityOpen(), identityOpen);
    }

    void addModeLogsIn()
    {
        LoginController form;
        form.setAppState(m_state.get());
        QSignalSpy done(&form, &LoginController::done);
        form.setValue(u"serverUrl"_qs, QStringLiteral("  http://tv.test:8080 "));
        form.setValue(u"username"_qs, QStringLiteral("alice "));
        form.setValue(u"password"_qs, QStringLiteral("secret"));
        m_logins->hold = true;
        form.submit();
        QVERIFY(form.loading());
        form.submit(); // ignored while the login runs
        QCOMPARE(m_logins->attempts.size(), 1);
        m_logins->release();
        QTRY_COMPARE(m_state->status(), AppState::AuthStatus::LoggedIn);
        QTRY_COMPARE(done.count(), 1);
        const auto *profile = dynamic_cast<const XtreamProfile *>(m_state->profile().get());
        QVERIFY(profile);
        QCOMPARE(profile->host, QStringLiteral("http://tv.test:8080"));
        QCOMPARE(profile->username, QStringLiteral("alice"));
        QVERIFY(!form.loading());
    }

    void playlistFormAndEdit()
    {
        LoginController form;
        form.setAppState(m_state.get());
        form.setKind(u"m3u"_qs);
        form.setValue(u"playlistName"_qs, QStringLiteral(" Home "));
        form.chooseFile(u"playlistUrl"_qs, QUrl::fromLocalFile(QStringLiteral("/media/tv/list.m3u")));
        form.chooseFile(u"playlistUrl"_qs, QUrl(QStringLiteral("http://not.a/file.m3u"))); // only files are taken
        QCOMPARE(form.value(u"playlistUrl"_qs), QStringLiteral("/media/tv/list.m3u"));
        form.setValue(u"guideUrl"_qs, QStringLiteral("http://guide.test/epg.xml.gz "));
        form.submit();
        QTRY_COMPARE(m_state->status(), AppState::AuthStatus::LoggedIn);
        const auto *profile = dynamic_cast<const M3uProfile *>(m_state->profile().get());
        QVERIFY(profile);
        QCOMPARE(profile->name, QStringLiteral("Home"));
        QCOMPARE(profile->playlist, QStringLiteral("/media/tv/list.m3u"));
        QCOMPARE(profile->guide, QStringLiteral("http://guide.test/epg.xml.gz"));

        LoginController edit;
        edit.setEditId(profile->id());
        edit.setAppState(m_state.get());
        QVERIFY(edit.editMode());
        QCOMPARE(edit.kind(), u"m3u"_qs);
        QCOMPARE(edit.value(u"playlistName"_qs), QStringLiteral("Home"));
        QCOMPARE(edit.value(u"guideUrl"_qs), QStringLiteral("http://guide.test/epg.xml.gz"));
    }

    void failedLoginStaysWithError()
    {
        LoginController form;
        form.setAppState(m_state.get());
        QSignalSpy done(&form, &LoginController::done);
        form.setKind(u"stalker"_qs);
        form.setValue(u"portalUrl"_qs, QStringLiteral("http://portal.test/c/"));
        form.setValue(u"mac"_qs, QStringLiteral("00:1A:79:00:00:09"));
        const QString id = stalkerProfile(QStringLiteral("00:1A:79:00:00:09"), QStringLiteral("http://portal.test/c/"))->id();
        m_logins->failures.insert(id, QStringLiteral("The portal refused this MAC address."));
        form.submit();
        QTRY_COMPARE(form.error(), QStringLiteral("The portal refused this MAC address."));
        QCOMPARE(done.count(), 0);
        QCOMPARE(form.value(u"mac"_qs), QStringLiteral("00:1A:79:00:00:09"));
    }

    void editModeSavesWithoutConnecting_data()
    {
        QTest::addColumn<bool>("switchKind");
        QTest::newRow("same kind") << false;
        QTest::newRow("xtream becomes a portal") << true;
    }
    void editModeSavesWithoutConnecting()
    {
        QFETCH(bool, switchKind);
        const ServiceProfilePtr a = xtreamProfile(QStringLiteral("a"));
        const ServiceProfilePtr b = xtreamProfile(QStringLiteral("b"));
        const ServiceProfilePtr c = xtreamProfile(QStringLiteral("c"));
        for (const auto &p : {c, b, a})
            m_state->updateService(*p, p); // list: a, b, c
        LoginController form;
        form.setAppState(m_state.get());
        form.setEditId(b->id());
        QSignalSpy done(&form, &LoginController::done);
        QString newId;
        if (switchKind) {
            form.setKind(u"stalker"_qs);
            form.setValue(u"portalUrl"_qs, QStringLiteral("http://portal.test/c/"));
            form.setValue(u"mac"_qs, QStringLiteral("00:1A:79:AA:BB:CC"));
            newId = stalkerProfile(QStringLiteral("00:1A:79:AA:BB:CC"), QStringLiteral("http://portal.test/c/"))->id();
        } else {
            form.setValue(u"username"_qs, QStringLiteral("b2"));
            newId = xtreamProfile(QStringLiteral("b2"))->id();
        }
        form.submit();
        QCOMPARE(done.count(), 1);
        QVERIFY(m_logins->attempts.isEmpty());
        QCOMPARE(ids(m_state->services()), (QStringList{a->id(), newId, c->id()}));
        QCOMPARE(m_state->status(), AppState::AuthStatus::Unknown);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedLogins> m_logins;
    std::unique_ptr<AppState> m_state;
};

QTEST_MAIN(TestLoginController)
#include "test_login_controller.moc"
