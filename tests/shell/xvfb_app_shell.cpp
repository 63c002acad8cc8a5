// The program's shell in a real window under Xvfb: started with an empty data
// folder it shows its own window with the title bar and the splash, then the
// login screen. The pictures are saved beside the test.

#include "core/desktop_window.h"
#include "shell/graphics_driver_loader.h"
#include "shell/pelicore_app.h"
#include "ui/window/quick_window_host.h"
#include "support/find_item.h"

#include <dlfcn.h>

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "pelicore_qml_plugins.h"

namespace {

bool near(const QColor &c, const QColor &want, int tolerance = 10)
{
    return std::abs(c.red() - want.red()) <= tolerance && std::abs(c.green() - want.green()) <= tolerance
        && std::abs(c.blue() - want.blue()) <= tolerance;
}

// Pixels of the logo's mint (#3DFFC0) to cyan (#29E7FF) in `rect`.
int mintPixels(const QImage &image, const QRect &rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() > 180 && c.red() < 110 && c.blue() > 150)
                ++count;
        }
    return count;
}

QImage grab(QQuickWindow *window, const QString &name)
{
    QTest::qWait(300);
    const QImage shot = window->grabWindow();
    shot.save(QDir::current().filePath(name));
    qInfo("saved %s (%dx%d)", qPrintable(name), shot.width(), shot.height());
    return shot;
}

} // namespace

class XvfbAppShell : public QObject
{
    Q_OBJECT
private slots:
    // The program's own order: the frame is built while a worker loads the
    // OpenGL driver, and only then goes into a window.
    void framePreparedWhileTheDriverLoads()
    {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        GraphicsDriverLoader driver;
        driver.start();
        PelicoreApp app(data.path());
        QVERIFY(app.prepareFrame());
        driver.wait();
        QVERIFY(driver.loaded());

        // A window already drawing itself empty before the frame is added.
        QQuickWindow window;
        window.resize(800, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!findItem(window.contentItem(), QStringLiteral("splashCaption")));

        QSignalSpy shown(&app, &PelicoreApp::splashShown);
        const qint64 added = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(app.showFrame(&window));
        QVERIFY(findItem(window.contentItem(), QStringLiteral("splashCaption")));
        QVERIFY(shown.wait());
        QCOMPARE(shown.count(), 1);
        QVERIFY(app.firstFrameAt() >= added);
        const QImage splash = window.grabWindow();
        QVERIFY(mintPixels(splash, QRect(QPoint(0, 0), splash.size())) > 400);
        app.shutdown();
    }

    void splashThenLoggedOut()
    {
        QTemporaryDir data;
        QVERIFY(data.isValid());

        QQuickWindow *window = initDesktopWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->title(), QStringLiteral("Pelicore"));
        QVERIFY(window->flags() & Qt::FramelessWindowHint);
        // Xvfb's screen is 1600x900: the window fits it with 40 pixels to spare.
        const WindowFit fit = fitWindowTo(QGuiApplication::primaryScreen()->availableGeometry().size());
        QCOMPARE(window->size(), fit.window);
        QCOMPARE(window->minimumSize(), fit.minimum);
        QVERIFY(DesktopWindow::instance().attached());

        PelicoreApp app(data.path());
        QVERIFY(app.showFrame(window));
        QCOMPARE(app.status(), AppState::AuthStatus::Unknown);
        QQuickItem *caption = findItem(window->contentItem(), QStringLiteral("splashCaption"));
        QVERIFY(caption);
        QCOMPARE(caption->property("text").toString(), QStringLiteral("INITIALIZING"));

        const QImage splash = grab(window, QStringLiteral("shell_splash.png"));
        QCOMPARE(splash.size(), window->size() * window->devicePixelRatio());
        // The title bar: the darkest background colour across its free width.
        QVERIFY(near(splash.pixelColor(splash.width() / 2, 6), QColor(0x04, 0x06, 0x0E)));
        QVERIFY(near(splash.pixelColor(splash.width() / 3, 30), QColor(0x04, 0x06, 0x0E)));
        // Below it the background, not the bar's colour.
        QVERIFY(!near(splash.pixelColor(splash.width() / 2, splash.height() - 4), QColor(0x04, 0x06, 0x0E), 2));
        // The logo in the middle.
        const QRect middle(splash.width() / 4, splash.height() / 4, splash.width() / 2, splash.height() / 2);
        const int splashMint = mintPixels(splash, middle);
        qInfo("mint pixels of the splash logo: %d", splashMint);
        QVERIFY(splashMint > 400);

        app.beginAutoLogin();
        QTRY_COMPARE(app.status(), AppState::AuthStatus::LoggedOut);
        QQuickItem *heading = nullptr;
        QTRY_VERIFY((heading = findItem(window->contentItem(), QStringLiteral("loginHeading"))));
        QTRY_VERIFY(!findItem(window->contentItem(), QStringLiteral("splashCaption")));
        QCOMPARE(heading->property("text").toString(), QStringLiteral("CONNECT TO YOUR SERVICE"));
        const QImage loggedOut = grab(window, QStringLiteral("shell_logged_out.png"));
        QVERIFY(near(loggedOut.pixelColor(loggedOut.width() / 2, 6), QColor(0x04, 0x06, 0x0E)));
        QVERIFY(loggedOut != splash);

        app.shutdown();
        delete window;
    }
};

int main(int argc, char *argv[])
{
    // See xvfb_video_item.cpp: keeps Mesa's driver mapped until exit.
    for (const char *lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libsensors.so.5"})
        dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    XvfbAppShell test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "xvfb_app_shell.moc"
