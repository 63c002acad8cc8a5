// The home screens as drawn (offscreen), driven by the keyboard: Escape and
// the colour keys on the wide home in both layouts, the focus of the tabs and
// the landing cards, the Stalker landing, the shut-down question, and the
// phone shell kept across the 720-pixel breakpoint.

#include "providers/stalker/stalker_profile.h"
#include "screens/catalog/catalog_scaffold_controller.h"
#include "screens/home/showcase_home_controller.h"

#include "core/desktop_window.h"
#include "core/keep_awake.h"
#include "proxy/stream_proxy.h"
#include "ui/navigation.h"

#include "support/find_item.h"
#include "support/home_backend.h"
#include "support/manual_clock.h"
#include "support/wait_for.h"

#include <QGuiApplication>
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

namespace {

QList<Movie> films()
{
    QList<Movie> list;
    for (int i = 1; i <= 6; ++i) {
        Movie m;
        m.id = i;
        m.name = QStringLiteral("Film %1").arg(i);
        list.append(m);
    }
    return list;
}

} // namespace

class TestHomeScreens : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ManualClock> clock;
    std::shared_ptr<FakeBackendScript> script;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> object;

    QQuickItem *item() const { return qobject_cast<QQuickItem *>(object.get()); }
    QQuickItem *find(const QString &name) const { return findItem(window->contentItem(), name); }
    QString focused() const
    {
        return window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString();
    }
    // True when `name` or an item inside it has the focus.
    bool focusInside(const QString &name, QQuickItem *within = nullptr) const
    {
        QQuickItem *outer = findItem(within ? within : window->contentItem(), name);
        QQuickItem *f = window->activeFocusItem();
        return outer && f && (f == outer || outer->isAncestorOf(f));
    }
    ShowcaseHomeController *home() const
    {
        QQuickItem *showcase = find(QStringLiteral("showcaseHome"));
        if (!showcase && item() && item()->objectName() == QStringLiteral("showcaseHome"))
            showcase = item();
        return showcase ? qvariant_cast<ShowcaseHomeController *>(showcase->property("controller")) : nullptr;
    }
    CatalogScaffoldController *movies() const
    {
        QQuickItem *tab = find(QStringLiteral("moviesTab"));
        return tab ? qvariant_cast<CatalogScaffoldController *>(tab->property("controller")) : nullptr;
    }
    // Shows `file` of the home module at the given width, with the state.
    bool show(const QString &file, int width, bool classic, ServiceProfilePtr profile = nullptr)
    {
        state = connectedHome(dir->path(), script, {}, films(), profile);
        if (!state)
            return false;
        state->settings().setClassicUi(classic);
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/Pelicore/Screens/Home/") + file));
        if (!component.isReady()) {
            qWarning() << component.errorString();
            return false;
        }
        window = std::make_unique<QQuickWindow>();
        window->resize(width, 720);
        object.reset(component.createWithInitialProperties({{"appState", QVariant::fromValue(state.get())}}));
        if (!item()) {
            qWarning() << component.errorString();
            return false;
        }
        item()->setObjectName(file == u"ShowcaseHome.qml" ? QStringLiteral("showcaseHome") : item()->objectName());
        item()->setParentItem(window->contentItem());
        item()->setSize(QSizeF(width, 720));
        window->show();
        item()->forceActiveFocus();
        return QTest::qWaitForWindowExposed(window.get());
    }
    void key(Qt::Key k) { QTest::keyClick(window.get(), k); }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        clock = std::make_unique<ManualClock>();
        script = std::make_shared<FakeBackendScript>();
        for (qint64 id = 1; id <= 5; ++id) {
            LiveChannel c;
            c.id = id;
            c.name = QStringLiteral("Channel %1").arg(id);
            script->channels.append(c);
        }
        KeepAwake::instance().setSwitchForTesting([](bool) {});
    }
    void cleanup()
    {
        object.reset();
        window.reset();
        engine.reset();
        state.reset();
        clock.reset();
        KeepAwake::instance().setSwitchForTesting({});
        KeepAwake::instance().resetForTesting();
    }

    // Classic: the first card has the keys; Escape on the landing does
    // nothing; Movies' grid goes back to its category page, then the landing.
    void classicEscapeAndCardFocus()
    {
        QVERIFY(show(QStringLiteral("ShowcaseHome.qml"), 1280, true));
        QVERIFY(home());
        QCOMPARE(home()->currentTab(), -1);
        QTRY_COMPARE(focused(), QStringLiteral("landingCard0"));
        QVERIFY(!find(QStringLiteral("classicBack"))->isVisible());
        key(Qt::Key_Escape);
        QCOMPARE(home()->currentTab(), -1);
        QCOMPARE(focused(), QStringLiteral("landingCard0"));

        key(Qt::Key_Right);
        QCOMPARE(focused(), QStringLiteral("landingCard1"));
        key(Qt::Key_Right);
        QCOMPARE(focused(), QStringLiteral("landingCard2")); // TV guide
        key(Qt::Key_Right);
        QCOMPARE(focused(), QStringLiteral("landingCard3"));
        key(Qt::Key_Return);
        QCOMPARE(home()->currentTab(), 2);
        QTRY_VERIFY(movies());
        QVERIFY(find(QStringLiteral("classicBack"))->isVisible());
        QTRY_VERIFY(focusInside(QStringLiteral("moviesTab")));
        // The category page: Enter opens the grid of the selected category.
        QTRY_VERIFY(!movies()->categoriesLoading());
        key(Qt::Key_Return);
        QTRY_VERIFY(movies()->drilledIn());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!movies()->drilledIn());
        QCOMPARE(home()->currentTab(), 2);
        key(Qt::Key_Escape);
        QCOMPARE(home()->currentTab(), -1);
        QVERIFY(!find(QStringLiteral("moviesTab")));
        // Back on the card the user came from, not the first.
        QTRY_COMPARE(focused(), QStringLiteral("landingCard3"));
    }

    // Gold: the Home tab's button has the keys; Escape on Home does nothing;
    // Yellow opens Movies; Escape on its grid goes to the category list, then Home.
    void goldEscapeAndTabFocus()
    {
        QVERIFY(show(QStringLiteral("ShowcaseHome.qml"), 1280, false));
        QCOMPARE(home()->currentTab(), 0);
        QTRY_COMPARE(focused(), QStringLiteral("navTab0"));
        key(Qt::Key_Escape);
        QCOMPARE(home()->currentTab(), 0);
        key(Qt::Key_Right);
        QCOMPARE(focused(), QStringLiteral("navTab1"));
        key(Qt::Key_Left);
        QCOMPARE(focused(), QStringLiteral("navTab0"));

        key(Qt::Key_F3); // Yellow
        QCOMPARE(home()->currentTab(), 2);
        QTRY_COMPARE(focused(), QStringLiteral("navTab2"));
        QTRY_VERIFY(movies() && !movies()->categoriesLoading());
        key(Qt::Key_Down);
        QTRY_VERIFY(focusInside(QStringLiteral("moviesTab")));
        // Into the grid, then Escape: the category list first, then Home.
        QTRY_VERIFY(movies()->items()->rowCount() > 0);
        QQuickItem *moviesTab = find(QStringLiteral("moviesTab"));
        QTRY_VERIFY(focusInside(QStringLiteral("catalogGrid"), moviesTab));
        key(Qt::Key_Escape);
        QCOMPARE(home()->currentTab(), 2);
        QTRY_VERIFY(focusInside(QStringLiteral("categoryList"), moviesTab));
        key(Qt::Key_Escape);
        QCOMPARE(home()->currentTab(), 0);
        QTRY_COMPARE(focused(), QStringLiteral("navTab0"));
    }

    // On the Home tab the colour keys switch tabs; elsewhere they are the
    // screen's own.
    void colourKeysOnHome()
    {
        QVERIFY(show(QStringLiteral("ShowcaseHome.qml"), 1280, false));
        QTRY_COMPARE(focused(), QStringLiteral("navTab0"));
        key(Qt::Key_F2); // Green
        QCOMPARE(home()->currentTab(), 1);
        key(Qt::Key_F4); // Blue belongs to the Live TV screen now
        QCOMPARE(home()->currentTab(), 1);
        home()->goTo(0);
        QKeyEvent blue(QEvent::KeyPress, Qt::Key_Blue, Qt::NoModifier); // QTest cannot type it
        QGuiApplication::sendEvent(window.get(), &blue);
        QCOMPARE(home()->currentTab(), 3);
    }

    // Changing the layout setting on Movies starts over on the landing or Home.
    void layoutSwitchLandsOnTheFirstScreen()
    {
        QVERIFY(show(QStringLiteral("ShowcaseHome.qml"), 1280, false));
        home()->goTo(2);
        QTRY_VERIFY(find(QStringLiteral("moviesTab")));
        state->settings().setClassicUi(true);
        QCOMPARE(home()->currentTab(), -1);
        QTRY_COMPARE(focused(), QStringLiteral("landingCard0"));
        QVERIFY(find(QStringLiteral("classicTopBar"))->isVisible());
        QVERIFY(!find(QStringLiteral("goldTopBar"))->isVisible());
        home()->goTo(2);
        state->settings().setClassicUi(false);
        QCOMPARE(home()->currentTab(), 0);
        QTRY_COMPARE(focused(), QStringLiteral("navTab0"));
        QVERIFY(find(QStringLiteral("homeFeed"))->isVisible());
    }

    // A Stalker portal has no Series card: five cards of the same width as
    // the six of an Xtream service, the last place empty. The TV guide card
    // opens the guide.
    void landingCards_data()
    {
        QTest::addColumn<bool>("stalker");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("xtream") << false
                                << QStringList{"Favorite Channels", "Live TV", "TV guide", "Movies", "Series", "Downloads"};
        QTest::newRow("stalker") << true
                                 << QStringList{"Favorite Channels", "Live TV", "TV guide", "Movies", "Downloads"};
    }
    void landingCards()
    {
        QFETCH(bool, stalker);
        QFETCH(QStringList, labels);
        ServiceProfilePtr profile;
        if (stalker) {
            auto portal = std::make_shared<StalkerProfile>();
            portal->portal = QStringLiteral("http://portal.example.com/c/");
            portal->mac = QStringLiteral("00:1A:79:00:00:01");
            profile = portal;
        }
        QVERIFY(show(QStringLiteral("ShowcaseHome.qml"), 1280, true, profile));
        QTRY_VERIFY(find(QStringLiteral("landingCard0")));
        QStringList shown;
        for (int i = 0; QQuickItem *card = find(QStringLiteral("landingCard%1").arg(i)); ++i)
            shown << card->property("label").toString();
        QCOMPARE(shown, labels);
        const qreal width = find(QStringLiteral("landingCard0"))->width();
        QCOMPARE(width, (1280 - 2 * 56 - 5 * 20) / 6.0);

        // The TV guide card, reached by arrows, opens the guide.
        QSignalSpy guide(&Navigation::instance(), &Navigation::guideRequested);
        QTRY_COMPARE(focused(), QStringLiteral("landingCard0"));
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        QCOMPARE(focused(), QStringLiteral("landingCard2"));
        key(Qt::Key_Return);
        QCOMPARE(guide.count(), 1);
        QCOMPARE(home()->currentTab(), -1);
        key(Qt::Key_Left);
        QCOMPARE(focused(), QStringLiteral("landingCard1"));
        key(Qt::Key_Right);

        // The Downloads card opens the saved downloads.
        QSignalSpy downloads(&Navigation::instance(), &Navigation::downloadsRequested);
        for (int i = 3; i < labels.size(); ++i)
            key(Qt::Key_Right);
        key(Qt::Key_Return);
        QCOMPARE(downloads.count(), 1);
        QCOMPARE(guide.count(), 1);
    }

    // "Cancel" leaves everything running; "Shut Down" stops the proxy and quits.
    void shutDownQuestion()
    {
        StreamProxy &proxy = StreamProxy::instance();
        waitFor(proxy.start(), 5000);
        QVERIFY(proxy.isRunning());
        int exits = 0;
        DesktopWindow::instance().setExitFunction([&exits](int) { ++exits; });
        QVERIFY(show(QStringLiteral("ShowcaseHome.qml"), 1280, false));
        QTRY_COMPARE(focused(), QStringLiteral("navTab0"));
        for (int i = 0; i < 20 && focused() != u"actionShutDown"; ++i)
            key(Qt::Key_Right);
        QCOMPARE(focused(), QStringLiteral("actionShutDown"));
        key(Qt::Key_Return);
        QTRY_COMPARE(focused(), QStringLiteral("confirmNo"));
        QCOMPARE(find(QStringLiteral("confirmTitle"))->property("text").toString(), QStringLiteral("Shut down Pelicore?"));
        QCOMPARE(find(QStringLiteral("confirmText"))->property("text").toString(), QStringLiteral("This will close the app."));
        // Escape closes the question, not the home.
        key(Qt::Key_Return);
        QTRY_VERIFY(!find(QStringLiteral("confirmTitle")));
        QCOMPARE(exits, 0);
        QVERIFY(proxy.isRunning());
        // The focus goes back to the power button that asked.
        QTRY_COMPARE(focused(), QStringLiteral("actionShutDown"));

        for (int i = 0; i < 20 && focused() != u"actionShutDown"; ++i)
            key(Qt::Key_Right);
        key(Qt::Key_Return);
        QTRY_COMPARE(focused(), QStringLiteral("confirmNo"));
        key(Qt::Key_Right);
        QCOMPARE(focused(), QStringLiteral("confirmYes"));
        key(Qt::Key_Return);
        QCOMPARE(exits, 1);
        QVERIFY(!proxy.isRunning());
        DesktopWindow::instance().setExitFunction({});
    }

    // Below 720 pixels the phone shell, starting on Live TV; its screens
    // stay as they were across the breakpoint, and so does the connection.
    void phoneShellAcrossTheBreakpoint()
    {
        QVERIFY(show(QStringLiteral("HomeScreen.qml"), 600, false));
        QTRY_VERIFY(find(QStringLiteral("phoneShell")));
        QVERIFY(!find(QStringLiteral("showcaseHome")));
        QTRY_VERIFY(find(QStringLiteral("phoneLive")) && find(QStringLiteral("phoneLive"))->isVisible());
        QVERIFY(!find(QStringLiteral("phoneMovies"))->isVisible());
        QVERIFY(find(QStringLiteral("phoneNav0"))->property("current").toBool());
        const int generation = state->loginGeneration();

        // Down from the screen reaches the navigation; Right and Enter open Movies.
        QMetaObject::invokeMethod(find(QStringLiteral("phoneShell")), "focusNav");
        QCOMPARE(focused(), QStringLiteral("phoneNav0"));
        key(Qt::Key_Right);
        QCOMPARE(focused(), QStringLiteral("phoneNav1"));
        key(Qt::Key_Return);
        QQuickItem *moviesScreen = find(QStringLiteral("phoneMovies"));
        QVERIFY(moviesScreen->isVisible());
        QVERIFY(!find(QStringLiteral("phoneLive"))->isVisible());

        window->resize(1200, 720);
        item()->setWidth(1200);
        QTRY_VERIFY(find(QStringLiteral("showcaseHome")));
        QVERIFY(!find(QStringLiteral("phoneShell"))->isVisible());
        QTRY_VERIFY(focusInside(QStringLiteral("showcaseHome")));

        window->resize(600, 720);
        item()->setWidth(600);
        QTRY_VERIFY(!find(QStringLiteral("showcaseHome")));
        QCOMPARE(find(QStringLiteral("phoneMovies")), moviesScreen);
        QVERIFY(moviesScreen->isVisible());
        QVERIFY(find(QStringLiteral("phoneNav1"))->property("current").toBool());
        QCOMPARE(state->loginGeneration(), generation);
        QCOMPARE(state->status(), AppState::AuthStatus::LoggedIn);
    }
};

QTEST_MAIN(TestHomeScreens)
#include "test_home_screens.moc"
