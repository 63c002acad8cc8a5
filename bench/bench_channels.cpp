// The interface thread beside 100,000 channels and 300,000 movies: the
// longest time it is blocked (a synchronous call, or a gap between turns of
// its event loop while an answer is worked out elsewhere) while the Live TV
// screen's controller
//
//  - loads and opens categories (All, then ten others, one after another),
//  - filters as a search is typed, one keystroke at a time ("channel 123456"),
//
// and while the application logs out of an Xtream service (served from
// 127.0.0.1 by this process) with 300,000 movies cached. Goal: every block
// under 16 ms (one frame).
#include "providers/xtream/xtream_api.h"
#include "providers/xtream/xtream_profile.h"
#include "screens/livetv/channel_list_model.h"
#include "screens/livetv/live_tv_wide_controller.h"
#include "state/app_state.h"

#include "support/fake_backend.h"
#include "support/fake_http_server.h"
#include "support/wait_for.h"
#include "synthetic_lists.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace {

constexpr int kChannels = 100'000;
constexpr int kMovies = 300'000;

// The longest the event loop did not turn, measured by a 1 ms timer, and the
// longest synchronous call timed by `block`.
struct BlockProbe
{
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    double longest = 0;
    BlockProbe()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
        clock.start();
        timer.start();
    }
    void tick()
    {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, double(now - last) / 1e6);
        last = now;
    }
    void block(const std::function<void()> &call)
    {
        tick();
        call();
        tick();
    }
    // Lets the loop turn for `ms`, or until `done` holds.
    void spin(int ms, const std::function<bool()> &done = {})
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && !(done && done())) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            tick();
        }
    }
};

QList<LiveChannel> channels()
{
    QList<LiveChannel> out;
    out.reserve(kChannels);
    for (int i = 0; i < kChannels; ++i) {
        LiveChannel c;
        c.id = 100000 + i;
        c.number = i + 1;
        c.name = QStringLiteral("Channel %1 HD").arg(100000 + i);
        c.categoryId = QString::number(1 + i % 400);
        out.append(c);
    }
    return out;
}

struct LiveFixture
{
    QTemporaryDir data;
    std::shared_ptr<FakeBackendScript> script = std::make_shared<FakeBackendScript>();
    std::unique_ptr<AppState> state;
    LiveFixture()
    {
        script->channels = channels();
        state = connectedState(data.path(), script);
    }
};

LiveFixture &liveFixture()
{
    static LiveFixture f;
    return f;
}

void BM_OpenCategory(benchmark::State &state)
{
    LiveFixture &f = liveFixture();
    double worst = 0;
    for (auto _ : state) {
        LiveTvWideController controller;
        BlockProbe probe;
        probe.block([&] { controller.setAppState(f.state.get()); });
        probe.spin(30'000, [&] { return !controller.loading() && controller.channels()->rowCount() > 0; });
        const int rows = controller.categories()->rowCount();
        for (int row = 1; row <= 10 && row < rows; ++row) {
            probe.block([&] { controller.selectCategory(row); });
            probe.spin(200);
        }
        probe.block([&] { controller.selectCategory(0); });
        probe.spin(500);
        worst = std::max(worst, probe.longest);
    }
    state.counters["ui_max_block_ms"] = worst;
}
BENCHMARK(BM_OpenCategory)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FilterChannelsAsTyped(benchmark::State &state)
{
    LiveFixture &f = liveFixture();
    LiveTvWideController controller;
    controller.setAppState(f.state.get());
    BlockProbe().spin(30'000, [&] { return !controller.loading() && controller.channels()->rowCount() > 0; });
    const QString typed = QStringLiteral("channel 123456");
    double worst = 0;
    int shown = -1;
    for (auto _ : state) {
        BlockProbe probe;
        for (qsizetype n = 1; n <= typed.size(); ++n) {
            probe.block([&] { controller.setSearchText(typed.left(n)); });
            probe.spin(40); // about the pace of typing on a remote
        }
        // The newest query's answer is the one shown.
        probe.spin(5'000, [&] { return controller.channels()->rowCount() == 1; });
        shown = controller.channels()->rowCount();
        probe.block([&] { controller.setSearchText(QString()); });
        probe.spin(2'000, [&] { return controller.channels()->rowCount() == kChannels; });
        worst = std::max(worst, probe.longest);
    }
    if (shown != 1)
        state.SkipWithError("the search did not end on the one matching channel");
    state.counters["ui_max_block_ms"] = worst;
}
BENCHMARK(BM_FilterChannelsAsTyped)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DropCachedMovies(benchmark::State &state)
{
    FakeHttpServer server;
    const QByteArray movies = syntheticVodStreams(kMovies);
    const QByteArray auth = QJsonDocument(QJsonObject{{"user_info", QJsonObject{{"username", "bench"}, {"auth", 1},
                                                                                {"status", "Active"}}}})
                                .toJson(QJsonDocument::Compact);
    server.setHandler([&](const FakeRequest &r) {
        const QString action = r.query().queryItemValue(QStringLiteral("action"));
        if (action.isEmpty())
            return FakeResponse::json(auth);
        if (action == QLatin1String("get_vod_streams"))
            return FakeResponse::json(movies);
        return FakeResponse::json("[]");
    });
    auto profile = std::make_shared<XtreamProfile>();
    profile->host = server.baseUrl();
    profile->username = QStringLiteral("bench");
    profile->password = QStringLiteral("bench");
    double worst = 0;
    for (auto _ : state) {
        QTemporaryDir data;
        AppState app(data.path(), [](const ServiceProfile &p) {
            return std::unique_ptr<IptvBackend>(new XtreamApi(std::make_shared<XtreamProfile>(
                static_cast<const XtreamProfile &>(p))));
        });
        if (!waitFor(app.login(profile), 30'000)) {
            state.SkipWithError("login failed");
            return;
        }
        MoviesQuery query;
        query.limit = 42;
        const PagedResult<Movie> page = waitFor(app.api().moviesPaged(query), 60'000);
        if (page.total != kMovies) {
            state.SkipWithError("the movies were not all cached");
            return;
        }
        BlockProbe probe;
        probe.block([&] { app.logout(); });
        probe.spin(1'000);
        worst = std::max(worst, probe.longest);
    }
    state.counters["ui_max_block_ms"] = worst;
}
BENCHMARK(BM_DropCachedMovies)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
