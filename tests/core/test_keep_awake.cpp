/*
 * Checks when the shared KeepAwake instance switches the screen lock on and off as named holders
 * come and go. A recorder takes the place of the real switch, and a FakeClock in each test records
 * the length of the waits without spending that time. The last release starts a delay of 2000 ms,
 * and the switch goes off when that ends. init() and cleanup() reset the instance, since its
 * holders would otherwise reach the next test.
 */
#include "core/keep_awake.h"

#include "support/fake_clock.h"

#include <QTest>

class TestKeepAwake : public QObject
{
    Q_OBJECT
private:
    QList<bool> switches;
    KeepAwake &ka() { return KeepAwake::instance(); }

private slots:
    void init()
    {
        switches.clear();
        ka().resetForTesting();
        ka().setSwitchForTesting([this](bool on) { switches << on; });
    }
    void cleanup()
    {
        ka().resetForTesting();
        ka().setSwitchForTesting({});
    }

    // Holding the same name twice counts once, so a single release is enough to start the delay.
    void holdersFormASet()
    {
        FakeClock clock;
        ka().hold(QStringLiteral("player"));
        ka().hold(QStringLiteral("player"));
        QCOMPARE(switches, QList<bool>{true});
        ka().release(QStringLiteral("player"));
        QVERIFY(ka().isOn()); // still on during the delay
        QVERIFY(ka().releasePending());
        QTRY_VERIFY(!ka().releasePending());
        QCOMPARE(clock.sleeps, QList<qint64>{2000});
        QCOMPARE(switches, (QList<bool>{true, false}));
        QVERIFY(!ka().isOn());
    }

    void holdWithinDelayKeepsLock()
    {
        FakeClock clock;
        ka().hold(QStringLiteral("player"));
        ka().release(QStringLiteral("player"));
        ka().hold(QStringLiteral("preview")); // before the 2 seconds are over
        QVERIFY(!ka().releasePending());
        QTest::qWait(20); // the cancelled wait completes; it must not switch off
        QCOMPARE(clock.sleeps, QList<qint64>{2000});
        QCOMPARE(switches, QList<bool>{true});
        QVERIFY(ka().isOn());
        // Leaving again starts a fresh delay and then switches off once.
        ka().release(QStringLiteral("preview"));
        QTRY_COMPARE(switches, (QList<bool>{true, false}));
        // Two entries show that the second release waited its full time and did not use up the
        // rest of the cancelled wait.
        QCOMPARE(clock.sleeps, (QList<qint64>{2000, 2000}));
    }

    void releaseOfUnknownNameDoesNothing()
    {
        FakeClock clock;
        ka().release(QStringLiteral("download"));
        QVERIFY(!ka().releasePending());
        QVERIFY(clock.sleeps.isEmpty());
        QVERIFY(switches.isEmpty());
    }

    void secondReleaseDoesNotRestartDelay()
    {
        FakeClock clock;
        ka().hold(QStringLiteral("player"));
        ka().hold(QStringLiteral("download"));
        ka().release(QStringLiteral("player"));
        QVERIFY(!ka().releasePending()); // one holder left
        ka().release(QStringLiteral("download"));
        QVERIFY(ka().releasePending());
        // One wait in total: the first release, with a holder left, started none.
        QTRY_COMPARE(switches, (QList<bool>{true, false}));
        QCOMPARE(clock.sleeps, QList<qint64>{2000});
    }
};

QTEST_GUILESS_MAIN(TestKeepAwake)
#include "test_keep_awake.moc"
