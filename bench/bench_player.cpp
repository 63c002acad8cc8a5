// The player's time to a picture, side by side with the mpv command, on the
// same live HLS stream (ffmpeg-made, served on 127.0.0.1, software decoding):
//
//  - mpv_command: the whole run of `mpv --frames=1 --vo=null` on the URL
//    (process start included), the reference
//  - player_open: the player screen, its engine already running, re-opens
//    the stream (the LIVE badge) until the first frame drawn after the
//    picture arrived
//  - player_zap: Channel Up to the other channel until its first drawn frame
//
// Each is the median of 5 runs. Goals: player_open <= mpv_command;
// player_zap <= 1.2 x player_open. Needs an X server (run under xvfb-run).
#include "core/software_decoding.h"
#include "proxy/stream_proxy.h"
#include "screens/player/player_controller.h"
#include "state/app_state.h"
#include "ui/player_request.h"

#include "support/fake_backend.h"
#include "support/fake_http_server.h"
#include "support/media_clips.h"
#include "support/wait_for.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>

#include "pelicore_qml_plugins.h"

namespace {

// Runs the event loop until `done` holds or 30 s passed; false on time-out.
bool spinUntil(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 30'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

bool makeLiveHls(const QString &dir, const QString &pattern)
{
    return media_clips::runFfmpeg(
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         pattern + QStringLiteral("=size=1280x720:rate=25"), QStringLiteral("-t"), QStringLiteral("30"),
         QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
         QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-g"), QStringLiteral("50"),
         QStringLiteral("-f"), QStringLiteral("hls"), QStringLiteral("-hls_time"), QStringLiteral("2"),
         QStringLiteral("-hls_list_size"), QStringLiteral("0"), QStringLiteral("-hls_segment_filename"),
         QDir(dir).filePath(QStringLiteral("seg%03d.ts")), QDir(dir).filePath(QStringLiteral("index.m3u8"))});
}

struct Fixture
{
    QTemporaryDir dir;
    FakeHttpServer server;
    QTemporaryDir data;
    std::shared_ptr<FakeBackendScript> script = std::make_shared<FakeBackendScript>();
    std::unique_ptr<AppState> state;
    QQmlEngine qml;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> screen;
    PlayerController *player = nullptr;
    std::atomic<int> swaps{0};
    QString urls[2];
    bool ok = false;

    Fixture()
    {
        for (int i = 0; i < 2; ++i) {
            const QString sub = QDir(dir.path()).filePath(QString::number(i));
            QDir().mkpath(sub);
            if (!makeLiveHls(sub, i == 0 ? QStringLiteral("testsrc2") : QStringLiteral("smptehdbars")))
                return;
        }
        const QString root = dir.path();
        // Served as a live stream: the playlist without its end mark.
        server.setHandler([root](const FakeRequest &request) {
            const QString path = QString::fromUtf8(request.path());
            QFile file(root + path.section(QLatin1Char('/'), 0, -1));
            if (path.contains(QLatin1String("..")) || !file.open(QIODevice::ReadOnly))
                return FakeResponse::text("missing", 404);
            QByteArray body = file.readAll();
            if (path.endsWith(QLatin1String(".m3u8"))) {
                body.replace("#EXT-X-ENDLIST\n", "");
                return FakeResponse::text(body, 200, "application/vnd.apple.mpegurl");
            }
            return FakeResponse::text(body, 200, "video/mp2t");
        });
        for (int i = 0; i < 2; ++i)
            urls[i] = server.url(QStringLiteral("/%1/index.m3u8").arg(i)).toString();

        waitFor(StreamProxy::instance().start(), 10'000);
        setSoftwareDecoding(true);
        QList<LiveChannel> channels;
        for (int i = 0; i < 2; ++i) {
            LiveChannel c;
            c.id = i + 1;
            c.name = QStringLiteral("Channel %1").arg(i + 1);
            c.number = i + 1;
            channels << c;
            script->liveUrls.insert(c.id, urls[i]);
        }
        state = connectedState(data.path(), script);
        if (!state)
            return;

        auto *request = PlayerRequest::forChannel(StreamSource{urls[0], {}}, channels[0], channels, &qml);
        window = std::make_unique<QQuickWindow>();
        window->resize(1280, 720);
        QObject::connect(window.get(), &QQuickWindow::frameSwapped, window.get(), [this] { ++swaps; },
                         Qt::DirectConnection);
        qml.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&qml, QUrl(QStringLiteral("qrc:/Pelicore/Screens/Player/PlayerScreen.qml")));
        screen.reset(component.createWithInitialProperties(
            {{QStringLiteral("appState"), QVariant::fromValue(state.get())},
             {QStringLiteral("request"), QVariant::fromValue(request)}}));
        auto *item = qobject_cast<QQuickItem *>(screen.get());
        if (!item)
            return;
        item->setParentItem(window->contentItem());
        item->setSize(QSizeF(1280, 720));
        window->show();
        player = item->property("controller").value<PlayerController *>();
        ok = player && spinUntil([this] { return player->started(); });
    }

    // Waits for the picture of the new open, then for a frame drawn after it.
    bool waitForDrawnFrame()
    {
        if (!spinUntil([this] { return player->started() && !player->switching(); }))
            return false;
        const int seen = swaps;
        return spinUntil([this, seen] { return swaps > seen; });
    }
};

Fixture *fixture()
{
    static Fixture *f = new Fixture; // lives for the whole run
    return f;
}

void mpv_command(benchmark::State &state)
{
    Fixture *f = fixture();
    if (!f->ok) {
        state.SkipWithError("the test stream could not be set up");
        return;
    }
    for (auto _ : state) {
        QProcess mpv;
        QElapsedTimer timer;
        timer.start();
        mpv.start(QStringLiteral("mpv"), {QStringLiteral("--no-config"), QStringLiteral("--vo=null"),
                                         QStringLiteral("--ao=null"), QStringLiteral("--hwdec=no"),
                                         QStringLiteral("--frames=1"),
                                         QStringLiteral("--demuxer-lavf-o=extension_picky=0"), f->urls[0]});
        // The fake server answers on this thread, so keep the loop turning.
        if (!spinUntil([&mpv] { return mpv.state() == QProcess::NotRunning; }) || mpv.exitCode() != 0) {
            state.SkipWithError("mpv did not play the stream");
            return;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

// Times `action` until the first frame drawn after the new picture.
void timeToPicture(benchmark::State &state, const std::function<void(PlayerController *)> &action)
{
    Fixture *f = fixture();
    if (!f->ok) {
        state.SkipWithError("the test stream could not be set up");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        action(f->player);
        if (!f->waitForDrawnFrame()) {
            state.SkipWithError("no picture");
            return;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

void player_open(benchmark::State &state)
{
    timeToPicture(state, [](PlayerController *player) { player->jumpToLiveEdge(); });
}

void player_zap(benchmark::State &state)
{
    timeToPicture(state, [](PlayerController *player) { player->handleKey(Qt::Key_ChannelUp); });
}

} // namespace

BENCHMARK(mpv_command)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(player_open)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(player_zap)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
