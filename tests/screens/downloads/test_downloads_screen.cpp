// The saved downloads screen as drawn (offscreen), driven by the keyboard:
// the delete question, and the keys pressed while it fades out.

#include "downloads/download_library.h"
#include "screens/downloads/downloads_controller.h"
#include "ui/navigation.h"

#include "support/find_item.h"
#include "support/wait_for.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "pelicore_qml_plugins.h"

using Keys = QList<int>;

// Runs the real QML screen in a window and sends it key presses. The screen makes its own
// controller and is never handed a library, so titles reach it through the shared DownloadLibrary,
// which the tests fill directly.
class TestDownloadsScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;
    QTemporaryDir m_videos;

    static DownloadLibrary &library() { return DownloadLibrary::instance(); }

    // A failed QVERIFY marks the test as failed but returns only from this helper, not from the
    // test that called it.
    void save(const QString &id)
    {
        DownloadEntry e;
        e.id = id;
        e.title = QStringLiteral("Title ") + id;
        e.filePath = m_videos.filePath(id + QStringLiteral(".mp4"));
        QFile f(e.filePath);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("x") == 1);
        e.bytes = 1;
        e.savedAt = QDateTime::currentDateTime();
        waitFor(library().add(e));
    }

private slots:
    // Runs once for all data rows, unlike init(). The shared library is pointed at the temporary
    // directory before library() is first called.
    void initTestCase()
    {
        QVERIFY(m_data.isValid() && m_videos.isValid());
        qputenv("PELICORE_DOWNLOAD_DIR", m_videos.path().toUtf8());
        DownloadLibrary::setSharedDataDir(m_data.path());
        library().setSweepOnLoad(false);
        waitFor(library().load());
    }

    // The dialog fades out after an answer; a key pressed meanwhile goes to
    // the screen (Back leaves it) and the focus stays on the screen.
    void keysWhileTheQuestionCloses_data()
    {
        // The question opens with the focus on "Keep". Return alone therefore keeps the title,
        // while Right and then Return deletes it. `backs` is how often the screen asks to be left,
        // `left` the number of titles that remain, and `focusIn` the item that must hold the focus
        // at the end: the grid, or the back button once no card is left.
        QTest::addColumn<Keys>("answer");
        QTest::addColumn<Keys>("then");
        QTest::addColumn<int>("backs");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("focusIn");
        QTest::newRow("Delete the last title, then Back")
            << Keys {Qt::Key_Right, Qt::Key_Return} << Keys {Qt::Key_Escape} << 1 << 0 << "downloadsBack";
        QTest::newRow("Keep, then Back") << Keys {Qt::Key_Return} << Keys {Qt::Key_Escape} << 1 << 1 << "downloadsGrid";
        QTest::newRow("Back closes the question only") << Keys {Qt::Key_Escape} << Keys {} << 0 << 1 << "downloadsGrid";
        QTest::newRow("Back closes the question, Back again leaves")
            << Keys {Qt::Key_Escape} << Keys {Qt::Key_Escape} << 1 << 1 << "downloadsGrid";
    }
    void keysWhileTheQuestionCloses()
    {
        QFETCH(Keys, answer);
        QFETCH(Keys, then);
        QFETCH(int, backs);
        QFETCH(int, left);
        QFETCH(QString, focusIn);
        // Rows that keep their title leave it in the shared library, so it is emptied first;
        // otherwise the grid would not start with exactly one card.
        for (const DownloadEntry &e : library().entries())
            waitFor(library().remove(e));
        save(QStringLiteral("a"));

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Pelicore/Screens/Downloads/DownloadsScreen.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(1280, 720);
        // The unique_ptr owns the screen, as setParentItem() sets only the visual parent. Being
        // declared after the window, the screen is destroyed before it.
        std::unique_ptr<QObject> object(component.create());
        auto *screen = qobject_cast<QQuickItem *>(object.get());
        QVERIFY2(screen, qPrintable(component.errorString()));
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(1280, 720));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *controller = screen->property("controller").value<DownloadsController *>();
        QVERIFY(controller);
        QTRY_VERIFY(controller->loaded());
        QQuickItem *grid = findItem(screen, QStringLiteral("downloadsGrid"));
        QVERIFY(grid);
        QCOMPARE(grid->property("count").toInt(), 1);

        const auto focused
            = [&] { return window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString(); };
        QTRY_VERIFY(window.activeFocusItem() && grid->isAncestorOf(window.activeFocusItem()));
        // Steps along the card's buttons until "Delete" has the focus, without fixing how many
        // come before it. The limit of six ends the loop if it is never reached.
        for (int i = 0; i < 6 && focused() != u"cardDelete"; ++i)
            QTest::keyClick(&window, Qt::Key_Right);
        QCOMPARE(focused(), QStringLiteral("cardDelete"));
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(controller->confirmingDelete());
        // A Qt Quick popup is a QObject but not a QQuickItem, so it is looked up among the
        // screen's QObject children and not with findItem().
        QObject *dialog = nullptr;
        for (QObject *o : screen->children()) {
            if (o->objectName() == u"deleteDialog")
                dialog = o;
        }
        QVERIFY(dialog);
        // `opened` turns true only when the opening transition has ended, so the answer keys
        // cannot arrive halfway through it.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(focused(), QStringLiteral("confirmNo"));

        QSignalSpy back(&Navigation::instance(), &Navigation::backRequested);
        for (int k : answer)
            QTest::keyClick(&window, Qt::Key(k));
        // Without its fade-out this case would not test what it is for.
        QVERIFY2(dialog->property("visible").toBool(), "the dialog is still fading out");
        for (int k : then)
            QTest::keyClick(&window, Qt::Key(k));
        // Compared at once, without waiting, because these results must hold while the dialog is
        // still visible.
        QCOMPARE(back.size(), backs);
        QVERIFY(window.activeFocusItem() && screen->isAncestorOf(window.activeFocusItem()));
        QCOMPARE(controller->entries()->rowCount(), left);

        // Checked again after the fade-out: the end of the closing must neither send another Back
        // nor change the rows, and must leave the focus where it belongs.
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(!controller->confirmingDelete());
        QCOMPARE(back.size(), backs);
        QCOMPARE(controller->entries()->rowCount(), left);
        QQuickItem *area = findItem(screen, focusIn);
        QVERIFY(area);
        QQuickItem *now = window.activeFocusItem();
        QVERIFY2(now == area || (now && area->isAncestorOf(now)), qPrintable(focused()));
    }
};

QTEST_MAIN(TestDownloadsScreen)
#include "test_downloads_screen.moc"
