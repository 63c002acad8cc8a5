// Stalker portal client against a slow portal running on its own thread:
//  - the movie pager on 10,000 movies in pages of 14 with 40 ms per request,
//    asking for `newest` on a portal that lists oldest first (the plan runs
//    backwards): time, portal requests and request rounds of the first window
//    of 42 and of the next three;
//  - a 60,000-channel get_all_channels answer: login-to-channel-list time and
//    the longest stall of the UI thread meanwhile.
#include "net/json_decode.h"
#include "providers/stalker/stalker_api.h"
#include "providers/stalker/stalker_records.h"
#include "support/fake_portal.h"
#include "support/stalker_test_util.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <chrono>
#include <mutex>
#include <vector>

namespace {

constexpr int kMovies = 10'000;
constexpr int kPageRows = 14;
constexpr int kLatencyMs = 40;
constexpr int kWindow = 42;
constexpr int kChannels = 60'000;

using Clock = std::chrono::steady_clock;

// CPU time this thread has used: a gap between probe ticks during which it
// grew by as much was our own work; a gap without it was the scheduler.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// A FakePortal living on its own thread, so serving big or slow answers
// never shows up as a stall of the client's thread.
class PortalThread
{
public:
    explicit PortalThread(std::function<void(FakePortal &)> setup)
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(&m_context, [this, setup]() {
            m_portal = new FakePortal;
            setup(*m_portal);
        }, Qt::BlockingQueuedConnection);
    }
    ~PortalThread()
    {
        QMetaObject::invokeMethod(&m_context, [this]() { delete m_portal; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    QString baseUrl() const { return m_portal->baseUrl(); }

private:
    QThread m_thread;
    QObject m_context;
    FakePortal *m_portal = nullptr;
};

// Page requests seen by the portal: page number and arrival time.
struct PageLog
{
    std::mutex mutex;
    std::vector<std::pair<int, Clock::time_point>> pages;

    void add(int page)
    {
        std::lock_guard lock(mutex);
        pages.emplace_back(page, Clock::now());
    }
    std::vector<std::pair<int, Clock::time_point>> take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(pages, {});
    }
};

// Requests that arrive within half a latency of each other form one round.
int roundsOf(std::vector<std::pair<int, Clock::time_point>> pages)
{
    std::sort(pages.begin(), pages.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    int rounds = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i == 0 || pages[i].second - pages[i - 1].second > std::chrono::milliseconds(kLatencyMs / 2))
            ++rounds;
    }
    return rounds;
}

FakeResponse moviePage(int p)
{
    QJsonArray data;
    for (int k = (p - 1) * kPageRows; k < p * kPageRows && k < kMovies; ++k) {
        const int id = k + 1; // oldest first
        data.append(QJsonObject{{"id", QString::number(id)},
                                {"name", QStringLiteral("Movie %1").arg(id)},
                                {"added", QStringLiteral("2020-01-01 %1").arg(id, 6, 10, QLatin1Char('0'))},
                                {"screenshot_uri", QStringLiteral("/stalker_portal/screenshots/%1.jpg").arg(id)},
                                {"rating_imdb", "7.1"},
                                {"cmd", QStringLiteral("/media/%1.mpg").arg(id)}});
    }
    return FakePortal::js(QJsonObject{{"total_items", QString::number(kMovies)}, {"max_page_items", kPageRows}, {"data", data}});
}

// The four windows of 42, newest first: time, requests and rounds of each.
void BM_MovieWindowsNewestOnOldestFirstPortal(benchmark::State &state)
{
    PageLog log;
    PortalThread portal([&log](FakePortal &p) {
        p.latencyMs = kLatencyMs;
        p.on("vod", "get_ordered_list", [&log](const PortalCall &c) {
            const int page = c.param("p").toInt();
            log.add(page);
            return moviePage(page);
        });
    });
    std::vector<double> ms[4];
    int requests[4] = {}, rounds[4] = {}, pagesCovered[4] = {};
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        StalkerApi api(stalkertest::profileFor(portal.baseUrl()), stalkertest::shortTiming());
        stalkertest::run(api.login());
        log.take();
        state.ResumeTiming();
        for (int w = 0; w < 4; ++w) {
            MoviesQuery q;
            q.sort = SortMode::newest;
            q.offset = w * kWindow;
            q.limit = kWindow;
            const auto start = Clock::now();
            const PagedResult<Movie> r = stalkertest::run(api.moviesPaged(q));
            ms[w].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            const auto pages = log.take();
            requests[w] = int(pages.size());
            rounds[w] = roundsOf(pages);
            // Portal pages holding rows [T - offset - 42, T - offset).
            const int first = (kMovies - q.offset - kWindow) / kPageRows + 1;
            const int last = (kMovies - q.offset - 1) / kPageRows + 1;
            pagesCovered[w] = last - first + 1;
            ok = ok && r.items.size() == kWindow && r.items.first().id == kMovies - q.offset
                && r.items.last().id == kMovies - q.offset - kWindow + 1;
        }
    }
    if (!ok)
        state.SkipWithError("a window came back wrong");
    for (int w = 0; w < 4; ++w) {
        std::sort(ms[w].begin(), ms[w].end());
        const std::string n = "w" + std::to_string(w + 1);
        state.counters[n + "_median_ms"] = ms[w][ms[w].size() / 2];
        state.counters[n + "_requests"] = requests[w];
        state.counters[n + "_rounds"] = rounds[w];
        state.counters[n + "_pages_covered"] = pagesCovered[w];
    }
    state.counters["latency_ms"] = kLatencyMs;
}
BENCHMARK(BM_MovieWindowsNewestOnOldestFirstPortal)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

QByteArray channelsBody()
{
    QByteArray out;
    out.reserve(qsizetype(kChannels) * 260);
    out += R"({"js":{"total_items":)" + QByteArray::number(kChannels) + R"(,"max_page_items":14,"data":[)";
    for (int i = 1; i <= kChannels; ++i) {
        if (i > 1)
            out += ',';
        const QByteArray n = QByteArray::number(i);
        out += R"({"id":")" + n + R"(","name":"Channel )" + n + R"( HD","number":")" + n
            + R"(","censored":"0","cmd":"ffrt http:\/\/localhost\/ch\/)" + n + R"(_","tv_genre_id":")"
            + QByteArray::number(i % 40 + 1) + R"(","logo":")" + n + R"(.png","enable_tv_archive":"0","xmltv_id":"ch)" + n
            + R"(","status":"1"})";
    }
    out += "]}}";
    return out;
}

// Login, then the whole channel list; a 1 ms timer on the client's thread
// measures the longest time the thread did not get to run it (wall clock),
// and the most CPU time the thread spent between two ticks (its own work).
void BM_LoginToChannelList60k(benchmark::State &state)
{
    const QByteArray body = channelsBody();
    PortalThread portal([&body](FakePortal &p) { p.on("itv", "get_all_channels", FakeResponse::json(body)); });
    std::vector<double> ms, stalls, stallAt, loginMs, busy;
    bool ok = true;
    for (auto _ : state) {
        StalkerApi api(stalkertest::profileFor(portal.baseUrl()), stalkertest::shortTiming());
        Clock::time_point lastTick = Clock::now();
        const auto start = Clock::now();
        double worst = 0, worstAt = 0, worstBusy = 0;
        double lastCpu = threadCpuMs();
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&]() {
            const auto now = Clock::now();
            const double gap = std::chrono::duration<double, std::milli>(now - lastTick).count();
            if (gap > worst) {
                worst = gap;
                worstAt = std::chrono::duration<double, std::milli>(now - start).count();
            }
            lastTick = now;
            const double cpu = threadCpuMs();
            worstBusy = std::max(worstBusy, cpu - lastCpu);
            lastCpu = cpu;
        });
        probe.start();
        stalkertest::run(api.login());
        loginMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const QList<LiveChannel> channels = stalkertest::run(api.liveChannels());
        probe.stop();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        stalls.push_back(worst);
        stallAt.push_back(worstAt);
        busy.push_back(worstBusy);
        ok = ok && channels.size() == kChannels;
    }
    if (!ok)
        state.SkipWithError("wrong number of channels");
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    const auto worst = std::max_element(stalls.begin(), stalls.end());
    state.counters["max_ui_stall_ms"] = *worst;
    state.counters["median_ui_stall_ms"] = [&] { auto c = stalls; std::sort(c.begin(), c.end()); return c[c.size() / 2]; }();
    state.counters["worst_stall_at_ms"] = stallAt[size_t(worst - stalls.begin())];
    state.counters["max_ui_busy_ms"] = *std::max_element(busy.begin(), busy.end());
    state.counters["login_done_ms"] = loginMs[size_t(worst - stalls.begin())];
    state.counters["body_MB"] = double(body.size()) / 1e6;
}
BENCHMARK(BM_LoginToChannelList60k)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The decode-and-build part alone (worker thread), without the transfer.
void BM_ChannelDecodeAndBuildOnly(benchmark::State &state)
{
    const QByteArray body = channelsBody();
    bool ok = true;
    for (auto _ : state) {
        std::function<QList<LiveChannel>(const QJsonValue &)> map = [](const QJsonValue &v) {
            QList<LiveChannel> out;
            const QJsonArray data = v.toObject().value("js").toObject().value("data").toArray();
            out.reserve(data.size());
            for (const QJsonValue &e : data)
                out.append(stalker::channelOf(e.toObject(), QStringLiteral("http://portal")));
            return out;
        };
        const QList<LiveChannel> channels = stalkertest::run(decodeAndMapOffUi<QList<LiveChannel>>(body, map));
        ok = ok && channels.size() == kChannels;
    }
    if (!ok)
        state.SkipWithError("wrong number of channels");
}
BENCHMARK(BM_ChannelDecodeAndBuildOnly)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Reference for the stall figure: the same probe while the thread has
// nothing to do, showing what the shared machine itself costs.
void BM_IdleStallReference(benchmark::State &state)
{
    std::vector<double> stalls;
    for (auto _ : state) {
        Clock::time_point lastTick = Clock::now();
        double worst = 0;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&]() {
            const auto now = Clock::now();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(now - lastTick).count());
            lastTick = now;
        });
        probe.start();
        QEventLoop loop;
        QTimer::singleShot(1500, &loop, &QEventLoop::quit);
        loop.exec();
        stalls.push_back(worst);
    }
    state.counters["max_idle_stall_ms"] = *std::max_element(stalls.begin(), stalls.end());
}
BENCHMARK(BM_IdleStallReference)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
