// Building whole Xtream lists (100,000 channels, 300,000 movies) from the
// body: our time against node's JSON.parse of the same body in the same run,
// the longest stall of the UI thread meanwhile, and the memory of the built
// list, and the page faults of the first build (fresh memory is much of the
// cost); the generic tree path beside it; the UI stall beside a worker that
// only spins, as a reference for what the machine's load alone costs; sorting
// 100,000 movies.
#include "domain/records.h"
#include "domain/sort.h"
#include "net/json_decode.h"
#include "providers/xtream/xtream_records.h"
#include "support/wait_for.h"
#include "synthetic_lists.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <vector>

namespace {

QList<LiveChannel> buildChannels(const QJsonValue &value)
{
    QList<LiveChannel> list;
    const QJsonArray array = value.toArray();
    list.reserve(array.size());
    for (const QJsonValue &v : array)
        list.append(xtream::channelOf(v.toObject()));
    return list;
}

// Measures the longest gap between ticks of a 5 ms UI timer while work runs.
struct StallProbe
{
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    StallProbe()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed();
            longest = qMax(longest, now - last);
            last = now;
        });
        clock.start();
        timer.start();
    }
    qint64 finish()
    {
        longest = qMax(longest, clock.elapsed() - last);
        timer.stop();
        return longest;
    }
};

// Page faults of the whole process so far (every thread).
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

long rssKb()
{
    FILE *f = fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        if (fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        fclose(f);
    }
    return resident * 4;
}

// Milliseconds node's JSON.parse takes for the body (median of five parses in
// one process, reading the file excluded); negative when node is absent.
double nodeParseMs(const QByteArray &body, QString *note)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        *note = QStringLiteral("node not found: no comparison");
        return -1;
    }
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("body.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size())
        return -1;
    file.close();
    const QString script = QStringLiteral(
        "const fs=require('fs');const text=fs.readFileSync(process.argv[1],'utf8');const t=[];let n=0;"
        "for(let i=0;i<5;i++){const s=process.hrtime.bigint();const v=JSON.parse(text);"
        "t.push(Number(process.hrtime.bigint()-s)/1e6);n=v.length;}"
        "t.sort((a,b)=>a-b);console.log(t[2]+' '+n);");
    QProcess process;
    process.start(node, {QStringLiteral("-e"), script, file.fileName()});
    if (!process.waitForFinished(300'000) || process.exitCode() != 0) {
        *note = QStringLiteral("node failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return -1;
    }
    const QList<QByteArray> words = process.readAllStandardOutput().trimmed().split(' ');
    *note = QStringLiteral("node ") + QString::fromLocal8Bit(words.value(1)) + QStringLiteral(" items");
    return words.value(0).toDouble();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Builds the list from `body` once per iteration, through the worker as the
// clients do, and reports time, UI stall and the memory the first list holds.
template <typename T>
void measureBuild(benchmark::State &state, const QByteArray &body, qsizetype expected,
                  std::function<QList<T>(const QByteArray &)> build, bool compareWithNode)
{
    state.counters["body_MB"] = double(body.size()) / 1e6;
    qint64 worstStall = 0;
    bool first = true;
    std::vector<double> times;
    QList<T> kept; // the first list stays alive, so later runs cannot reuse its memory
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const long before = rssKb();
        state.ResumeTiming();
        const long faultsBefore = minorFaults();
        QElapsedTimer elapsed;
        elapsed.start();
        StallProbe probe;
        QList<T> list = waitFor(buildOffUi<QList<T>>(body, build), 300'000);
        times.push_back(double(elapsed.nsecsElapsed()) / 1e6);
        worstStall = qMax(worstStall, probe.finish());
        state.PauseTiming();
        if (first) {
            // The first build meets a heap that has not held a list yet.
            state.counters["first_ms"] = times.back();
            state.counters["first_page_faults_k"] = double(minorFaults() - faultsBefore) / 1000.0;
            // Growth of the resident set from the first build, once the heap has handed
            // back what the decoding used: what the list itself holds.
            malloc_trim(0);
            state.counters["list_RSS_MB"] = double(rssKb() - before) / 1024.0;
            kept = list;
            first = false;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(list.size());
        if (list.size() != expected)
            state.SkipWithError("wrong record count");
    }
    state.counters["ui_stall_ms"] = double(worstStall);
    const double ours = median(times);
    state.counters["ours_median_ms"] = ours;
    if (!compareWithNode)
        return;
    QString note;
    const double node = nodeParseMs(body, &note);
    state.SetLabel(note.toStdString());
    if (node > 0) {
        state.counters["node_parse_ms"] = node;
        state.counters["ours_per_node"] = ours / node;
    }
}

void BM_LiveStreamsFastPath(benchmark::State &state)
{
    static const QByteArray body = syntheticLiveStreams(100'000);
    measureBuild<LiveChannel>(state, body, 100'000, &xtream::channels, true);
}
BENCHMARK(BM_LiveStreamsFastPath)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_LiveStreamsTreePath(benchmark::State &state)
{
    static const QByteArray body = syntheticLiveStreams(100'000);
    measureBuild<LiveChannel>(
        state, body, 100'000,
        [](const QByteArray &b) { return buildChannels(jsondecode::decodeNow(b)); }, false);
}
BENCHMARK(BM_LiveStreamsTreePath)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_VodStreamsFastPath(benchmark::State &state)
{
    static const QByteArray body = syntheticVodStreams(300'000);
    measureBuild<Movie>(state, body, 300'000, &xtream::movies, true);
}
BENCHMARK(BM_VodStreamsFastPath)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_VodStreamsTreePath(benchmark::State &state)
{
    static const QByteArray body = syntheticVodStreams(300'000);
    measureBuild<Movie>(state, body, 300'000, [](const QByteArray &b) { return recordlists::tree::read(jsondecode::decodeNow(b), xtream::MovieList{}); }, false);
}
BENCHMARK(BM_VodStreamsTreePath)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The UI stall while a worker only spins for about as long as the channel
// list (800 ms) or the movie list (2000 ms) takes to build: the part of
// ui_stall_ms the machine's load causes alone.
void BM_StallBesideSpinningWorker(benchmark::State &state)
{
    const qint64 spinMs = state.range(0);
    qint64 worstStall = 0;
    for (auto _ : state) {
        StallProbe probe;
        std::function<int()> spin = [spinMs] {
            QElapsedTimer clock;
            clock.start();
            int rounds = 0;
            while (clock.elapsed() < spinMs)
                ++rounds;
            return rounds;
        };
        benchmark::DoNotOptimize(waitFor(jsondecode::runOnWorker<int>(std::move(spin)), 300'000));
        worstStall = qMax(worstStall, probe.finish());
    }
    state.counters["ui_stall_ms"] = double(worstStall);
}
BENCHMARK(BM_StallBesideSpinningWorker)->Arg(800)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_SortMoviesByName(benchmark::State &state)
{
    QRandomGenerator rng(7);
    QList<Movie> movies;
    movies.reserve(100'000);
    for (int i = 0; i < 100'000; ++i) {
        Movie m;
        m.id = i;
        m.name = QStringLiteral("Title %1 %2").arg(rng.bounded(1'000'000)).arg(i);
        movies.append(m);
    }
    for (auto _ : state) {
        QList<Movie> sorted = applySort(movies, SortMode::nameAsc);
        benchmark::DoNotOptimize(sorted.constData());
    }
}
BENCHMARK(BM_SortMoviesByName)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
