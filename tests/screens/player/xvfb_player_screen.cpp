// The player screen under a real X server: an ffmpeg-made HLS stream served
// on 127.0.0.1 plays through the stream proxy, the controls show over it and
// hide 4 seconds (on the test's clock) after the picture arrived; the
// catch-up sheet opens over it. A saved file plays by its path; a refused
// address shows its sentence. Screenshots are left in the build tree.

#include "core/software_decoding.h"
#include "player/mpv_engine.h"
#include "proxy/stream_proxy.h"
#include "screens/player/player_controller.h"
#include "state/app_state.h"
#include "ui/player_request.h"
#include "ui/video/mpv_video_item.h"

#include "support/fake_backend.h"
#include "support/fake_http_server.h"
#include "support/find_item.h"
#include "support/manual_clock.h"
#include "support/media_clips.h"
#include "support/wait_for.h"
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

// A live-style HLS stream (index.m3u8 and 1-second segments) in `dir`.
bool makeHls(const QString &dir, int seconds)
{
    return media_clips::runFfmpeg(
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc2=size=640x360:rate=25"), QStringLiteral("-t"), QString::number(seconds),
         QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
         QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-g"), QStringLiteral("25"),
         QStringLiteral("-f"), QStringLiteral("hls"), QStringLiteral("-hls_time"), QStringLiteral("1"),
         QStringLiteral("-hls_list_size"), QStringLiteral("0"), QStringLiteral("-hls_segment_filename"),
         QDir(dir).filePath(QStringLiteral("seg%03d.ts")), QDir(dir).filePath(QStringLiteral("index.m3u8"))});
}

// Serves the files of `dir` by name.
void serveFolder(FakeHttpServer &server, const QString &dir)
{
    server.setHandler([dir](const FakeRequest &request) {
        const QString name = QString::fromUtf8(request.path()).section(QLatin1Char('/'), -1);
        QFile file(QDir(dir).filePath(name));
        if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
            return FakeResponse::text("missing", 404);
        return FakeResponse::text(file.readAll(), 200,
                                  name.endsWith(QLatin1String(".m3u8")) ? "application/vnd.apple.mpegurl"
                                                                         : "video/mp2t");
    });
}

} // namespace

class XvfbPlayerScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Mesa's software GL driver is unloaded when the X connection closes
        // at exit; its own allocations then show up in the leak report with
        // no module name, beyond the reach of the suppressions. Keeping the
        // driver mapped lets the report see where they belong.
        for (const char *lib : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    }

    // On the real screen and engine: a saved film plays by its path; a
    // service's address that is no network address shows the sentence as it
    // is in the error overlay, and what it would have written is not.
    // It runs first: while libmpv still loads, the open waits until the
    // video item is in its window. A later screen whose local file starts at
    // once, before the item has a window, loses the picture ("Error opening
    // the selected video_out"), a gap of its own that this test is not about.
    void savedFilePlaysAndRefusedAddressShowsTheSentence()
    {
        if (!media_clips::haveFfmpeg())
            QSKIP("ffmpeg is not installed");
        QTemporaryDir dir;
        const QString clip = media_clips::makeClip(dir.path(), QStringLiteral("Saved film.mp4"), 4);
        QVERIFY(!clip.isEmpty());
        const QString canary = dir.filePath(QStringLiteral("canary.txt"));
        setSoftwareDecoding(false);
        QTemporaryDir data;
        auto script = std::make_shared<FakeBackendScript>();
        auto state = connectedState(data.path(), script);
        QVERIFY(state);
        QPointer<VideoEngine> engine;
        PlayerController::setEngineFactory([&](bool, QObject *parent) {
            MpvEngine::Options options;
            options.audioOutput = "null";
            auto *e = new MpvEngine(options, parent);
            engine = e;
            return e;
        });

        for (bool saved : {true, false}) {
            PlayerRequest *request = saved
                ? PlayerRequest::forFile(clip, QStringLiteral("Saved film"), nullptr)
                : PlayerRequest::forMovie(
                    {QStringLiteral("av://lavfi:nullsrc=s=16x16:d=0.2,metadata=mode=print:file=") + canary, {}},
                    QStringLiteral("Hostile"), nullptr);
            QQmlEngine qml;
            QQuickWindow window;
            window.resize(1280, 720);
            qml.addImportPath(QStringLiteral("qrc:/"));
            QQmlComponent component(&qml, QUrl(QStringLiteral("qrc:/Pelicore/Screens/Player/PlayerScreen.qml")));
            QVERIFY2(component.isReady(), qPrintable(component.errorString()));
            std::unique_ptr<QObject> object(component.createWithInitialProperties(
                {{QStringLiteral("appState"), QVariant::fromValue(state.get())},
                 {QStringLiteral("request"), QVariant::fromValue(request)}}));
            auto *screen = qobject_cast<QQuickItem *>(object.get());
            QVERIFY2(screen, qPrintable(component.errorString()));
            screen->setParentItem(window.contentItem());
            screen->setSize(QSizeF(1280, 720));
            window.show();
            window.requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            auto *player = screen->property("controller").value<PlayerController *>();
            QVERIFY(player && engine);
            if (saved) {
                QTRY_VERIFY2_WITH_TIMEOUT(player->started(),
                                          qPrintable(QStringLiteral("error=%1 pos=%2 playing=%3")
                                                         .arg(engine->state().error.value_or(QStringLiteral("-")))
                                                         .arg(engine->state().position.count())
                                                         .arg(engine->state().playing)),
                                          12'000);
                QTRY_VERIFY_WITH_TIMEOUT(engine->state().position > std::chrono::milliseconds(500), 20'000);
                QVERIFY(!player->hasError());
            } else {
                QTRY_VERIFY(player->hasError());
                QQuickItem *text = findItem(screen, QStringLiteral("playerErrorText"));
                QVERIFY(text);
                QTRY_COMPARE(text->property("text").toString(),
                             QStringLiteral("This stream's address is not a network address, so it was not opened."));
                QTRY_VERIFY(findItem(screen, QStringLiteral("playerError"))->isVisible());
                QImage shot = window.grabWindow();
                QVERIFY(shot.save(shotPath(QStringLiteral("player_refused.png"))));
                QVERIFY(!QFile::exists(canary));
                // The keys are on Retry, and Back leaves the player.
                QTRY_COMPARE(window.activeFocusItem(), findItem(screen, QStringLiteral("playerRetry")));
                QTest::keyClick(&window, Qt::Key_Escape);
                QTRY_VERIFY(player->closed());
            }
            player->close();
            object.reset();
        }
        PlayerController::setEngineFactory({});
    }

    void playsThroughTheProxyAndHidesTheControls()
    {
        if (!media_clips::haveFfmpeg())
            QSKIP("ffmpeg is not installed");
        QTemporaryDir dir;
        QVERIFY(makeHls(dir.path(), 20));
        FakeHttpServer server;
        serveFolder(server, dir.path());
        const QString url = server.url(QStringLiteral("/live/index.m3u8")).toString();

        StreamProxy &proxy = StreamProxy::instance();
        waitFor(proxy.start(), 10'000);
        // Software decoding, as on a machine without a video decoder.
        setSoftwareDecoding(true);
        ManualClock clock;
        clock.setNow(QDateTime::currentDateTimeUtc());

        auto script = std::make_shared<FakeBackendScript>();
        const QDateTime now = clock.now();
        for (int i = 1; i <= 4; ++i) {
            EpgEntry e;
            e.title = QStringLiteral("Evening programme %1").arg(i);
            e.start = now.addSecs(-3600 * i).toLocalTime();
            e.stop = now.addSecs(-3600 * (i - 1) - 300).toLocalTime();
            e.startSeconds = e.start->toSecsSinceEpoch();
            e.stopSeconds = e.stop->toSecsSinceEpoch();
            e.hasArchive = true;
            script->archive.append(e);
        }
        EpgEntry nowOn;
        nowOn.title = QStringLiteral("Test card");
        script->shortEpg.insert(1, {nowOn});
        QTemporaryDir data;
        auto state = connectedState(data.path(), script);
        QVERIFY(state);

        QPointer<VideoEngine> engine;
        QStringList openedUrls;
        PlayerController::setEngineFactory([&](bool, QObject *parent) {
            MpvEngine::Options options;
            options.audioOutput = "null"; // no sound device under Xvfb
            auto *e = new MpvEngine(options, parent);
            e->setUrlWrapper([&openedUrls](const QString &u) {
                const QString wrapped = StreamProxy::instance().wrap(u);
                openedUrls << wrapped;
                return wrapped;
            });
            engine = e;
            return e;
        });

        LiveChannel channel;
        channel.id = 1;
        channel.name = QStringLiteral("Test Channel");
        channel.number = 1;
        channel.hasArchive = true;
        auto *request = PlayerRequest::forChannel({url, {}}, channel, {channel}, nullptr);

        QQmlEngine qml;
        QQuickWindow window;
        window.resize(1280, 720);
        qml.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&qml, QUrl(QStringLiteral("qrc:/Pelicore/Screens/Player/PlayerScreen.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(component.createWithInitialProperties(
            {{QStringLiteral("appState"), QVariant::fromValue(state.get())},
             {QStringLiteral("request"), QVariant::fromValue(request)}}));
        auto *screen = qobject_cast<QQuickItem *>(object.get());
        QVERIFY2(screen, qPrintable(component.errorString()));
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(1280, 720));
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        auto *player = screen->property("controller").value<PlayerController *>();
        QVERIFY(player);
        QVERIFY(engine);
        QVERIFY(!player->libmpvMode());
        // The picture arrives well within the start time (the start timer is
        // on the test's clock, so it cannot have re-opened meanwhile).
        QTRY_VERIFY_WITH_TIMEOUT(player->started(), 12'000);
        QVERIFY(!player->hasError());
        QCOMPARE(openedUrls.size(), 1); // opened once, through the proxy
        QVERIFY(openedUrls.first().startsWith(QStringLiteral("http://127.0.0.1:%1/p?").arg(proxy.port())));
        QVERIFY(server.requestCount("/live/index.m3u8") >= 1);
        auto *video = qobject_cast<MpvVideoItem *>(findItem(screen, QStringLiteral("playerVideo")));
        QVERIFY(video);
        QTRY_VERIFY_WITH_TIMEOUT(video->ready(), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(engine->state().position > std::chrono::milliseconds(1000), 20'000);

        QQuickItem *controls = findItem(screen, QStringLiteral("playerControls"));
        QVERIFY(controls);
        QVERIFY(controls->isVisible());
        QCOMPARE(player->nowTitle(), QStringLiteral("Now: Test card"));
        QQuickItem *playPause = findItem(screen, QStringLiteral("playerPlayPause"));
        QVERIFY(playPause && playPause->hasActiveFocus()); // focused first
        QImage shot = window.grabWindow();
        QVERIFY(shot.save(shotPath(QStringLiteral("player_controls.png"))));

        // The catch-up sheet over the playing stream.
        player->openCatchup();
        QQuickItem *list = nullptr;
        QTRY_VERIFY((list = findItem(screen, QStringLiteral("catchupList"))) && list->property("count").toInt() == 4);
        QTRY_VERIFY(list->hasActiveFocus());
        QTest::qWait(300);
        shot = window.grabWindow();
        QVERIFY(shot.save(shotPath(QStringLiteral("player_catchup.png"))));
        QQuickItem *sheet = findItem(screen, QStringLiteral("catchupSheet"));
        QVERIFY(sheet);
        QMetaObject::invokeMethod(sheet, "dismissed");
        QTRY_VERIFY(!findItem(screen, QStringLiteral("catchupSheet")));
        // Dismissed: nothing chosen, the player goes on as it was.
        QVERIFY(player->liveMode());
        QCOMPARE(player->title(), QStringLiteral("Test Channel"));
        QCOMPARE(openedUrls.size(), 1);

        // Controls go 4 seconds after the last control action.
        player->touch();
        clock.advance(3999);
        QVERIFY(player->controlsVisible());
        clock.advance(1);
        QVERIFY(!player->controlsVisible());
        QTRY_VERIFY(!controls->isVisible()); // after the 200 ms fade
        QVERIFY(!player->hasError());

        player->close();
        QVERIFY(!engine || !player->engine());
        object.reset();
        PlayerController::setEngineFactory({});
        proxy.stop();
    }

};

QTEST_MAIN(XvfbPlayerScreen)
#include "xvfb_player_screen.moc"
