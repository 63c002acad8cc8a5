// Opening a 300,000-entry M3U playlist (about 98 MB) and a 200 MB XMLTV guide,
// each beside a reference run on the same file in the same run: the npm
// packages iptv-playlist-parser and @iptv/xmltv under node, installed by this
// benchmark into the build folder (never a project dependency).
//
// Counters: ui_max_block_ms is the longest time the event loop did not turn
// while the playlist was read; peak_extra_mb is the most resident memory above
// the level before the guide was loaded; heap_extra_mb is the heap still in use
// after it was loaded, above the level before.
#include "core/clock.h"
#include "providers/m3u/inflating_device.h"
#include "providers/m3u/m3u_api.h"
#include "providers/m3u/m3u_catalog.h"
#include "providers/m3u/m3u_parser.h"
#include "providers/m3u/xmltv_guide.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// The timed playlist, and the size real providers send (about 520 MB), read
// once for its memory: both below the client's cap of 2,000,000 entries.
constexpr int kEntries = 300'000;
constexpr int kHugeEntries = 1'700'000;
constexpr int kGuideChannels = 3'000;
// Counted in bytes already flushed, so the guide ends a little above this size.
constexpr qint64 kGuideBytes = 200LL * 1024 * 1024;

// Set in main() before anything calls dataPath(); both the data files and the node packages lie
// below it.
QString g_dir;
// Set when the node packages cannot be had. nodeMs() then returns -1 and the reference benchmarks
// are reported as skipped.
bool g_noReference = false;

QString dataPath(const char *name)
{
    return g_dir + QLatin1Char('/') + QString::fromLatin1(name);
}

// Writes a playlist that depends only on the number of entries, so every run reads the same text.
// Of ten entries, one has a film address, one a series address and eight a live one.
void writePlaylist(const QString &path, int entries)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write the playlist");
    // The order matters: index 3 is the film group and index 6 the series group, matching the i %
    // 10 cases below. Some names hold "|" or ";", characters that also serve as separators.
    static const char *groups[] = {"News", "Sports | Europe", "Kids", "Movies | Action", "Documentary",
                                   "Music", "Series | Drama", "Entertainment", "Regional;Local", "Cinema HD"};
    QByteArray chunk;
    chunk += "#EXTM3U url-tvg=\"https://guide.example.com/xmltv.xml.gz\" tvg-shift=\"0\"\n";
    for (int i = 0; i < entries; ++i) {
        const QByteArray n = QByteArray::number(i);
        const char *group = groups[i % 10];
        QByteArray name = "Channel " + n + " HD";
        QByteArray url = "https://stream.example-provider.com/live/subscriber4711/Pa55w0rd/" + n + ".m3u8?token=a81f9c0e";
        if (i % 10 == 3) {
            name = "Movie Title Number " + n + " (2019)";
            url = "https://vod.example-provider.com/movie/subscriber4711/Pa55w0rd/" + n + ".mkv";
        } else if (i % 10 == 6) {
            // Entry 1006 becomes "Show 2 S06E18": 1006 / 500 = 2, 1006 % 7 + 1 = 6 and 1006 % 23 +
            // 1 = 18. Each show gets 50 entries, one in ten of its 500.
            name = "Show " + QByteArray::number(i / 500) + " S0" + QByteArray::number(i % 7 + 1) + "E"
                + QByteArray::number(i % 23 + 1);
            url = "https://vod.example-provider.com/series/subscriber4711/Pa55w0rd/" + n + ".mp4";
        }
        chunk += "#EXTINF:-1 tvg-id=\"ch" + n + ".example\" tvg-name=\"" + name + "\" tvg-logo=\"https://logos.example.com/images/channels/"
            + n + "/logo_large.png\" group-title=\"" + group + "\" tvg-chno=\"" + n + "\"";
        // The braces are written out as they stand; they are part of the archive address template
        // and are not filled in here.
        if (i % 4 == 0)
            chunk += " catchup=\"default\" catchup-days=\"7\" catchup-source=\"https://archive.example.com/" + n
                + "/video-{utc}-{duration}.m3u8?token=a81f9c0e\"";
        // The quoted value contains a comma, so on these lines the title does not begin after the
        // first comma.
        if (i % 50 == 0)
            chunk += " user-agent=\"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko)\"";
        chunk += "," + name + "\n";
        // This option line stands between an entry's #EXTINF line and its address, so the address
        // is not always the very next line.
        if (i % 50 == 1)
            chunk += "#EXTVLCOPT:http-referrer=https://www.example-provider.com/\n";
        chunk += url + "\n";
        // Text goes out in pieces of about 1 MiB, so even the huge playlist is never held in
        // memory as a whole.
        if (chunk.size() > (1 << 20)) {
            out.write(chunk);
            chunk.clear();
        }
    }
    out.write(chunk);
}

// The date is formed in UTC so that it agrees with the fixed +0000 offset.
QByteArray xmltvTime(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
        + " +0000";
}

// Writes the channel list first, then programmes slot by slot until the size is reached.
void writeGuide(const QString &path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write the guide");
    QByteArray chunk = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv generator-info-name=\"bench\">\n";
    // Two thirds of the guide's channels are in the playlist, the rest are not.
    auto channelId = [](int c) {
        // Channel 1 becomes "ch4.example", an id the playlist also has; channel 2 becomes
        // "other2.example", which it does not.
        return c % 3 == 2 ? "other" + QByteArray::number(c) + ".example" : "ch" + QByteArray::number(c * 4) + ".example";
    };
    for (int c = 0; c < kGuideChannels; ++c)
        chunk += "  <channel id=\"" + channelId(c) + "\">\n    <display-name lang=\"en\">Channel " + QByteArray::number(c)
            + "</display-name>\n    <icon src=\"https://logos.example.com/" + QByteArray::number(c) + ".png\" />\n  </channel>\n";
    out.write(chunk);
    chunk.clear();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // 200 MB over 3,000 channels is about three days of programmes. They start
    // two days back so that all of them lie in the days the client keeps (seven
    // back, two ahead): the guide is read and kept, not mostly skipped.
    qint64 start = now - 2 * 86400;
    // Rounded down to a full half hour, the length of a programme: 1,000,000 becomes 999,000. The
    // slot number slot / 1800 in the titles is then exact.
    start -= start % 1800;
    qint64 written = 0;
    // The time is the outer loop, so one channel's programmes are spread over the whole file and a
    // reader has to gather them from there. Both loops test the size, so the last slot may hold
    // only some of the channels.
    for (qint64 slot = start; written < kGuideBytes; slot += 1800) {
        for (int c = 0; c < kGuideChannels && written < kGuideBytes; ++c) {
            const QByteArray n = QByteArray::number(slot / 1800 + c);
            chunk += "  <programme start=\"" + xmltvTime(slot) + "\" stop=\"" + xmltvTime(slot + 1800) + "\" channel=\""
                + channelId(c) + "\">\n    <title lang=\"en\">Programme " + n + "</title>\n"
                + "    <sub-title lang=\"en\">Episode " + n + "</sub-title>\n"
                + "    <desc lang=\"en\">A description of programme " + n
                + " that runs long enough to look like a real one, with people, places &amp; plots.</desc>\n"
                + "    <category lang=\"en\">Drama</category>\n    <episode-num system=\"xmltv_ns\">1.4.</episode-num>\n"
                + "  </programme>\n";
            if (chunk.size() > (1 << 20)) {
                written += out.write(chunk);
                chunk.clear();
            }
        }
    }
    // Sent with whatever is left in the buffer, so the document is complete even when the size
    // limit ends a slot early.
    chunk += "</tv>\n";
    out.write(chunk);
}

// True when both reference packages are in place. An earlier install is used as it is, without npm
// or the network.
bool ensureNodePackages()
{
    const QString prefix = dataPath("npm");
    // Both folders are required, so an install that got only one of them is tried again.
    if (QFile::exists(prefix + QStringLiteral("/node_modules/iptv-playlist-parser"))
        && QFile::exists(prefix + QStringLiteral("/node_modules/@iptv/xmltv")))
        return true;
    if (QStandardPaths::findExecutable(QStringLiteral("npm")).isEmpty()) {
        std::fprintf(stderr, "npm not found (scripts/install-deps.sh bench installs it): no reference run\n");
        return false;
    }
    std::fprintf(stderr, "installing the reference parsers iptv-playlist-parser and @iptv/xmltv from the npm "
                         "registry into %s (once)\n", qPrintable(prefix));
    QDir().mkpath(prefix);
    QProcess npm;
    npm.setProcessChannelMode(QProcess::ForwardedChannels);
    // --prefix puts the packages below the data folder, where the scripts look for them.
    npm.start(QStringLiteral("npm"), {QStringLiteral("install"), QStringLiteral("--prefix"), prefix,
                                      QStringLiteral("--no-audit"), QStringLiteral("--no-fund"),
                                      QStringLiteral("iptv-playlist-parser"), QStringLiteral("@iptv/xmltv")});
    // False if npm does not start, takes more than five minutes or reports an error.
    return npm.waitForFinished(300'000) && npm.exitCode() == 0;
}

// Runs a node script that prints the milliseconds its work took; -1 on failure.
double nodeMs(const QByteArray &script, const QString &file)
{
    // Callers treat every negative result as a failure and skip their benchmark.
    if (g_noReference)
        return -1;
    // The .mjs ending makes node read the script as an ES module, which its import lines need. The
    // file is written afresh on each call, as both references share the name.
    const QString path = dataPath("reference.mjs");
    QFile js(path);
    js.open(QIODevice::WriteOnly);
    js.write(script);
    js.close();
    QProcess node;
    // The scripts build the path to the packages from the working directory, so it has to be the
    // folder that holds npm/.
    node.setWorkingDirectory(g_dir);
    // The heap limit is raised to 8 GB because the parsers hold the whole file and its result in
    // memory. The script finds the data file in process.argv[2], after node and the script itself.
    node.start(QStringLiteral("node"), {QStringLiteral("--max-old-space-size=8192"), path, file});
    if (!node.waitForFinished(600'000) || node.exitCode() != 0) {
        std::fprintf(stderr, "node failed: %s\n", node.readAllStandardError().constData());
        return -1;
    }
    // The script times only its own reading and parsing, so the start of node and the loading of
    // the package are left out.
    return node.readAllStandardOutput().trimmed().toDouble();
}

// In kB, so callers divide by 1024 for MB. The sampler threads call it too; it opens its own file
// each time and shares no state. It returns 0 when nothing can be read.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Bytes the allocator has handed out and not had back, in every arena. Unlike
// the resident size it also counts allocations placed in heap pages that were
// already resident (freed, but not returned to the system, before loading).
size_t liveHeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    // uordblks covers the blocks in use within the arenas; large blocks that are mapped on their
    // own are counted only in hblkhd.
    return info.uordblks + info.hblkhd;
}

void BM_PlaylistPelicore(benchmark::State &state)
{
    QTemporaryDir cache;
    for (auto _ : state) {
        auto profile = std::make_shared<M3uProfile>();
        profile->playlist = dataPath("playlist-300000.m3u");
        profile->guide = dataPath("missing-guide.xml"); // the guide is measured on its own
        M3uApi api(profile, cache.path());
        // A timer asks for a tick every millisecond, and restart() returns the time since the last
        // one. If the loop is held up for 40 ms, the next tick comes that much late and the gap is
        // recorded. An idle loop also gives about 1 ms, so the figure is never meant to be 0.
        QElapsedTimer turn;
        qint64 worst = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&]() {
            worst = std::max(worst, turn.restart());
        });
        QElapsedTimer total;
        total.start();
        // The stopwatch must run before the first tick, which restarts it.
        turn.start();
        tick.start();
        QList<LiveChannel> channels;
        try {
            waitFor(api.login(), 600'000);
            channels = waitFor(api.liveChannels(), 600'000);
        } catch (const std::exception &e) {
            const std::string why = std::string("the playlist was not read: ") + e.what();
            // After SkipWithError() the benchmark must leave the loop, hence the return.
            state.SkipWithError(why.c_str());
            return;
        }
        tick.stop();
        // Adds the gap between the last tick and the end, which no tick has measured. A block at
        // the very end of the reading would otherwise go unseen.
        worst = std::max(worst, turn.elapsed());
        // The time covers login and the channel list, but not the making of the client or its
        // disposal.
        state.SetIterationTime(double(total.nsecsElapsed()) / 1e9);
        state.counters["ui_max_block_ms"] = double(worst);
        state.counters["channels"] = double(channels.size());
        api.dispose();
    }
}

// The most resident memory above the level before, while the 1.7 M-entry
// playlist is opened through the client (login and the channel list), beside
// the file's size; and what stays once it is open.
void BM_PlaylistHuge(benchmark::State &state)
{
    const QString path = dataPath("playlist-1700000.m3u");
    // Written once and kept for later runs. After a change to writePlaylist() the old file has to
    // be deleted, or it goes on being measured.
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "writing the 1.7 M-entry playlist (about 550 MB) under %s\n", qPrintable(g_dir));
        // Written under another name and renamed when complete, so an interrupted run does not
        // leave half a playlist that the next one would take for whole.
        writePlaylist(path + QStringLiteral(".part"), kHugeEntries);
        QFile::rename(path + QStringLiteral(".part"), path);
    }
    const double fileMb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    QTemporaryDir cache;
    for (auto _ : state) {
        // Free heap pages are given back first; growth into pages that are still resident would
        // not show.
        malloc_trim(0);
        const long before = residentKb();
        // Only one thread writes the peak at a time: the sampler while it runs, this thread after
        // join(). That is why a separate load and store are enough.
        std::atomic<long> peak{before};
        std::atomic<bool> done{false};
        // Samples every 5 ms from its own thread, so it goes on while the main thread is busy.
        // Shorter peaks can be missed.
        std::thread sampler([&]() {
            while (!done) {
                peak = std::max(peak.load(), residentKb());
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        auto profile = std::make_shared<M3uProfile>();
        profile->playlist = path;
        profile->guide = dataPath("missing-guide.xml");
        QElapsedTimer total;
        total.start();
        qsizetype channels = 0;
        {
            // The block ends the client's life before the sampler is stopped, so its teardown is
            // sampled as well.
            M3uApi api(profile, cache.path());
            try {
                waitFor(api.login(), 900'000);
                // Only the number is kept. The list itself is freed at the end of this statement,
                // so open_extra_mb shows what the client holds and not this copy.
                channels = waitFor(api.liveChannels(), 900'000).size();
            } catch (const std::exception &e) {
                // The thread has to be joined before the return: destroying one that can still be
                // joined ends the program, and it refers to locals of this function.
                done = true;
                sampler.join();
                const std::string why = std::string("the playlist was not read: ") + e.what();
                state.SkipWithError(why.c_str());
                return;
            }
            state.SetIterationTime(double(total.nsecsElapsed()) / 1e9);
            // Read before dispose(), while the playlist is still open.
            state.counters["open_extra_mb"] = double(residentKb() - before) / 1024.0;
            api.dispose();
        }
        done = true;
        sampler.join();
        peak = std::max(peak.load(), residentKb());
        state.counters["peak_extra_mb"] = double(peak - before) / 1024.0;
        state.counters["file_mb"] = fileMb;
        state.counters["channels"] = double(channels);
    }
}

void BM_PlaylistNodeReference(benchmark::State &state)
{
    // createRequire() lets the script load a package from npm/ instead of from beside itself. The
    // entry count is checked, so an incomplete parse fails and does not pass for a fast one.
    // Reading the file lies within the measured time, as it does for our client.
    const QByteArray script =
        "import fs from 'node:fs';\n"
        "import { createRequire } from 'node:module';\n"
        "const require = createRequire(process.cwd() + '/npm/');\n"
        "const parser = require('iptv-playlist-parser');\n"
        "const t0 = process.hrtime.bigint();\n"
        "const result = parser.parse(fs.readFileSync(process.argv[2], 'utf8'));\n"
        "const t1 = process.hrtime.bigint();\n"
        "if (result.items.length !== " + QByteArray::number(kEntries) + ") { console.error('items ' + result.items.length); process.exit(1); }\n"
        "console.log(Number(t1 - t0) / 1e6);\n";
    for (auto _ : state) {
        const double ms = nodeMs(script, dataPath("playlist-300000.m3u"));
        if (ms < 0) {
            state.SkipWithError("the node reference failed");
            return;
        }
        // The script reports milliseconds, the library expects seconds.
        state.SetIterationTime(ms / 1000);
    }
}

void BM_GuidePelicore(benchmark::State &state)
{
    // The playlist's guide ids, as the service asks for them.
    QFile list(dataPath("playlist-300000.m3u"));
    list.open(QIODevice::ReadOnly);
    // Done before the timed loop. The catalogue stays alive throughout, so its memory is part of
    // the level before and not of the guide's growth.
    const M3uCatalog catalog = m3u::buildCatalog(M3uParser::parse(list.readAll()));
    XmltvGuide::Wanted wanted;
    for (const M3uChannelInfo &info : catalog.channelInfo) {
        // A channel can be matched by its guide id or by up to two name keys; empty name keys are
        // left out.
        wanted.ids.insert(info.guideId);
        if (!info.nameKey.isEmpty())
            wanted.names.insert(info.nameKey);
        if (!info.nameKey2.isEmpty())
            wanted.names.insert(info.nameKey2);
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (auto _ : state) {
        // Hands freed heap (the playlist read above) back to the system, so the
        // guide's growth is not hidden by memory the allocator still holds.
        malloc_trim(0);
        const long before = residentKb();
        // Taken after the trim and before the guide's file is opened, so everything the reading
        // leaves behind counts as growth.
        const size_t heapBefore = liveHeapBytes();
        std::atomic<long> peak{before};
        std::atomic<bool> done{false};
        std::thread sampler([&]() {
            while (!done) {
                peak = std::max(peak.load(), residentKb());
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        QElapsedTimer total;
        total.start();
        QFile file(dataPath("guide.xml"));
        file.open(QIODevice::ReadOnly);
        // The file is plain XML here; the limit is the one M3uApi defines for guides.
        InflatingDevice input(&file, M3uApi::kGuideLimit);
        // Keeps seven days back and two ahead. writeGuide() starts two days back, so its
        // programmes fall inside this range.
        const XmltvGuide guide = XmltvGuide::read(&input, wanted, now - 7 * 86400, now + 2 * 86400);
        state.SetIterationTime(double(total.nsecsElapsed()) / 1e9);
        // The sampler is stopped and joined before the result is checked, so the early return
        // below leaves no thread running.
        done = true;
        sampler.join();
        peak = std::max(peak.load(), residentKb());
        // A guide without channels also counts as a failure, or a reading that matched nothing
        // would look like a very fast one.
        if (!guide.error().isEmpty() || guide.channelCount() == 0) {
            const std::string why = ("the guide was not read: " + guide.error()).toStdString();
            state.SkipWithError(why.c_str());
            return;
        }
        state.counters["peak_extra_mb"] = double(peak - before) / 1024.0;
        // Measured while the guide is still alive. Both values become double before the
        // subtraction, because an unsigned difference would wrap if the heap had shrunk.
        state.counters["heap_extra_mb"] = (double(liveHeapBytes()) - double(heapBefore)) / (1024.0 * 1024.0);
        state.counters["channels"] = double(guide.channelCount());
    }
}

void BM_GuideNodeReference(benchmark::State &state)
{
    // The reference gets no list of wanted channels and no range of days, so it keeps the whole
    // guide, unlike our reader. Its check asks only for at least one programme, since the number
    // written is not fixed.
    const QByteArray script =
        "import fs from 'node:fs';\n"
        "import { createRequire } from 'node:module';\n"
        "const require = createRequire(process.cwd() + '/npm/');\n"
        "const { parseXmltv } = require('@iptv/xmltv');\n"
        "const t0 = process.hrtime.bigint();\n"
        "const guide = parseXmltv(fs.readFileSync(process.argv[2], 'utf8'));\n"
        "const t1 = process.hrtime.bigint();\n"
        "if (!guide.programmes || guide.programmes.length === 0) process.exit(1);\n"
        "console.log(Number(t1 - t0) / 1e6);\n";
    for (auto _ : state) {
        const double ms = nodeMs(script, dataPath("guide.xml"));
        if (ms < 0) {
            state.SkipWithError("the node reference failed");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
}

} // namespace

// UseManualTime() takes the values given to SetIterationTime(), so preparation and node's start do
// not count. The iteration counts are fixed; the library would otherwise choose them itself, and
// each one reads a whole file. Benchmarks run in the order they are registered, which puts the two
// timed playlist runs side by side, and likewise the two guide runs.
BENCHMARK(BM_PlaylistPelicore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlaylistNodeReference)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlaylistHuge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GuidePelicore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GuideNodeReference)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Needs the application object above, which knows the program's folder.
    g_dir = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_m3u_data");
    QDir().mkpath(g_dir);
    // Reused if it exists, so a change to writePlaylist() takes effect only after the file is
    // deleted.
    if (!QFile::exists(dataPath("playlist-300000.m3u")))
        writePlaylist(dataPath("playlist-300000.m3u"), kEntries);
    // Written on every run: its programmes are placed relative to the current time.
    writeGuide(dataPath("guide.xml"));
    // A failed install does not end the run; our own benchmarks do not need node.
    if (!ensureNodePackages()) {
        std::fprintf(stderr, "the reference packages are missing: only our own figures are measured\n");
        g_noReference = true;
    }
    // The machine's load is printed before and after, so that figures taken on a busy machine can
    // be recognised.
    QProcess uptime;
    uptime.start(QStringLiteral("uptime"));
    uptime.waitForFinished();
    std::printf("load before: %s", uptime.readAllStandardOutput().constData());
    // Comes after the files are written, so they are prepared even when a filter on the command
    // line selects few benchmarks. It takes the library's own options out of argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    uptime.start(QStringLiteral("uptime"));
    uptime.waitForFinished();
    std::printf("load after: %s", uptime.readAllStandardOutput().constData());
    return 0;
}
