// The home screens in a real window: the gold Home tab with favourite
// channels and the live preview playing behind the hero, the classic
// landing, and the phone shell of a narrow window. The pictures are saved
// beside the test.

#include "screens/home/home_feed_controller.h"

#include "core/keep_awake.h"
#include "proxy/stream_proxy.h"
#include "support/find_item.h"
#include "support/home_backend.h"
#include "support/manual_clock.h"
#include "support/fake_http_server.h"
#include "support/media_clips.h"
#include "support/wait_for.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "pelicore_qml_plugins.h"

namespace {

QImage grab(QQuickWindow *window, const QString &name)
{
    QTest::qWait(400); // let animations settle before the picture
    const QImage shot = window->grabWindow();
    shot.save(QDir::current().filePath(name));
    qInfo("saved %s (%dx%d)", qPrintable(name), shot.width(), shot.height());
    return shot;
}

// A channel logo as a file: a coloured disc with letters.
QString makeLogo(const QString &dir, const QString &name, const QColor &colour)
{
    QImage image(200, 120, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRect(10, 10, 180, 100), 20, 20);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, name);
    p.end();
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    image.save(path);
    return QUrl::fromLocalFile(path).toString();
}

} // namespace

class XvfbHomeScreens : public QObject
{
    Q_OBJECT
private slots:
    void homeLandingAndPhone()
    {
        if (!media_clips::haveFfmpeg())
            QSKIP("ffmpeg is needed for the preview clip");
        QTemporaryDir dir;
        ManualClock clock;
        const QString clip = media_clips::makeClip(dir.path(), QStringLiteral("clip.mp4"), 20, 640, 360);
        QVERIFY(!clip.isEmpty());
        // A channel's link is a network address (a local path would be refused).
        QFile clipFile(clip);
        QVERIFY(clipFile.open(QIODevice::ReadOnly));
        FakeHttpServer server;
        server.route("/live/clip.mp4", FakeResponse::text(clipFile.readAll(), 200, "video/mp4"));
        const QString clipUrl = server.url(QStringLiteral("/live/clip.mp4")).toString();
        // The preview reads it through the stream proxy, as in the program.
        waitFor(StreamProxy::instance().start(), 10'000);
        KeepAwake::instance().setSwitchForTesting([](bool) {});

        auto script = std::make_shared<FakeBackendScript>();
        const QStringList names{QStringLiteral("Harbour News"), QStringLiteral("Alpine Sport"),
                                QStringLiteral("Cinema Classics"), QStringLiteral("Ocean Docs"),
                                QStringLiteral("Jazz Nights"), QStringLiteral("Kids Planet")};
        const QList<QColor> colours{QColor("#1d6fd1"), QColor("#d1421d"), QColor("#8a1dd1"),
                                    QColor("#1da58a"), QColor("#c9a11d"), QColor("#d11d7a")};
        for (int i = 0; i < names.size(); ++i) {
            LiveChannel c;
            c.id = i + 1;
            c.name = names[i];
            c.number = 101 + i;
            c.categoryId = QStringLiteral("1");
            c.logoUrl = makeLogo(dir.path(), names[i].left(2).toUpper(), colours[i]);
            script->channels.append(c);
            script->liveUrls.insert(c.id, clipUrl);
        }
        auto state = connectedHome(dir.path(), script, {{QStringLiteral("1"), QStringLiteral("General"), false}});
        QVERIFY(state);
        for (qint64 id : {1, 2, 4, 5, 6})
            state->favorites().toggleFavorite(id);
        state->settings().setClassicUi(false);

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Pelicore/Screens/Home/HomeScreen.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(1600, 900);
        window.setColor(QColor("#04060E"));
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{"appState", QVariant::fromValue(state.get())}}));
        auto *screen = qobject_cast<QQuickItem *>(object.get());
        QVERIFY2(screen, qPrintable(component.errorString()));
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(1600, 900));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        screen->forceActiveFocus();

        // Gold: the Home tab; Down to Play, Down to the rail, Right to the
        // second favourite, which becomes the hero and previews after the rest.
        QQuickItem *feedView = nullptr;
        QTRY_VERIFY((feedView = findItem(screen, QStringLiteral("homeFeed"))));
        auto *feed = qvariant_cast<HomeFeedController *>(feedView->property("controller"));
        QVERIFY(feed);
        QTRY_VERIFY(!feed->loading());
        QCOMPARE(feed->count(), 5);
        // The Home tab's button or, once the feed has loaded, Play has the keys.
        auto focused = [&window] { return window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString(); };
        QTRY_VERIFY(focused() == u"navTab0" || focused() == u"heroPlay");
        if (focused() == u"navTab0")
            QTest::keyClick(&window, Qt::Key_Down);
        QTRY_COMPARE(focused(), QStringLiteral("heroPlay"));
        QTest::keyClick(&window, Qt::Key_Down);
        QTRY_COMPARE(window.activeFocusItem()->objectName(), QStringLiteral("railCard0"));
        QTest::keyClick(&window, Qt::Key_Right);
        QCOMPARE(window.activeFocusItem()->objectName(), QStringLiteral("railCard1"));
        QCOMPARE(feed->heroName(), QStringLiteral("Alpine Sport"));
        clock.advance(700);
        QTRY_VERIFY_WITH_TIMEOUT(feed->preview()->showsPicture(), 20000);
        QCOMPARE(feed->preview()->previewedId(), 2);
        const QImage home = grab(&window, QStringLiteral("home_gold.png"));

        // The preview fills the right of the screen behind the gradients: not the plain background.
        const QColor right = home.pixelColor(home.width() * 3 / 4, home.height() / 3);
        qInfo("right of the hero: %s", qPrintable(right.name()));
        QVERIFY(right.red() + right.green() + right.blue() > 60);

        // Classic: the landing of cards.
        state->settings().setClassicUi(true);
        QTRY_VERIFY(findItem(screen, QStringLiteral("landingCard0")));
        QTRY_VERIFY(!findItem(screen, QStringLiteral("homeFeed")));
        QTRY_COMPARE(findItem(screen, QStringLiteral("landingBackdrop"))->property("status").toInt(), 1); // Ready
        grab(&window, QStringLiteral("home_classic_landing.png"));

        // The phone shell at 600 wide.
        window.resize(600, 900);
        screen->setSize(QSizeF(600, 900));
        QTRY_VERIFY(findItem(screen, QStringLiteral("phoneShell")));
        QTRY_VERIFY(findItem(screen, QStringLiteral("phoneLive")));
        QQuickItem *phoneLive = findItem(screen, QStringLiteral("phoneLive"));
        QTRY_VERIFY(findItem(phoneLive, QStringLiteral("catalogGrid")) && findItem(phoneLive, QStringLiteral("catalogGrid"))->property("count").toInt() == 6);
        grab(&window, QStringLiteral("home_phone_shell.png"));
        object.reset();
        KeepAwake::instance().setSwitchForTesting({});
        StreamProxy::instance().stop();
        KeepAwake::instance().resetForTesting();
    }
};

int main(int argc, char *argv[])
{
    // See xvfb_video_item.cpp: keeps Mesa's driver mapped until exit.
    for (const char *lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libsensors.so.5"})
        dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    XvfbHomeScreens test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "xvfb_home_screens.moc"
