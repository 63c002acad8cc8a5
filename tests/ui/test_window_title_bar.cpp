/*
 * Builds QML components by type name in one shared engine and drives them against a fake window
 * host. DesktopWindow is a process-wide singleton, so state flows both ways through it: a click on
 * a button ends up in the host, and a change of window state shows up in the item's properties.
 * The host is therefore renewed and attached before each test and detached after it.
 */
#include "core/desktop_window.h"

#include "support/fake_window_host.h"
#include "support/fake_clock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QTest>

#include "pelicore_qml_plugins.h"

// The title bar and the full-screen control panel follow the window state and
// run the window operations.
class TestWindowTitleBar : public QObject
{
    Q_OBJECT
private:
    QQmlEngine engine;
    FakeWindowHost host;

    // Uses the type as the root of a tiny document, so "WindowTitleBar" becomes "WindowTitleBar
    // {}" after the two imports. The caller owns the item, which must go before the engine does. A
    // failed load prints the QML errors and gives null.
    std::unique_ptr<QQuickItem> create(const QByteArray &type)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Pelicore.Ui\n" + type + " {}", QUrl());
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item)
            qWarning("%s", qPrintable(component.errorString()));
        return std::unique_ptr<QQuickItem>(item);
    }
    // Searches the whole subtree by objectName and gives null if nothing matches.
    static QObject *child(QQuickItem *from, const char *name)
    {
        return from->findChild<QObject *>(QString::fromLatin1(name));
    }

private slots:
    void initTestCase() { engine.addImportPath(QStringLiteral("qrc:/")); }
    void init()
    {
        // Assigning a fresh value drops the calls and flags recorded by the previous test; the
        // address stays the same.
        host = FakeWindowHost();
        DesktopWindow::instance().attach(&host);
    }
    void cleanup() { DesktopWindow::instance().attach(nullptr); }

    void maximizeLabelFollowsState()
    {
        auto bar = create("WindowTitleBar");
        QVERIFY(bar);
        // The wrapper document sets no size, so 36 is the bar's own height.
        QCOMPARE(bar->height(), 36.0);
        QObject *maximize = child(bar.get(), "maximizeButton");
        QVERIFY(maximize);
        QCOMPARE(maximize->property("label").toString(), QStringLiteral("Maximize"));
        // Emits the signal directly, so no shown window or mouse event is needed, and the result
        // can be checked right after.
        QMetaObject::invokeMethod(maximize, "clicked");
        QVERIFY(host.maximized);
        QCOMPARE(maximize->property("label").toString(), QStringLiteral("Restore down"));
        QCOMPARE(maximize->property("kind").toString(), QStringLiteral("restore"));
        QCOMPARE(child(bar.get(), "minimizeButton")->property("label").toString(), QStringLiteral("Minimize"));
        QCOMPARE(child(bar.get(), "closeButton")->property("label").toString(), QStringLiteral("Close"));
    }

    void maximizeFromFullScreenShowsRestoreDown()
    {
        auto bar = create("WindowTitleBar");
        DesktopWindow::instance().setFullscreen(true);
        QMetaObject::invokeMethod(child(bar.get(), "maximizeButton"), "clicked");
        QVERIFY(!DesktopWindow::instance().full());
        QCOMPARE(child(bar.get(), "maximizeButton")->property("label").toString(), QStringLiteral("Restore down"));
    }

    void closeQuits()
    {
        auto bar = create("WindowTitleBar");
        QList<int> codes;
        DesktopWindow::instance().setExitFunction([&](int code) { codes << code; });
        QMetaObject::invokeMethod(child(bar.get(), "closeButton"), "clicked");
        // The lambda refers to the local list, so it is removed before the comparisons, which
        // return early on failure.
        DesktopWindow::instance().setExitFunction({});
        QCOMPARE(host.calls, QStringList{"destroy"});
        QCOMPARE(codes, QList<int>{0});
    }

    void shellHidesTitleBarInFullScreen()
    {
        // One shell is kept through both switches, so its property has to update live.
        auto shell = create("DesktopWindowShell");
        QVERIFY(shell);
        QVERIFY(shell->property("showTitleBar").toBool());
        DesktopWindow::instance().setFullscreen(true);
        QVERIFY(!shell->property("showTitleBar").toBool());
        DesktopWindow::instance().setFullscreen(false);
        QVERIFY(shell->property("showTitleBar").toBool());
    }

    void controlPanelOffersExitOnlyInFullScreen()
    {
        // Declared before the panel so that it outlives it.
        FakeClock clock;
        auto panel = create("WindowControls");
        QVERIFY(panel);
        QObject *exit = child(panel.get(), "exitFullScreenButton");
        QVERIFY(exit);
        // An item's visible property also depends on its parents, so the later true result covers
        // the panel too.
        QVERIFY(!exit->property("visible").toBool());
        DesktopWindow::instance().setFullscreen(true);
        QVERIFY(exit->property("visible").toBool());
        QCOMPARE(exit->property("label").toString(), QStringLiteral("Exit full screen (F11)"));
        QMetaObject::invokeMethod(exit, "clicked");
        QVERIFY(!DesktopWindow::instance().full());
        QVERIFY(!exit->property("visible").toBool());
    }
};

QTEST_MAIN(TestWindowTitleBar)
#include "test_window_title_bar.moc"
