/*
 * Drives a SettingsController over an AppState that keeps its data in a temporary directory, with
 * logins answered by a script. A test finds a row by its title, passes its index to activate(),
 * and reads the outcome back from both the state and the row model. Where a choice must last,
 * restart() rebuilds state and controller over the same directory and the value is read again. PIN
 * prompts are answered by a PinScript, which has to exist before the row is activated.
 */
#include "screens/settings/settings_controller.h"

#include "support/fake_clock.h"
#include "support/pin_script.h"
#include "support/scripted_backend.h"
#include "support/wait_for.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The row with that title.
int rowOf(SettingRowListModel *rows, const QString &title)
{
    for (int i = 0; i < rows->rowCount(); ++i) {
        if (rows->index(i).data(SettingRowListModel::TitleRole).toString() == title)
            return i;
    }
    // -1 when no row has the title. The toggle and language tests check for this before they
    // activate, so a renamed row fails as missing and not as a setting that did not change.
    return -1;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and for a function with a
// _data() table once per table row.
class TestSettingsController : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new directory for each run, so a test starts from default settings and sees nothing an
        // earlier one stored.
        m_dir.reset(new QTemporaryDir);
        m_logins.reset(new ScriptedLogins);
        // Needs the directory and the logins set above: the new state takes the path of the one
        // and the factory of the other.
        restart();
    }
    void cleanup()
    {
        // The controller goes before the state it was given, and the state before the logins whose
        // factory it was built with. The directory stays until the next init() replaces it.
        m_controller.reset();
        m_tester.reset();
        m_state.reset();
        m_logins.reset();
    }

    void rowsInOrder()
    {
        SettingRowListModel *rows = m_controller->rows();
        QStringList titles, sections;
        for (int i = 0; i < rows->rowCount(); ++i) {
            titles << rows->index(i).data(SettingRowListModel::TitleRole).toString();
            // A section name is taken from the row flagged as the first of its section, so the 13
            // rows give 8 names. A section flagged twice would show up twice in the list.
            if (rows->index(i).data(SettingRowListModel::FirstInSectionRole).toBool())
                sections << rows->index(i).data(SettingRowListModel::SectionRole).toString();
        }
        QCOMPARE(titles, (QStringList{"Classic layout", "Live preview (Home & Live TV)", "Channels as a vertical list",
                                      "Preview in a window", "Lock adult categories", "Change PIN",
                                      "High-contrast chips", "Software video decoding", "Auto  (recommended)",
                                      "Native player", "All-format player", "Preferred audio language",
                                      "Preferred subtitle language"}));
        QCOMPARE(sections, (QStringList{"Layout", "Preview", "Live TV", "Parental control", "Appearance",
                                        "Video decoding", "Video player", "Languages"}));
        // The current player choice takes the first focus.
        QCOMPARE(m_controller->initialFocusRow(), rowOf(rows, u"Auto  (recommended)"_qs));
    }

    void toggleFlipsAndSurvivesRestart_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("property");
        // The adult lock is left out of this table because turning it off asks for a PIN; it has
        // tests of its own below.
        for (const auto &[title, property] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"Classic layout", "classicUi"},
                 {"Live preview (Home & Live TV)", "homePreview"},
                 {"Channels as a vertical list", "channelsAsList"},
                 {"Preview in a window", "previewInWindow"},
                 {"High-contrast chips", "readableChips"},
                 {"Software video decoding", "softwareDecode"}})
            QTest::newRow(property) << QString::fromUtf8(title) << QByteArray(property);
    }
    void toggleFlipsAndSurvivesRestart()
    {
        QFETCH(QString, title);
        QFETCH(QByteArray, property);
        const int row = rowOf(m_controller->rows(), title);
        QVERIFY(row >= 0);
        // Read by property name, so one body serves all six settings. The expected value is the
        // opposite of whatever the default is. A misspelt name reads as false both before and
        // after, and so fails the check for a flip.
        const bool before = m_state->settings().property(property).toBool();
        QSignalSpy marks(m_controller->rows(), &QAbstractItemModel::dataChanged);
        m_controller->activate(row);
        QCOMPARE(m_state->settings().property(property).toBool(), !before);
        QCOMPARE(m_controller->rows()->index(row).data(SettingRowListModel::OnRole).toBool(), !before);
        // At least one signal, because a view learns from dataChanged that the mark must be
        // redrawn. More than one is allowed.
        QVERIFY(marks.count() >= 1);
        restart();
        QCOMPARE(m_state->settings().property(property).toBool(), !before);
    }

    void playerChoiceSurvivesRestart()
    {
        // The index is used again after the restart, which works because the order of the rows is
        // fixed, as rowsInOrder() checks.
        const int row = rowOf(m_controller->rows(), u"All-format player"_qs);
        m_controller->activate(row);
        QCOMPARE(m_state->settings().playerPref(), QStringLiteral("libmpv"));
        restart();
        QCOMPARE(m_state->settings().playerPref(), QStringLiteral("libmpv"));
        // The first focus follows the stored choice: it is on row 8, the Auto player, by default
        // and on row 10 here.
        QCOMPARE(m_controller->initialFocusRow(), row);
        QVERIFY(m_controller->rows()->index(row).data(SettingRowListModel::OnRole).toBool());
    }

    // OK steps a preferred language through Off and the offered ones; the
    // row says which holds, and it is kept.
    void preferredLanguagesCycle()
    {
        SettingRowListModel *rows = m_controller->rows();
        const int audio = rowOf(rows, u"Preferred audio language"_qs);
        const int subtitle = rowOf(rows, u"Preferred subtitle language"_qs);
        QVERIFY(audio >= 0 && subtitle >= 0);
        // An empty string is how Off is stored, while the row's description spells it out.
        QCOMPARE(m_state->settings().audioLanguage(), QString());
        QVERIFY(rows->index(audio).data(SettingRowListModel::DescriptionRole).toString().startsWith(u"Off"));
        m_controller->activate(audio);
        QCOMPARE(m_state->settings().audioLanguage(), QStringLiteral("en"));
        m_controller->activate(audio);
        QCOMPARE(m_state->settings().audioLanguage(), QStringLiteral("de"));
        QVERIFY(rows->index(audio).data(SettingRowListModel::DescriptionRole).toString().startsWith(u"Deutsch"));
        // The other preference is its own.
        QCOMPARE(m_state->settings().subtitleLanguage(), QString());
        // Seven presses from Off go through the offered languages and end on "tr", the last one.
        // The eighth press, below, wraps round to Off.
        for (int i = 0; i < 7; ++i)
            m_controller->activate(subtitle);
        QCOMPARE(m_state->settings().subtitleLanguage(), QStringLiteral("tr"));
        m_controller->activate(subtitle);
        QCOMPARE(m_state->settings().subtitleLanguage(), QString());
        restart();
        QCOMPARE(m_state->settings().audioLanguage(), QStringLiteral("de"));
    }

    void lockOffNeedsThePin_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("lockAfter");
        // 8746 is the PIN a fresh state accepts, as no test sets one beforehand.
        QTest::newRow("right PIN") << QStringList{"8746"} << false;
        QTest::newRow("wrong PIN") << QStringList{"1111"} << true;
        QTest::newRow("cancelled") << QStringList{"cancel"} << true;
    }
    void lockOffNeedsThePin()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, lockAfter);
        QVERIFY(m_state->parental().adultLock());
        PinScript script(entries);
        m_controller->activate(rowOf(m_controller->rows(), u"Lock adult categories"_qs));
        // activate() returns before the PIN has been dealt with, so wait until the controller is
        // no longer loading before looking at the result.
        QTRY_VERIFY(!m_controller->loading());
        // Exactly one prompt in all three cases: a wrong PIN ends the attempt and is not asked for
        // again.
        QCOMPARE(script.titles, QStringList{"Enter PIN"});
        QCOMPARE(m_state->parental().adultLock(), lockAfter);
        QVERIFY(!m_state->parental().adultUnlocked()); // only checked, never unlocked
        restart();
        QCOMPARE(m_state->parental().adultLock(), lockAfter);
    }

    void lockOnAsksNothing()
    {
        // The lock is on by default, so it is taken off directly in the state, which needs no PIN.
        m_state->parental().setAdultLock(false);
        PinScript script({});
        m_controller->activate(rowOf(m_controller->rows(), u"Lock adult categories"_qs));
        // Checked without waiting: with no prompt to answer, the lock is on by the time activate()
        // returns.
        QVERIFY(m_state->parental().adultLock());
        QVERIFY(script.titles.isEmpty());
    }

    void changePin_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("pinAfter");
        // How many of the three prompts are reached. A mismatch still counts 3, because the two
        // new PINs can be compared only after the last one.
        QTest::addColumn<int>("asked");
        QTest::newRow("changed") << QStringList{"8746", "2468", "2468"} << "PIN changed." << "2468" << 3;
        QTest::newRow("mismatch keeps the old PIN") << QStringList{"8746", "2468", "2469"}
                                                    << "The two PINs didn't match." << "8746" << 3;
        QTest::newRow("wrong current PIN stops") << QStringList{"0000"} << "" << "8746" << 1;
        QTest::newRow("new PIN cancelled") << QStringList{"8746", "cancel"} << "" << "8746" << 2;
    }
    void changePin()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, notice);
        QFETCH(QString, pinAfter);
        QFETCH(int, asked);
        // Records the sleeps asked for, so the time the notice stays up can be checked below. It
        // is in place before the row is activated.
        FakeClock clock;
        PinScript script(entries);
        QStringList notices; // every text shown, "" when it went away
        connect(m_controller.get(), &SettingsController::noticeChanged, this,
                [&] { notices << m_controller->notice(); });
        m_controller->activate(rowOf(m_controller->rows(), u"Change PIN"_qs));
        QTRY_VERIFY(!m_controller->loading());
        // The prompts come in a fixed order, so cutting the list at `asked` gives the expected
        // titles: 2 leaves "Current PIN" and "New PIN".
        QCOMPARE(script.titles, (QStringList{"Current PIN", "New PIN", "Confirm PIN"}.mid(0, asked)));
        QVERIFY(m_state->parental().checkPin(pinAfter));
        if (notice.isEmpty()) {
            // One turn of the event loop, so that a notice still queued would be caught before the
            // list is compared with an empty one.
            QTest::qWait(0);
            QCOMPARE(notices, QStringList{});
            return;
        }
        // The signal comes twice, once with the text and once when the notice is cleared. The
        // clearing follows the sleep, hence the wait.
        QTRY_COMPARE(notices, (QStringList{notice, QString()}));
        QCOMPARE(clock.sleeps, QList<qint64>{4000});
        restart();
        QVERIFY(m_state->parental().checkPin(pinAfter));
    }

    void accountPanel_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("withExpiry");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("expires");
        QTest::newRow("active, unlimited") << "Active" << false << "ACCOUNT · ACTIVE" << true << "Unlimited";
        QTest::newRow("expired") << "Expired" << true << "ACCOUNT · EXPIRED" << false << "2027-03-05";
    }
    void accountPanel()
    {
        QFETCH(QString, status);
        QFETCH(bool, withExpiry);
        QFETCH(QString, heading);
        QFETCH(bool, active);
        QFETCH(QString, expires);
        QVERIFY(!m_controller->hasAccount());
        AccountRowListModel *rows = m_controller->accountRows();
        // Watches the account model while login fills it and sign-out empties it, and reports a
        // broken row signal as a test failure.
        QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(rows->rowCount(), 0);
        m_logins->account.username = QStringLiteral("00:1A:79:00:00:01");
        m_logins->account.status = status;
        m_logins->account.activeConnections = 0;
        m_logins->account.maxConnections = 1;
        m_logins->account.outputFormats = {QStringLiteral("ts"), QStringLiteral("m3u8")};
        // Without this the expiry stays unset, which the panel shows as "Unlimited".
        if (withExpiry)
            m_logins->account.expiresAt = QDateTime(QDate(2027, 3, 5), QTime(12, 0));
        QVERIFY(waitFor(m_state->login(xtreamProfile(QStringLiteral("u"))), 5000));
        QVERIFY(m_controller->hasAccount());
        QCOMPARE(m_controller->accountHeading(), heading);
        QCOMPARE(m_controller->accountActive(), active);
        QStringList lines;
        for (int i = 0; i < rows->rowCount(); ++i)
            lines << rows->index(i).data(AccountRowListModel::LabelRole).toString() + u'='
                         + rows->index(i).data(AccountRowListModel::ValueRole).toString();
        QCOMPARE(lines, (QStringList{"Username=00:1A:79:00:00:01", "Expires=" + expires, "Connections=0 / 1",
                                     "Trial=No", "Formats=ts, m3u8"}));
        m_controller->signOut();
        QCOMPARE(m_state->status(), AppState::AuthStatus::LoggedOut);
        QVERIFY(!m_controller->hasAccount());
        // The same model object as before the login: it is emptied, not replaced, so a view bound
        // to it stays valid.
        QCOMPARE(rows->rowCount(), 0);
    }

private:
    // A new state over the same store, as after a restart of the program.
    void restart()
    {
        // The old controller and state are gone before a new state opens the same directory. Row
        // models fetched before this call must not be used after it.
        m_controller.reset();
        m_tester.reset();
        m_state.reset();
        m_state.reset(new AppState(m_dir->path(), m_logins->factory()));
        // The result is not checked, since no test logs in before it restarts.
        waitFor(m_state->tryAutoLogin(), 5000);
        m_controller.reset(new SettingsController);
        // Attached before setAppState(), so that row changes made by that call are checked too.
        m_tester.reset(new QAbstractItemModelTester(m_controller->rows(),
                                                    QAbstractItemModelTester::FailureReportingMode::QtTest));
        m_controller->setAppState(m_state.get());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedLogins> m_logins;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<SettingsController> m_controller;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

QTEST_MAIN(TestSettingsController)
#include "test_settings_controller.moc"
