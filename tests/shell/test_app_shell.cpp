/*
 * Starts the application object on a temporary data folder and looks up the resulting QML items by
 * object name. Control runs from start() or a key press to a status change and on to the screen
 * that follows it. Much of this happens in later event loop turns, so the QTRY macros poll for it.
 * The window host, the navigation and the download folder belong to the whole process: what a test
 * sets there outlives its local objects and has to be put back at its end.
 */
#include "core/desktop_window.h"
#include "downloads/download_library.h"
#include "providers/backend_exception.h"
#include "shell/pelicore_app.h"
#include "ui/navigation.h"
#include "ui/screen_requests.h"

#include "support/fake_window_host.h"
#include "support/fake_clock.h"
#include "support/find_item.h"
#include "support/fake_http_server.h"

#include <QColor>
#include <QDir>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "pelicore_qml_plugins.h"

// Types the text into the window's focused item, one key at a time.
static void type(QQuickWindow &window, const QString &text)
{
    // toLatin1() gives 0 for a character outside Latin-1, so the text passed in has to stay within
    // that set.
    for (const QChar ch : text)
        QTest::keyClick(&window, ch.toLatin1());
}

// The application object in a window: the root follows the state, and F11
// reaches the program-wide handler before any control.
class TestAppShell : public QObject
{
    Q_OBJECT
private slots:
    // Each row is one key event and whether isFullScreenKey() takes it. Just the first press of
    // F11 counts: a key held down sends repeats, and taking those too would switch the window back
    // and forth.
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
        // The table carries the event type as a plain int, so it is cast back here. The last
        // argument marks an auto-repeat, the one difference between the first two rows.
        QKeyEvent event(QEvent::Type(type), key, Qt::NoModifier, QString(), repeat);
        QCOMPARE(isFullScreenKey(&event), consumed);
    }

    void startsOnSplashThenLoginScreen()
    {
        FakeClock clock; // the full-screen controls' waits end at once
        QTemporaryDir data;
        QVERIFY(data.isValid());
        // Declared before the window and the application object, so it is destroyed after both.
        FakeWindowHost host;
        DesktopWindow::instance().attach(&host);

        QQuickWindow window;
        window.resize(1000, 640);
        window.show();
        PelicoreApp app(data.path());
        QVERIFY(app.start(&window));
        // Nothing saved: the root leaves the splash for the login screen, with no Back.
        QTRY_COMPARE(app.status(), AppState::AuthStatus::LoggedOut);
        QQuickItem *heading = nullptr;
        // The macro evaluates its expression again until it is true or the time runs out, so
        // heading is set by the attempt that succeeds. The extra pair of parentheses marks the
        // assignment as intended.
        QTRY_VERIFY((heading = findItem(window.contentItem(), QStringLiteral("loginHeading"))));
        QCOMPARE(heading->property("text").toString(), QStringLiteral("CONNECT TO YOUR SERVICE"));
        QQuickItem *back = findItem(window.contentItem(), QStringLiteral("loginBack"));
        QVERIFY(back);
        // Back is in the tree but hidden. findItem() returns hidden items too, so finding an item
        // and seeing it are separate checks.
        QVERIFY(!back->isVisible());
        // The splash may still be in the tree when the heading first turns up, so its removal is
        // waited for as well.
        QTRY_VERIFY(!findItem(window.contentItem(), QStringLiteral("splashCaption")));

        // F11 in a text field: the program-wide handler takes it first.
        QQmlComponent component(app.qmlEngine());
        // The field counts the presses that reach it and leaves them unaccepted, so a letter still
        // goes on to the text input after it is counted.
        component.setData("import QtQuick\nimport QtQuick.Controls\nTextField { property int keys: 0\n"
                          "Keys.onPressed: (e) => { keys++; e.accepted = false } }",
                          QUrl());
        auto *field = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(field, qPrintable(component.errorString()));
        // create() returns an item outside any window, and an item must be in one to take the
        // active focus. The visual parent does not own the field, which is why it is deleted by
        // hand below.
        field->setParentItem(window.contentItem());
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());

        QTest::keyClick(&window, Qt::Key_F11);
        QVERIFY(DesktopWindow::instance().full());
        QCOMPARE(field->property("keys").toInt(), 0);
        // The control case: the letter raises the counter to 1 and appears in the text. So the
        // field did have the focus, and the 0 after F11 means that the handler kept the key from
        // it.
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
        // The second F11 left the window out of full screen, so a handler still installed would
        // have turned full() to true here.
        QVERIFY(!DesktopWindow::instance().full());
        // DesktopWindow outlives this function while the host is a local, so the host is detached
        // before it is destroyed.
        DesktopWindow::instance().attach(nullptr);
    }

    // Two runs share one data folder. The first signs in through the form; the second gets a new
    // window and a new application object and must reach LoggedIn from what the first one saved.
    // The server and the host live outside both blocks because both runs use them.
    void addServiceByKeyboardThenReconnectSilently()
    {
        FakeClock clock;
        FakeHttpServer server;
        // Stands in for the service. A different path or password gets auth 0, so a sign-in is
        // granted just when the password arrives intact, whether typed in the first run or read
        // back in the second. The user name is not compared.
        server.setHandler([](const FakeRequest &request) {
            if (request.path() != "/player_api.php" || request.query().queryItemValue(u"password"_qs) != u"s3cret")
                return FakeResponse::json(R"({"user_info":{"auth":0}})");
            return FakeResponse::json(R"({"user_info":{"auth":1,"status":"Active","username":"alice",)"
                                      R"("active_cons":"0","max_connections":"1"},"server_info":{}})");
        });
        QTemporaryDir data;
        FakeWindowHost host;
        DesktopWindow::instance().attach(&host);
        {
            // The block ends the first run completely: after shutdown() the application object and
            // then the window are destroyed before the next pair is made.
            QQuickWindow window;
            window.resize(1000, 700);
            window.show();
            PelicoreApp app(data.path());
            QVERIFY(app.start(&window));
            QTRY_VERIFY(findItem(window.contentItem(), QStringLiteral("loginHeading")));
            // The server field has the focus; the arrow keys go down the form.

            QTRY_VERIFY(window.activeFocusItem() && window.activeFocusItem()->inherits("QQuickTextInput"));
            // Keys go to the item that has the focus, so the wait above must succeed first; text
            // typed earlier would miss the server field.
            type(window, server.baseUrl());
            QTest::keyClick(&window, Qt::Key_Down);
            type(window, QStringLiteral("alice"));
            QTest::keyClick(&window, Qt::Key_Down);
            type(window, QStringLiteral("s3cret"));
            QTest::keyClick(&window, Qt::Key_Return); // Enter in the password field submits
            QTRY_COMPARE(app.status(), AppState::AuthStatus::LoggedIn);
            // A window 1000 wide shows the wide home.
            QTRY_VERIFY(findItem(window.contentItem(), QStringLiteral("showcaseHome")));
            QVERIFY(!findItem(window.contentItem(), QStringLiteral("phoneShell")));
            app.shutdown();
        }
        {
            // The next start reconnects to it without asking.
            QQuickWindow window;
            window.resize(1000, 700);
            window.show();
            PelicoreApp app(data.path());
            QVERIFY(app.start(&window));
            QTRY_COMPARE(app.status(), AppState::AuthStatus::LoggedIn);
            QVERIFY(!findItem(window.contentItem(), QStringLiteral("loginHeading")));
            app.shutdown();
        }
        DesktopWindow::instance().attach(nullptr);
    }

    // The root answers the download requests: the progress screen for a
    // catalogue's request (finished when it goes) and the saved list.
    void downloadScreensOpenFromNavigation()
    {
        FakeClock clock;
        QTemporaryDir data;
        QTemporaryDir videos;
        // Set before the application object is built. The saved list must show this same folder at
        // the end of the test.
        qputenv("PELICORE_DOWNLOAD_DIR", videos.path().toUtf8());
        DownloadLibrary::setSharedDataDir(data.path());
        QQuickWindow window;
        window.resize(1000, 700);
        window.show();
        PelicoreApp app(data.path());
        QVERIFY(app.start(&window));
        QTRY_VERIFY(findItem(window.contentItem(), QStringLiteral("loginHeading")));

        DownloadRequest r;
        r.id = QStringLiteral(":movie:1");
        r.title = QStringLiteral("Refused Film");
        // The co_return after the throw is not reached, but it makes the lambda a coroutine. The
        // exception is then held in the returned task and comes out where the task is awaited;
        // without that line it would be thrown at the call itself.
        r.linkProvider = []() -> QCoro::Task<StreamSource> {
            throw BackendException(QStringLiteral("The service refused this title."));
            co_return StreamSource{};
        };
        auto *request = new DownloadScreenRequest(r, &Navigation::instance());
        // The spy is connected before the request is handed over, so an early finished signal
        // would be counted too.
        QSignalSpy closed(request, &DownloadScreenRequest::finished);
        Navigation::instance().openDownload(request);
        QQuickItem *state = nullptr;
        QTRY_VERIFY((state = findItem(window.contentItem(), QStringLiteral("downloadState"))));
        // The exception from the link provider ends up as a state on the screen, not as an error
        // that leaves the event loop.
        QTRY_COMPARE(state->property("text").toString(), QStringLiteral("STOPPED"));
        // The login screen stays in the tree behind the progress screen and is just hidden, so it
        // can be shown again once that closes.
        QVERIFY(!findItem(window.contentItem(), QStringLiteral("loginHeading"))->isVisible());
        // Escape goes to the focused item, so the test waits until the retry button has the focus
        // before it presses the key.
        QTRY_VERIFY(window.activeFocusItem()
                    && window.activeFocusItem()->objectName() == QStringLiteral("downloadButton_retry"));
        QTest::keyClick(&window, Qt::Key_Escape); // ended: closes at once
        QTRY_COMPARE(closed.size(), 1);
        QTRY_VERIFY(!findItem(window.contentItem(), QStringLiteral("downloadState")));
        QVERIFY(findItem(window.contentItem(), QStringLiteral("loginHeading"))->isVisible());

        Navigation::instance().openDownloads();
        QQuickItem *summary = nullptr;
        QTRY_VERIFY((summary = findItem(window.contentItem(), QStringLiteral("downloadsSummary"))));
        // The refused film left no entry behind, so the list is still empty.
        QTRY_COMPARE(summary->property("text").toString(), QStringLiteral("Nothing saved yet"));
        QQuickItem *folder = findItem(window.contentItem(), QStringLiteral("downloadsFolder"));
        QVERIFY(folder && folder->isVisible());
        QCOMPARE(folder->property("text").toString(), QStringLiteral("Files are kept in ") + QDir::cleanPath(videos.path()));
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY(!findItem(window.contentItem(), QStringLiteral("downloadsSummary")));
        app.shutdown();
        // The environment belongs to the process: left set, it would point the tests after this
        // one at a folder that is deleted when this function returns.
        qunsetenv("PELICORE_DOWNLOAD_DIR");
    }

    // The application object is built but not started, so its status stays Unknown. The root item
    // is created by an engine of the test's own, outside the window.
    void splashWhileUnknown()
    {
        // Before any result the root shows the splash with its caption.
        QTemporaryDir data;
        QQuickWindow window;
        window.resize(800, 520);
        window.show();
        PelicoreApp app(data.path());
        QQmlEngine engine;
        // Lets the engine find the Pelicore.Shell module among the resources built into the
        // program.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Pelicore.Shell\nRoot { width: 800; height: 500 }", QUrl());
        // The caller owns what create() returns. Declared after the engine, the root is destroyed
        // before it.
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

    // Material is imported here just to read its values; the button sets none of them. They are
    // attached properties, so the button copies them into properties of its own, which property()
    // can read by name.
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

// The test class is declared in a .cpp, so its moc code is included after it. The macro supplies
// main(), which creates the Qt application before the test functions run.
QTEST_MAIN(TestAppShell)
#include "test_app_shell.moc"
