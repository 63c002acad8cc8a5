// Resuming a film where it was stopped, side by side with opening the same
// film cold, both as a saved film (an ffmpeg-made 720p MP4, software
// decoding) in the player screen:
//
//  - cold_open: the player screen in its window is given the film, nothing
//    to resume, until the first frame drawn after the picture arrived (the
//    reference)
//  - resume: the screen given the film, the question shown (not timed); from
//    "Resume" until the first frame drawn at the stopped place (30 s in)
//  - start_over: as resume, but "Start over", until the first drawn frame
//
// Each is the median of 5 runs. Goal: resume <= 1.3 x cold_open. Needs an X
// server (run under xvfb-run).
#include "core/software_decoding.h"
#include "screens/player/player_controller.h"
#include "state/app_state.h"
#include "ui/player_request.h"

#include "support/fake_backend.h"
#include "support/media_clips.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>

#include "pelicore_qml_plugins.h"

namespace {

constexpr qint64 kStoppedAtMs = 30'000;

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

struct Fixture
{
    QTemporaryDir dir;
    QTemporaryDir data;
    std::shared_ptr<FakeBackendScript> script = std::make_shared<FakeBackendScript>();
    std::unique_ptr<AppState> state;
    QQmlEngine qml;
    std::unique_ptr<QQuickWindow> window;
    std::atomic<int> swaps{0};
    QString film;
    bool ok = false;

    Fixture()
    {
        // Three minutes, a key frame every 10 s as the encoder chooses.
        film = media_clips::makeClip(dir.path(), QStringLiteral("film.mp4"), 180, 1280, 720);
        if (film.isEmpty())
            return;
        setSoftwareDecoding(true);
        state = connectedState(data.path(), script);
        if (!state)
            return;
        window = std::make_unique<QQuickWindow>();
        window->resize(1280, 720);
        QObject::connect(window.get(), &QQuickWindow::frameSwapped, window.get(), [this] { ++swaps; },
                         Qt::DirectConnection);
        window->show();
        qml.addImportPath(QStringLiteral("qrc:/"));
        ok = true;
    }

    WatchItem item() const
    {
        WatchItem i;
        i.serviceId = state->activeServiceId().value_or(QString());
        i.key = WatchProgress::fileKey(QStringLiteral("bench-film"));
        i.title = QStringLiteral("Bench film");
        return i;
    }

    // A player screen in the window, its film not given yet; the caller deletes it.
    std::unique_ptr<QObject> makeScreen(PlayerController **player)
    {
        QQmlComponent component(&qml, QUrl(QStringLiteral("qrc:/Pelicore/Screens/Player/PlayerScreen.qml")));
        std::unique_ptr<QObject> screen(component.createWithInitialProperties(
            {{QStringLiteral("appState"), QVariant::fromValue(state.get())},
             {QStringLiteral("request"), QVariant::fromValue<PlayerRequest *>(nullptr)}}));
        auto *quick = qobject_cast<QQuickItem *>(screen.get());
        if (!quick) {
            qWarning("the player screen could not be made: %s", qPrintable(component.errorString()));
            return nullptr;
        }
        quick->setParentItem(window->contentItem());
        quick->setSize(QSizeF(1280, 720));
        *player = quick->property("controller").value<PlayerController *>();
        return screen;
    }
    // Gives the screen the film: the player opens it, or asks first.
    void giveFilm(QObject *screen)
    {
        auto *request = PlayerRequest::forFile(film, QStringLiteral("Bench film"), &qml);
        request->setWatchItem(item());
        screen->setProperty("request", QVariant::fromValue(request));
    }

    // The picture of the open has come (at `fromMs` or later), then a frame was drawn after it.
    bool waitForDrawnFrame(PlayerController *player, qint64 fromMs)
    {
        if (!spinUntil([&] { return player->started() && player->position() >= fromMs; })) {
            qWarning("no picture: started %d at %lld ms, error \"%s\"", player->started(), player->position(),
                     qPrintable(player->errorText()));
            return false;
        }
        const int seen = swaps;
        return spinUntil([&] { return swaps > seen; });
    }

    void closeScreen(std::unique_ptr<QObject> screen, PlayerController *player)
    {
        if (player)
            player->close();
        screen.reset();
        // The engine goes on a later turn: let it go before the next open.
        QElapsedTimer settle;
        settle.start();
        spinUntil([&] { return settle.elapsed() > 1'000; });
    }
};

Fixture *fixture()
{
    static Fixture *f = new Fixture; // lives for the whole run
    return f;
}

void forget(Fixture *f)
{
    f->state->watchProgress().remove(f->item().serviceId, f->item().key);
}

void cold_open(benchmark::State &state)
{
    Fixture *f = fixture();
    if (!f->ok) {
        state.SkipWithError("the film could not be made");
        return;
    }
    for (auto _ : state) {
        forget(f);
        PlayerController *player = nullptr;
        std::unique_ptr<QObject> screen = f->makeScreen(&player);
        if (!screen || !player) {
            state.SkipWithError("no player screen");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        f->giveFilm(screen.get());
        if (player->watch()->asked() || !f->waitForDrawnFrame(player, 0)) {
            state.SkipWithError("no picture");
            return;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        f->closeScreen(std::move(screen), player);
    }
}

// Opens the screen with the film stopped at 30 s, then times `answer` until
// the first frame drawn at `fromMs` or later.
void answered(benchmark::State &state, bool resume)
{
    Fixture *f = fixture();
    if (!f->ok) {
        state.SkipWithError("the film could not be made");
        return;
    }
    for (auto _ : state) {
        forget(f);
        f->state->watchProgress().record(f->item(), kStoppedAtMs, 180'000, 1);
        PlayerController *player = nullptr;
        std::unique_ptr<QObject> screen = f->makeScreen(&player);
        if (screen)
            f->giveFilm(screen.get());
        if (!screen || !player || !player->watch()->asked()) {
            qWarning("no question: screen %d player %d stored %lld error \"%s\"", bool(screen), bool(player),
                     f->state->watchProgress().resumePosition(f->item().serviceId, f->item().key).value_or(-1),
                     player ? qPrintable(player->errorText()) : "");
            state.SkipWithError("no question");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        if (resume)
            player->watch()->resume();
        else
            player->watch()->startOver();
        // Resumed: the first frame at the place (a second's leeway for the key frame).
        if (!f->waitForDrawnFrame(player, resume ? kStoppedAtMs - 1'000 : 0)) {
            state.SkipWithError("no picture");
            return;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        f->closeScreen(std::move(screen), player);
    }
}

void resume(benchmark::State &state)
{
    answered(state, true);
}

void start_over(benchmark::State &state)
{
    answered(state, false);
}

} // namespace

BENCHMARK(cold_open)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(resume)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(start_over)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
