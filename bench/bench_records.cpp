// Building a whole Xtream channel list: decode + records, and how long the UI
// thread is blocked meanwhile; sorting 100,000 movies; memory of the built list.
#include "domain/records.h"
#include "domain/sort.h"
#include "net/json_decode.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>

namespace {

QByteArray syntheticLiveStreams(int count)
{
    QRandomGenerator rng(42);
    QByteArray out;
    out.reserve(count * 290);
    out += '[';
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        const bool stringy = rng.bounded(3) == 0;
        const QByteArray id = QByteArray::number(100000 + i);
        const QByteArray cat = QByteArray::number(1 + rng.bounded(400));
        out += "{\"num\":" + (stringy ? "\"" + QByteArray::number(i + 1) + "\"" : QByteArray::number(i + 1));
        out += ",\"name\":\"Channel " + id + " HD \\u00e9\\/news\"";
        out += ",\"stream_type\":\"live\",\"stream_id\":" + (stringy ? "\"" + id + "\"" : id);
        out += ",\"stream_icon\":\"http:\\/\\/img.example.com\\/logos\\/" + id + ".png\"";
        out += ",\"epg_channel_id\":" + (rng.bounded(2) ? QByteArray("null") : "\"ch" + id + ".example\"");
        out += ",\"added\":\"" + QByteArray::number(1600000000 + i) + "\"";
        out += ",\"category_id\":\"" + cat + "\"";
        if (rng.bounded(4) == 0)
            out += ",\"category_ids\":[" + cat + "," + QByteArray::number(500 + rng.bounded(20)) + "]";
        out += ",\"custom_sid\":null,\"tv_archive\":" + QByteArray(rng.bounded(5) ? "0" : "1");
        out += ",\"direct_source\":\"\",\"tv_archive_duration\":" + QByteArray(stringy ? "\"3\"" : "0");
        out += ",\"thumbnail\":\"\"}";
    }
    out += ']';
    return out;
}

QList<LiveChannel> buildChannels(const QJsonValue &value)
{
    QList<LiveChannel> list;
    const QJsonArray array = value.toArray();
    list.reserve(array.size());
    for (const QJsonValue &v : array)
        list.append(LiveChannel::fromJson(v.toObject()));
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

void BM_LiveStreamsDecodeAndBuild(benchmark::State &state)
{
    const QByteArray body = syntheticLiveStreams(100'000);
    state.counters["body_MB"] = double(body.size()) / 1e6;
    qint64 worstStall = 0;
    bool first = true;
    QList<LiveChannel> kept; // the first list stays alive, so later runs cannot reuse its memory
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const long before = rssKb();
        state.ResumeTiming();
        StallProbe probe;
        QList<LiveChannel> channels =
            waitFor(decodeAndMapOffUi<QList<LiveChannel>>(body, buildChannels), 120'000);
        worstStall = qMax(worstStall, probe.finish());
        state.PauseTiming();
        if (first) {
            // Growth of the resident set from the first build, once the heap has handed
            // back what the decoded document used: what the list itself holds.
            malloc_trim(0);
            state.counters["list_RSS_MB"] = double(rssKb() - before) / 1024.0;
            kept = channels;
            first = false;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(channels.size());
        if (channels.size() != 100'000)
            state.SkipWithError("wrong channel count");
    }
    state.counters["ui_stall_ms"] = double(worstStall);
}
BENCHMARK(BM_LiveStreamsDecodeAndBuild)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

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
