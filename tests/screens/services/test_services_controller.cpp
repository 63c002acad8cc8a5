#include "providers/m3u/m3u_profile.h"
#include "screens/services/copy_mac_controller.h"
#include "screens/services/services_controller.h"

#include "support/fake_clock.h"
#include "support/scripted_backend.h"
#include "ui/navigation.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TestServicesController : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        m_logins.reset(new ScriptedLogins);
        m_state.reset(new AppState(m_dir->path(), m_logins->factory()));
        m_a = xtreamProfile(QStringLiteral("alice"));
        m_b = stalkerProfile(QStringLiteral("00-1a-79-aa-bb-cc"));
        for (const auto &p : {m_b, m_a})
            m_state->updateService(*p, p); // list: alice, the portal
        m_controller.reset(new ServicesController);
        m_tester.reset(new QAbstractItemModelTester(m_controller->services(),
                                                    QAbstractItemModelTester::FailureReportingMode::QtTest));
        m_controller->setAppState(m_state.get());
    }
    void cleanup()
    {
        m_tester.reset();
        m_controller.reset();
        m_state.reset();
        m_logins.reset();
    }

    void cardsFollowTheList()
    {
        ServiceListModel *model = m_controller->services();
        QCOMPARE(model->rowCount(), 2);
        const QModelIndex first = model->index(0);
        const QModelIndex second = model->index(1);
        QCOMPARE(first.data(ServiceListModel::DisplayNameRole).toString(), QStringLiteral("alice"));
        QCOMPARE(first.data(ServiceListModel::KindRole).toString(), QStringLiteral("xtream"));
        QCOMPARE(first.data(ServiceListModel::MacRole).toString(), QString());
        QCOMPARE(second.data(ServiceListModel::KindRole).toString(), QStringLiteral("stalker"));
        // Saved in lower case with dashes, copied in the normal form.
        QCOMPARE(second.data(ServiceListModel::MacRole).toString(), QStringLiteral("00:1A:79:AA:BB:CC"));
        QCOMPARE(second.data(ServiceListModel::SubtitleRole).toString(), QStringLiteral("http://portal.example.com/c/"));
    }

    void playlistCardHidesCredentials()
    {
        auto playlist = std::make_shared<M3uProfile>();
        playlist->playlist = QStringLiteral(" http://bob:pw1@tv.example.com:8080/get.php?username=bob&password=pw1&type=m3u ");
        m_state->updateService(*playlist, playlist);
        ServiceListModel *model = m_controller->services();
        QCOMPARE(model->rowCount(), 3);
        const QModelIndex card = model->index(0); // a new service comes first
        QCOMPARE(card.data(ServiceListModel::SubtitleRole).toString(),
                 QStringLiteral("http://***@tv.example.com:8080/get.php?***"));
        QCOMPARE(card.data(ServiceListModel::DisplayNameRole).toString(), QStringLiteral("get.php?***"));
        QCOMPARE(card.data(ServiceListModel::KindRole).toString(), QStringLiteral("m3u"));
    }

    void spinnerAndErrorFollowTheLogin()
    {
        m_logins->failures.insert(m_b->id(), QStringLiteral("The portal is not answering. Try again later."));
        ServiceListModel *model = m_controller->services();
        QSignalSpy marks(model, &QAbstractItemModel::dataChanged);
        m_logins->hold = true;
        m_controller->connectTo(1);
        QVERIFY(m_controller->loading());
        QVERIFY(!m_controller->showError());
        QCOMPARE(model->index(1).data(ServiceListModel::ConnectingRole).toBool(), true);
        QCOMPARE(model->index(0).data(ServiceListModel::ConnectingRole).toBool(), false);
        QVERIFY(marks.count() >= 1);
        m_logins->release();
        QTRY_VERIFY(m_controller->showError());
        QCOMPARE(m_controller->error(), QStringLiteral("The portal is not answering. Try again later."));
        QVERIFY(m_controller->canRetry());
        QCOMPARE(model->index(1).data(ServiceListModel::ConnectingRole).toBool(), false);
        // A new attempt hides the box while it runs.
        m_logins->hold = true;
        m_controller->connectTo(0);
        QVERIFY(!m_controller->showError());
        m_logins->release();
        QTRY_COMPARE(m_state->status(), AppState::AuthStatus::LoggedIn);
    }

    void retryTargetsLastAttempt()
    {
        m_logins->failures.insert(m_b->id(), QStringLiteral("The portal refused this MAC address."));
        m_controller->connectTo(1); // the second card, not the first
        QTRY_VERIFY(m_controller->showError());
        m_logins->attempts.clear();
        m_controller->retry();
        QTRY_VERIFY(m_controller->showError());
        QCOMPARE(m_logins->attempts, QStringList{m_b->id()});
    }

    void colourKeys_data()
    {
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("edits");
        QTest::addColumn<int>("forgetRow");
        QTest::newRow("add button focused") << -1 << 0 << -1;
        QTest::newRow("second card focused") << 1 << 1 << 1;
    }
    void colourKeys()
    {
        QFETCH(int, focused);
        QFETCH(int, edits);
        QFETCH(int, forgetRow);
        QSignalSpy edit(&Navigation::instance(), &Navigation::editServiceRequested);
        m_controller->setFocusedIndex(focused);
        QCOMPARE(m_controller->editFocused(), edits > 0);
        QCOMPARE(edit.count(), edits);
        if (edits)
            QCOMPARE(edit.first().first().toString(), m_b->id());
        QCOMPARE(m_controller->forgetFocused(), forgetRow >= 0);
        QCOMPARE(m_controller->forgetRow(), forgetRow);
    }

    void forgetConfirmation()
    {
        m_controller->setFocusedIndex(1);
        m_controller->askForget(0);
        QCOMPARE(m_controller->forgetText(), QStringLiteral("Forget \"alice\"? You can add it again later."));
        m_controller->cancelForget();
        QCOMPARE(m_state->services().size(), 2);
        QCOMPARE(m_controller->focusedIndex(), 1);

        m_controller->askForget(0);
        m_controller->confirmForget();
        QCOMPARE(m_state->services().size(), 1);
        QCOMPARE(m_state->services().first()->id(), m_b->id());
        QCOMPARE(m_controller->focusedIndex(), -1);
        QCOMPARE(m_controller->forgetRow(), -1);
        QCOMPARE(m_controller->services()->rowCount(), 1);
    }

    void forgetThatCannotBeSavedSaysSo()
    {
        // Another connection holds the store: the removal cannot be written.
        {
            QSqlDatabase blocker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("blocker"));
            blocker.setDatabaseName(m_state->storage().databasePath());
            QVERIFY(blocker.open());
            QSqlQuery lock(blocker);
            QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            m_controller->askForget(0);
            m_controller->confirmForget();
            QVERIFY(m_controller->showError());
            QCOMPARE(m_controller->error(), QStringLiteral("The service could not be removed for good. "
                                                           "Check that the disk is writable and try again."));
            QVERIFY(!m_controller->canRetry());
            lock.exec(QStringLiteral("ROLLBACK"));
            blocker.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("blocker"));

        // The next removal that is written clears the sentence.
        m_controller->askForget(0);
        m_controller->confirmForget();
        QVERIFY(!m_controller->showError());
    }

    void switcherChoosingTheActiveServiceOnlyCloses()
    {
        m_controller->connectTo(0);
        QTRY_COMPARE(m_state->status(), AppState::AuthStatus::LoggedIn);
        const int generation = m_state->loginGeneration();
        const int active = m_state->services().first()->id() == m_a->id() ? 0 : 1;
        QCOMPARE(m_controller->services()->index(active).data(ServiceListModel::ActiveRole).toBool(), true);
        QSignalSpy close(m_controller.get(), &ServicesController::closeRequested);
        m_controller->switchTo(active);
        QCOMPARE(close.count(), 1);
        QCOMPARE(m_state->loginGeneration(), generation);
        m_controller->switchTo(1 - active);
        QCOMPARE(close.count(), 2);
        QTRY_COMPARE(m_state->activeServiceId(), std::optional<QString>(m_b->id()));
    }

    void addOpensTheForm()
    {
        QSignalSpy add(&Navigation::instance(), &Navigation::addServiceRequested);
        m_controller->addService();
        QCOMPARE(add.count(), 1);
    }

    void copyMacButton_data()
    {
        QTest::addColumn<QString>("mac");
        QTest::addColumn<bool>("shown");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("dash placeholder") << " — " << false;
        QTest::newRow("a MAC") << " 00:1A:79:AA:BB:CC " << true;
    }
    void copyMacButton()
    {
        QFETCH(QString, mac);
        QFETCH(bool, shown);
        FakeClock clock;
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        CopyMacController button;
        button.setMac(mac);
        QCOMPARE(button.shown(), shown);
        QSignalSpy copied(&button, &CopyMacController::copiedChanged);
        button.copy();
        if (!shown) {
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            QVERIFY(!button.copied());
            return;
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), mac.trimmed());
        QVERIFY(button.copied());
        QTRY_VERIFY(!button.copied());
        QCOMPARE(clock.sleeps, QList<qint64>{2000});
        QCOMPARE(copied.count(), 2);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedLogins> m_logins;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<ServicesController> m_controller;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    ServiceProfilePtr m_a, m_b;
};

QTEST_MAIN(TestServicesController)
#include "test_services_controller.moc"
