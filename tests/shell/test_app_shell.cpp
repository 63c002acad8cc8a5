#include "core/desktop_window.h"
#include "shell/pelicore_app.h"

#include "support/fake_window_host.h"
#include "support/fake_clock.h"
#include "support/find_item.h"

#include <QColor>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

Q_IMPORT_QML_PLUGIN(Pelicore_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pelicore_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pelicore_Screens_LoginPlugin)
Q_IMPORT_QML_PLUGIN(Pelicore_Screens_ServicesPlugin)
Q_IMPORT_QML_PLUGIN(Pelicore_Screens_SettingsPlugin)

// The application object in a window: the root follows the state, and F11
// reaches the program-wide handler before any control.
class TestAppShell : public QObject
{
    Q_OBJECT
private slots:
    void fullScreenKey_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("consumed");
        QTest::newRow("F11 down") << int(QEvent::KeyPress) << int(Qt::Key_F11) << false << true;
        QTest::newRow("F11 repeat") << int(QEvent::KeyPress) << int(Qt::Key_F11) << true << false;
        QTest::newRow("F11 up") << int(QEvent::KeyRelease) << int(Qt::Key_F11) << false << false;
        QTest::newRow("F10 down") << int(QEvent::KeyPress) << int(Qt::Key_F10) << false << false;
    }
    void fullScreenKey()
    {
        QFETCH(int, type);
        QFETCH(int, key);
        QFETCH(bool, repeat);
        QFETCH(bool, consumed);
        QKeyEvent event(QEvent::Type(type), key, Qt::NoModifier, QString(), repeat);
        QCOMPARE(isFullScreenKey(&event), consumed);
    }

    void startsOnSplashThenLoggedOutPlaceholder()
    {
        FakeClock clock; // the full-screen controls' waits end at once
        QTemporaryDir data;
        QVERIFY(data.isValid());
        FakeWindowHost host;
        DesktopWindow::instance().attach(&host);

        QQuickWindow window;
        window.resize(1000, 640);
        window.show();
        PelicoreApp app(data.path());
        QVERIFY(app.start(&window));
        // Nothing saved: the root leaves the splash for the login placeholder.
        QTRY_COMPARE(app.status(), AppState::AuthStatus::LoggedOut);
        QQuickItem *heading = nullptr;
        QTRY_VERIFY((heading = findItem(window.contentItem(), QStringLiteral("placeholderHeading"))));
        QCOMPARE(heading->property("text").toString(), QStringLiteral("Add a service"));
        QTRY_VERIFY(!findItem(window.contentItem(), QStringLiteral("splashCaption")));

        // F11 in a text field: the program-wide handler takes it first.
        QQmlComponent component(app.qmlEngine());
        component.setData("import QtQuick\nimport QtQuick.Controls\nTextField { property int keys: 0\n"
                          "Keys.onPressed: (e) => { keys++; e.accepted = false } }",
                          QUrl());
        auto *field = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(field, qPrintable(component.errorString()));
        field->setParentItem(window.contentItem());
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());

        QTest::keyClick(&window, Qt::Key_F11);
        QVERIFY(DesktopWindow::instance().full());
        QCOMPARE(field->property("keys").toInt(), 0);
        QTest::keyClick(&window, Qt::Key_A);
        QCOMPARE(field->property("keys").toInt(), 1);
        QCOMPARE(field->property("text").toString(), QStringLiteral("a"));
        QTest::keyClick(&window, Qt::Key_F11);
        QVERIFY(!DesktopWindow::instance().full());
        QTest::qWait(20); // the controls' pending waits run out

        delete field;
        app.shutdown();
        // The handler is gone with the application object's shutdown.
        QTest::keyClick(&window, Qt::Key_F11);
        QVERIFY(!DesktopWindow::instance().full());
        DesktopWindow::instance().attach(nullptr);
    }

    void splashWhileUnknown()
    {
        // Before any result the root shows the splash with its caption.
        QTemporaryDir data;
        QQuickWindow window;
        window.resize(800, 520);
        window.show();
        PelicoreApp app(data.path());
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Pelicore.Shell\nRoot { width: 800; height: 500 }", QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(app.status(), AppState::AuthStatus::Unknown);
        auto *caption = findItem(qobject_cast<QQuickItem *>(root.get()), QStringLiteral("splashCaption"));
        QVERIFY(caption);
        QCOMPARE(caption->property("text").toString(), QStringLiteral("INITIALIZING"));
        auto *spinner = findItem(qobject_cast<QQuickItem *>(root.get()), QStringLiteral("splashSpinner"));
        QVERIFY(spinner);
        QVERIFY(spinner->property("running").toBool());
    }

    void controlsTakeTheDarkLookFromTheStyleSettings()
    {
        // The frame sets no style in QML; the program's controls settings do.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Material\n"
                          "Button { property color accentSeen: Material.accent; property color backSeen: "
                          "Material.background; property bool dark: Material.theme === Material.Dark }",
                          QUrl());
        std::unique_ptr<QObject> button(component.create());
        QVERIFY2(button, qPrintable(component.errorString()));
        QCOMPARE(button->property("accentSeen").value<QColor>(), QColor(QStringLiteral("#29E7FF")));
        QCOMPARE(button->property("backSeen").value<QColor>(), QColor(QStringLiteral("#080C18")));
        QVERIFY(button->property("dark").toBool());
    }
};

QTEST_MAIN(TestAppShell)
#include "test_app_shell.moc"
