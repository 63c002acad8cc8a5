// The wide Live TV screen in a real window: the keys along the category
// list, the channel list and the rail, and the preview of a clip served on
// the loopback interface playing behind the list and in the framed window.
// The pictures are saved beside the test.
#include "screens/livetv/live_tv_wide_controller.h"

#include "core/keep_awake.h"
#include "player/mpv_engine.h"

#include "support/fake_http_server.h"
#include "support/find_item.h"
#include "support/live_tv_backend.h"
#include "support/media_clips.h"
#include "support/shot_path.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "pelicore_qml_plugins.h"

namespace {

const QStringList kNames{"Harbour News", "Metro One", "Cinema Classics", "Nature World", "Sport Arena",
                         "Kids Planet", "Jazz FM TV", "Weather Now", "History Channel", "Travel & Food",
                         "Science Lab", "Arena 2"};

} // namespace

class XvfbLiveTv : public QObject
{
    Q_OBJECT
private:
    QQuickWindow *window = nullptr;

    QString focusedName() const
    {
        return window && window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString();
    }
    // Whether the focused item is `name` or inside it.
    bool focusWithin(const QString &name) const
    {
        for (QQuickItem *item = window ? window->activeFocusItem() : nullptr; item; item = item->parentItem())
            if (item->objectName() == name)
                return true;
        return false;
    }
    void press(Qt::Key key) { QTest::keyClick(window, key); }

private slots:
    void initTestCase()
    {
        // As in the player's window test: keep Mesa's software driver mapped
        // at exit, so what it still holds is not reported as leaked.
        for (const char *lib : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    }

    void browseAndPreview()
    {
        if (!media_clips::haveFfmpeg())
            QSKIP("ffmpeg is not installed");
        QTemporaryDir dir;
        QVERIFY(media_clips::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25", "-f", "lavfi", "-i",
                                        "sine=frequency=440:sample_rate=44100", "-t", "30", "-c:v", "libx264",
                                        "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-f", "mpegts",
                                        dir.filePath("live.ts")}));
        QFile clip(dir.filePath("live.ts"));
        QVERIFY(clip.open(QIODevice::ReadOnly));
        FakeHttpServer server;
        server.route("/live/1.ts", FakeResponse::text(clip.readAll(), 200, "video/mp2t"));
        const QString url = server.url(QStringLiteral("/live/1.ts")).toString();

        auto script = std::make_shared<FakeBackendScript>();
        auto live = std::make_shared<LiveTvScript>();
        live->categories = {{"10", "News & Weather", false}, {"20", "Movies", false}, {"30", "Sport", false},
                            {"40", "Kids", false}, {"50", "Documentaries", false}, {"60", "Music", false}};
        const QDateTime now = QDateTime::currentDateTime();
        const QTime hour(now.time().hour(), 0);
        for (int i = 0; i < kNames.size(); ++i) {
            LiveChannel c;
            c.id = i + 1;
            c.number = 101 + i;
            c.name = kNames.at(i);
            c.categoryId = QString::number(10 * (1 + i % 6));
            script->channels << c;
            script->liveUrls.insert(c.id, url);
            QList<EpgEntry> guide;
            const QStringList titles{"Evening Bulletin", "The Long Coast", "Night Market", "Late Film: Fog",
                                     "Weather at Midnight", "Overnight News", "Morning Report"};
            for (int k = 0; k < titles.size(); ++k) {
                EpgEntry e;
                e.title = titles.at(k) + (k == 0 ? QStringLiteral(" on ") + c.name : QString());
                e.start = QDateTime(now.date(), hour).addSecs(k * 1800);
                guide << e;
            }
            script->shortEpg.insert(c.id, guide);
        }
        QTemporaryDir data;
        auto state = connectedLiveTvState(data.path(), script, live);
        QVERIFY(state);
        state->settings().setClassicUi(false);
        state->settings().setChannelsAsList(true);
        state->settings().setPreviewInWindow(false);
        state->settings().setReadableChips(false);
        state->parental().setAdultLock(false);

        QPointer<VideoEngine> engine;
        LivePreview::setEngineFactory([&engine](QObject *parent) {
            MpvEngine::Options options;
            options.audioOutput = "null"; // no sound device under Xvfb
            auto *e = new MpvEngine(options, parent);
            engine = e;
            return e;
        });

        QQmlEngine qml;
        qml.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&qml, QUrl(QStringLiteral("qrc:/Pelicore/Screens/LiveTv/LiveTvWide.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        QQuickWindow view;
        window = &view;
        view.resize(1600, 900);
        view.setColor(Qt::black);
        QVariant backHandler;
        std::unique_ptr<QObject> object(component.createWithInitialProperties(
            {{"appState", QVariant::fromValue(state.get())}, {"active", true}}));
        auto *screen = qobject_cast<QQuickItem *>(object.get());
        QVERIFY(screen);
        auto *controller = screen->property("controller").value<LiveTvWideController *>();
        QVERIFY(controller);
        screen->setParentItem(view.contentItem());
        screen->setSize(QSizeF(1600, 900));
        view.show();
        view.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        screen->forceActiveFocus();

        // The first channel card takes the focus once the channels are in.
        QTRY_COMPARE(focusedName(), QStringLiteral("channelCard_0"));
        QCOMPARE(controller->focusedChannelId(), 1);
        // Up on the first channel reaches the search field, Down comes back;
        // Down on the last wraps to the first.
        press(Qt::Key_Up);
        QTRY_VERIFY(focusWithin(QStringLiteral("searchField")));
        press(Qt::Key_Down);
        QTRY_COMPARE(focusedName(), QStringLiteral("channelCard_0"));
        for (int i = 1; i < kNames.size(); ++i)
            press(Qt::Key_Down);
        QTRY_COMPARE(focusedName(), QStringLiteral("channelCard_11"));
        press(Qt::Key_Down);
        QTRY_COMPARE(focusedName(), QStringLiteral("channelCard_0"));
        // Left goes to the selected category; Up on the first row wraps to the last.
        press(Qt::Key_Down);
        QTRY_COMPARE(focusedName(), QStringLiteral("channelCard_1"));
        press(Qt::Key_Left);
        QTRY_COMPARE(focusedName(), QStringLiteral("categoryRow_0"));
        press(Qt::Key_Up);
        QTRY_COMPARE(focusedName(), QStringLiteral("categoryRow_8"));
        press(Qt::Key_Down);
        QTRY_COMPARE(focusedName(), QStringLiteral("categoryRow_0"));
        // Right opens the category and focuses its first channel.
        // (past Favorites and Recently watched)
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QTRY_COMPARE(focusedName(), QStringLiteral("categoryRow_3"));
        press(Qt::Key_Right);
        QTRY_COMPARE(focusedName(), QStringLiteral("channelCard_0"));
        QCOMPARE(controller->selectedRow(), 3);
        // "News & Weather": Harbour News and Jazz FM TV.
        QCOMPARE(controller->channels()->rowCount(), 2);
        QCOMPARE(controller->focusedChannelId(), 1);
        press(Qt::Key_Down);
        QTRY_COMPARE(controller->focusedChannelId(), 7);

        // The preview plays behind the list once focus rests.
        QTRY_COMPARE_WITH_TIMEOUT(controller->preview()->previewedId(), 7, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(controller->preview()->showsPicture(), 20'000);
        QTRY_COMPARE_WITH_TIMEOUT(controller->epg()->rowCount(), 6, 5000);
        auto *video = findItem(screen, QStringLiteral("previewVideo"));
        QVERIFY(video);
        QTRY_VERIFY(video->isVisible());
        QCOMPARE(video->width(), 1600.0);
        // The picture shows through at the right, where the gradient is light.
        const auto brightAt = [&view](QPointF scenePoint) {
            const QImage image = view.grabWindow();
            const QColor c = image.pixelColor((scenePoint * image.devicePixelRatio()).toPoint());
            return c.red() + c.green() + c.blue() > 120;
        };
        QTRY_VERIFY_WITH_TIMEOUT(brightAt(QPointF(1400, 450)), 10'000);
        QVERIFY(view.grabWindow().save(shotPath(QStringLiteral("live_tv_list_preview.png"))));

        // Rail mode with the preview in a window.
        state->settings().setChannelsAsList(false);
        state->settings().setPreviewInWindow(true);
        controller->selectCategory(0);
        QMetaObject::invokeMethod(screen, "focusFirstCard");
        QTRY_COMPARE(focusedName(), QStringLiteral("railCard_0"));
        // Left on the first card goes to the category; Right on the last wraps.
        press(Qt::Key_Left);
        QTRY_COMPARE(focusedName(), QStringLiteral("categoryRow_0"));
        QMetaObject::invokeMethod(screen, "focusFirstCard");
        QTRY_COMPARE(focusedName(), QStringLiteral("railCard_0"));
        press(Qt::Key_Right);
        QTRY_COMPARE(focusedName(), QStringLiteral("railCard_1"));
        press(Qt::Key_Left);
        QTRY_COMPARE(focusedName(), QStringLiteral("railCard_0"));
        for (int i = 1; i < kNames.size(); ++i)
            press(Qt::Key_Right);
        QTRY_COMPARE(focusedName(), QStringLiteral("railCard_11"));
        press(Qt::Key_Right);
        QTRY_COMPARE(focusedName(), QStringLiteral("railCard_0"));
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QTRY_COMPARE(controller->focusedChannelId(), 3);
        // Up from any rail card reaches the search field.
        press(Qt::Key_Up);
        QTRY_VERIFY(focusWithin(QStringLiteral("searchField")));
        QMetaObject::invokeMethod(screen, "focusFirstCard");
        QTRY_COMPARE(focusedName(), QStringLiteral("railCard_0"));
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QTRY_COMPARE(focusedName(), QStringLiteral("railCard_2"));
        QTRY_COMPARE_WITH_TIMEOUT(controller->preview()->previewedId(), 3, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(controller->preview()->showsPicture(), 20'000);
        QTRY_COMPARE_WITH_TIMEOUT(controller->epgOwner(), 3, 5000);
        // One picture, now inside the frame above the rail.
        QTRY_VERIFY(video->isVisible() && video->width() < 1200 && video->width() > 400);
        const QPointF centre = video->mapToScene(QPointF(video->width() / 2, video->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(brightAt(centre), 10'000);
        QVERIFY(view.grabWindow().save(shotPath(QStringLiteral("live_tv_rail_window.png"))));

        // The classic category page over its backdrop; Yellow selects
        // Favorites there without showing its channels.
        state->settings().setClassicUi(true);
        state->favorites().toggleFavorite(2);
        QMetaObject::invokeMethod(screen, "focusSelectedRow");
        QTRY_COMPARE(focusedName(), QStringLiteral("categoryRow_0"));
        press(Qt::Key_F3);
        QTRY_COMPARE(controller->selectedRow(), 1);
        QVERIFY(!controller->drilledIn());
        auto *page = findItem(screen, QStringLiteral("categoryBackdrop"));
        QVERIFY(page && page->isVisible());
        QTRY_COMPARE(page->property("status").toInt(), 1 /* Image.Ready */);
        QTest::qWait(300);
        QVERIFY(view.grabWindow().save(shotPath(QStringLiteral("live_tv_classic_categories.png"))));
        // Enter drills in; Back comes out to the same row.
        QMetaObject::invokeMethod(screen, "focusSelectedRow");
        QTRY_COMPARE(focusedName(), QStringLiteral("categoryRow_1"));
        press(Qt::Key_Return);
        QTRY_VERIFY(controller->drilledIn());
        QTRY_COMPARE(focusedName(), QStringLiteral("railCard_0"));
        // The channel page in the default high-contrast chips, as a list.
        state->settings().setReadableChips(true);
        state->settings().setChannelsAsList(true);
        QMetaObject::invokeMethod(screen, "focusFirstCard");
        QTRY_COMPARE(focusedName(), QStringLiteral("channelCard_0"));
        QTRY_COMPARE_WITH_TIMEOUT(controller->preview()->previewedId(), 2, 5000);
        // The framed preview beside the list, the guide in three columns under it.
        QTRY_VERIFY(video->isVisible() && video->width() < 1200 && video->width() > 300);
        QTRY_VERIFY_WITH_TIMEOUT(
            brightAt(video->mapToScene(QPointF(video->width() / 2, video->height() / 2))), 10'000);
        QVERIFY(view.grabWindow().save(shotPath(QStringLiteral("live_tv_classic_channels.png"))));
        bool consumed = false;
        QMetaObject::invokeMethod(screen, "handleBack", Q_RETURN_ARG(bool, consumed));
        QVERIFY(consumed);
        QTRY_COMPARE(focusedName(), QStringLiteral("categoryRow_1"));
        QCOMPARE(controller->preview()->previewedId(), -1);

        object.reset();
        window = nullptr;
        LivePreview::setEngineFactory({});
        // The display is let go 2 s after the preview stopped.
        QTRY_VERIFY_WITH_TIMEOUT(!KeepAwake::instance().isOn(), 5000);
    }
};

QTEST_MAIN(XvfbLiveTv)
#include "xvfb_live_tv.moc"
