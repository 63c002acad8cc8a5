/*
 * Checks the window size and position arithmetic and the window state that DesktopWindow keeps,
 * using a fake host in place of a real window. The arithmetic tests call free functions with
 * tables of sizes. The state tests drive the shared DesktopWindow instance, which passes orders to
 * the host and takes events back; the host's call list shows which orders came and in what order.
 * init() must attach a fresh host before each test and cleanup() detach it, because the instance
 * outlives a test.
 */
#include "core/desktop_window.h"

#include "support/fake_window_host.h"

#include <QSignalSpy>
#include <QTest>

class TestDesktopWindow : public QObject
{
    Q_OBJECT
private:
    FakeWindowHost host;
    DesktopWindow &dw() { return DesktopWindow::instance(); }

private slots:
    void fit_data()
    {
        QTest::addColumn<QSize>("visible");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("1920x1040") << QSize(1920, 1040) << QSize(1180, 680) << QSize(800, 520);
        // The window leaves 40 pixels free in both directions and keeps the shape of 1180x680.
        // Here the height limits it: 680 - 40 = 640, and 640 * 1180 / 680 = 1110.6, cut to 1110.
        QTest::newRow("1280x680") << QSize(1280, 680) << QSize(1110, 640) << QSize(800, 520);
        QTest::newRow("1024x728") << QSize(1024, 728) << QSize(984, 567) << QSize(800, 520);
        QTest::newRow("exactly fits") << QSize(1220, 720) << QSize(1180, 680) << QSize(800, 520);
        // The width limits it: 600 - 40 = 560, and 560 * 680 / 1180 = 322.7, cut to 322. The usual
        // minimum of 800x520 would be larger than the window, so it shrinks to the same size.
        QTest::newRow("small: minimum follows") << QSize(600, 400) << QSize(560, 322) << QSize(560, 322);
        // A screen size that is zero or negative in either direction counts as unknown and gives
        // the full default size.
        QTest::newRow("zero") << QSize(0, 0) << QSize(1180, 680) << QSize(800, 520);
        QTest::newRow("zero width") << QSize(0, 900) << QSize(1180, 680) << QSize(800, 520);
        QTest::newRow("zero height") << QSize(1600, 0) << QSize(1180, 680) << QSize(800, 520);
        QTest::newRow("negative") << QSize(-5, 700) << QSize(1180, 680) << QSize(800, 520);
    }
    void fit()
    {
        QFETCH(QSize, visible);
        QFETCH(QSize, window);
        QFETCH(QSize, minimum);
        const WindowFit result = fitWindowTo(visible);
        QCOMPARE(result.window, window);
        QCOMPARE(result.minimum, minimum);
        QVERIFY(result.minimum.width() <= result.window.width());
        QVERIFY(result.minimum.height() <= result.window.height());
    }

    void titleBarOnScreen_data()
    {
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QPoint>("visibleTopLeft");
        QTest::addColumn<QPoint>("moveTo"); // (-1, -1): no move
        QTest::newRow("inside") << QRect(100, 100, 800, 600) << QPoint(0, 0) << QPoint(-1, -1);
        // The top edge at 10 lies above the visible area, which starts at 40, so y moves to 40 and
        // x stays.
        QTest::newRow("above the work area") << QRect(100, 10, 800, 600) << QPoint(0, 40) << QPoint(100, 40);
        QTest::newRow("left of it") << QRect(-30, 100, 800, 600) << QPoint(0, 0) << QPoint(0, 100);
        QTest::newRow("both") << QRect(-30, -20, 800, 600) << QPoint(0, 0) << QPoint(0, 0);
    }
    void titleBarOnScreen()
    {
        QFETCH(QRect, bounds);
        QFETCH(QPoint, visibleTopLeft);
        QFETCH(QPoint, moveTo);
        const auto result = titleBarOnScreenPosition(bounds, visibleTopLeft);
        // The fallback (-9, -9) matches no row, so a missing result fails the comparison and an
        // empty optional is not read.
        if (moveTo == QPoint(-1, -1))
            QVERIFY(!result);
        else
            QCOMPARE(result.value_or(QPoint(-9, -9)), moveTo);
    }

    void init()
    {
        host = FakeWindowHost();
        dw().attach(&host);
    }
    void cleanup() { dw().attach(nullptr); }

    void notifiesOnlyOnChange()
    {
        QSignalSpy spy(&dw(), &DesktopWindow::changed);
        dw().refresh();
        dw().onWindowEvent(DesktopWindow::WindowEvent::Resize);
        QCOMPARE(spy.count(), 0);
        dw().onWindowEvent(DesktopWindow::WindowEvent::EnterFullScreen);
        dw().onWindowEvent(DesktopWindow::WindowEvent::EnterFullScreen);
        // The repeated event changes nothing and sends no second signal. The three events below
        // each change the state once, which makes 4.
        QCOMPARE(spy.count(), 1);
        QVERIFY(dw().full());
        dw().onWindowEvent(DesktopWindow::WindowEvent::LeaveFullScreen);
        dw().onWindowEvent(DesktopWindow::WindowEvent::Maximize);
        dw().onWindowEvent(DesktopWindow::WindowEvent::Unmaximize);
        QCOMPARE(spy.count(), 4);
        // A missed event is corrected by the next refresh.
        host.maximized = true;
        dw().onWindowEvent(DesktopWindow::WindowEvent::Restore);
        QVERIFY(dw().max());
    }

    void toggleFullscreen()
    {
        dw().toggleFullscreen();
        QVERIFY(dw().full());
        dw().toggleFullscreen();
        QVERIFY(!dw().full());
        QCOMPARE(host.calls, (QStringList{"fullScreen", "leaveFullScreen"}));
    }

    void minimizeLeavesFullScreenFirst()
    {
        dw().setFullscreen(true);
        // Drops the call that entered full screen, so the list holds just what minimizing causes.
        host.calls.clear();
        dw().minimizeWindow();
        QCOMPARE(host.calls, (QStringList{"leaveFullScreen", "minimize"}));
        QVERIFY(!dw().full());
    }

    void maximizeFromFullScreen()
    {
        dw().setFullscreen(true);
        host.calls.clear();
        dw().toggleMaximizeWindow();
        QCOMPARE(host.calls, (QStringList{"leaveFullScreen", "maximize"}));
        QVERIFY(!dw().full());
        QVERIFY(dw().max());
        dw().toggleMaximizeWindow();
        QVERIFY(!dw().max());
    }

    void quitDestroysThenExits()
    {
        QList<int> codes;
        dw().setExitFunction([&](int code) { codes << code; });
        dw().quitApp();
        // The function refers to the local list, so it is taken out before the comparisons, which
        // leave the test early when they fail.
        dw().setExitFunction({});
        QCOMPARE(host.calls, QStringList{"destroy"});
        QCOMPARE(codes, QList<int>{0});
    }
};

QTEST_GUILESS_MAIN(TestDesktopWindow)
#include "test_desktop_window.moc"
