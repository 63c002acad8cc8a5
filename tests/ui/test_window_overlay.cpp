/*
 * Tests when the full-screen controls appear and hide. Full-screen changes go through the shared
 * DesktopWindow, attached to a fake host, and hovering is set on the controller itself. The fake
 * clock records the length of each wait asked for, so a test can check 4000 or 900 ms without
 * spending that time. Showing is checked at once, while timed hiding needs the event loop to run.
 */
#include "ui/window/window_overlay_controller.h"

#include "support/fake_window_host.h"
#include "support/fake_clock.h"

#include <QSignalSpy>
#include <QTest>

// The full-screen controls' timing, with the waits on the fake clock.
class TestWindowOverlay : public QObject
{
    Q_OBJECT
private:
    FakeWindowHost host;
    DesktopWindow &dw() { return DesktopWindow::instance(); }

private slots:
    void init()
    {
        // A fresh host for each test, so no window state recorded by the previous one remains.
        host = FakeWindowHost();
        dw().attach(&host);
    }
    // DesktopWindow outlives this test object, so it must not keep a pointer to the host member.
    void cleanup() { dw().attach(nullptr); }

    void enteringFullScreenRevealsForFourSeconds()
    {
        FakeClock clock;
        WindowOverlayController overlay;
        QVERIFY(!overlay.controlsVisible());
        dw().setFullscreen(true);
        QVERIFY(overlay.full());
        QVERIFY(overlay.controlsVisible());
        QCOMPARE(clock.sleeps, QList<qint64>{4000});
        // The wait ends from the event loop, so the hiding is polled for.
        QTRY_VERIFY(!overlay.controlsVisible());
    }

    void hoverKeepsThemAndLeavingHidesAfter900ms()
    {
        FakeClock clock;
        WindowOverlayController overlay;
        dw().setFullscreen(true);
        overlay.setHovering(true); // within the 4 seconds
        // Lets the pending wait from entering full screen run out; it must not hide the controls
        // while the pointer is on them.
        QTest::qWait(10);
        QVERIFY(overlay.controlsVisible());
        overlay.setHovering(false);
        // Leaving asks for a new wait of 900 ms instead of using what is left of the first 4
        // seconds.
        QCOMPARE(clock.sleeps, (QList<qint64>{4000, 900}));
        QTRY_VERIFY(!overlay.controlsVisible());
    }

    void comingBackBeforeTheHideKeepsThem()
    {
        FakeClock clock;
        WindowOverlayController overlay;
        dw().setFullscreen(true);
        overlay.setHovering(false);
        overlay.setHovering(true); // back within 900 ms
        QTest::qWait(10);
        QVERIFY(overlay.controlsVisible());
    }

    void topEdgeBringsThemBack()
    {
        FakeClock clock;
        WindowOverlayController overlay;
        dw().setFullscreen(true);
        QTRY_VERIFY(!overlay.controlsVisible());
        overlay.setHovering(true);
        QVERIFY(overlay.controlsVisible());
    }

    void leavingFullScreenHides()
    {
        FakeClock clock;
        WindowOverlayController overlay;
        dw().setFullscreen(true);
        overlay.setHovering(true);
        // Hovering is still on here, so leaving full screen has to win over it.
        dw().setFullscreen(false);
        QVERIFY(!overlay.full());
        QVERIFY(!overlay.controlsVisible());
    }

    void createdInFullScreenRevealsAtOnce()
    {
        FakeClock clock;
        // Set before the controller exists, so there is no change for it to hear about: it must
        // read the current state when it is created.
        dw().setFullscreen(true);
        WindowOverlayController overlay;
        QVERIFY(overlay.controlsVisible());
        QCOMPARE(clock.sleeps, QList<qint64>{4000});
        dw().setFullscreen(false);
    }

    void destroyedWithTimerPending()
    {
        FakeClock clock;
        {
            // The scope ends with the 4-second wait pending, so the overlay is destroyed before
            // its wait is over.
            WindowOverlayController overlay;
            dw().setFullscreen(true);
        }
        QTest::qWait(10); // the pending wait ends without touching the gone overlay
        dw().setFullscreen(false);
    }
};

QTEST_MAIN(TestWindowOverlay)
#include "test_window_overlay.moc"
