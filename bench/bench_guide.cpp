// The programme grid's data: a generated XMLTV guide of 10,000 channels over
// the nine days the grid keeps (about 1.3 million programmes) read until the
// guide is ready, beside the npm package @iptv/xmltv under node parsing the
// same file in the same run (installed by this benchmark into the build
// folder, never a project dependency).
//
// Counters: programmes kept; peak_extra_mb, the most resident memory above the
// level before reading; file_mb, the guide's size.
#include "providers/m3u/xmltv_guide.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

constexpr int kChannels = 10'000;
constexpr qint64 kLength = 100 * 60; // one programme every 100 minutes: 9 days are ~130 per channel

QString g_dir;
qint64 g_now = 0;

QString dataPath(const char *name)
{
    return g_dir + QLatin1Char('/') + QString::fromLatin1(name);
}

QByteArray xmltvTime(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
        + " +0000";
}

// `descriptionWords` extra words in every description: 0 for the ordinary
// guide; the large one has long descriptions, as some guides do.
qint64 writeGuide(const QString &path, int descriptionWords = 0)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write the guide");
    QByteArray chunk = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv generator-info-name=\"bench\">\n";
    for (int c = 0; c < kChannels; ++c)
        chunk += "  <channel id=\"ch" + QByteArray::number(c) + ".example\">\n    <display-name lang=\"en\">Channel "
            + QByteArray::number(c) + "</display-name>\n  </channel>\n";
    QByteArray extra;
    for (int w = 0; w < descriptionWords; ++w)
        extra += " word" + QByteArray::number(w % 97);
    qint64 programmes = 0;
    // From seven days back to two ahead, all inside the days the grid keeps.
    const qint64 from = g_now - 7 * 86400 + 600;
    const qint64 to = g_now + 2 * 86400 - kLength;
    for (int c = 0; c < kChannels; ++c) {
        for (qint64 t = from; t < to; t += kLength) {
            const QByteArray n = QByteArray::number(t / kLength + c);
            chunk += "  <programme start=\"" + xmltvTime(t) + "\" stop=\"" + xmltvTime(t + kLength) + "\" channel=\"ch"
                + QByteArray::number(c) + ".example\">\n    <title lang=\"en\">Programme " + n
                + "</title>\n    <desc lang=\"en\">What programme " + n
                + " is about, in a sentence or two, as guides write it." + extra + "</desc>\n  </programme>\n";
            ++programmes;
            if (chunk.size() > (1 << 20)) {
                out.write(chunk);
                chunk.clear();
            }
        }
    }
    chunk += "</tv>\n";
    out.write(chunk);
    return programmes;
}

bool ensureNodePackage()
{
    const QString prefix = dataPath("npm");
    if (QFile::exists(prefix + QStringLiteral("/node_modules/@iptv/xmltv")))
        return true;
    QDir().mkpath(prefix);
    QProcess npm;
    npm.setProcessChannelMode(QProcess::ForwardedChannels);
    npm.start(QStringLiteral("npm"), {QStringLiteral("install"), QStringLiteral("--prefix"), prefix,
                                      QStringLiteral("--no-audit"), QStringLiteral("--no-fund"), QStringLiteral("@iptv/xmltv")});
    return npm.waitForFinished(300'000) && npm.exitCode() == 0;
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Reads a guide as the client does, reporting the time and the most resident
// memory above the level before.
void readMeasured(benchmark::State &state, const QString &path)
{
    XmltvGuide::Wanted wanted;
    for (int c = 0; c < kChannels; ++c)
        wanted.ids.insert(QStringLiteral("ch%1.example").arg(c));
    for (auto _ : state) {
        malloc_trim(0);
        const long before = residentKb();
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
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const XmltvGuide guide = XmltvGuide::read(&file, wanted, g_now - 7 * 86400, g_now + 2 * 86400);
        state.SetIterationTime(double(total.nsecsElapsed()) / 1e9);
        done = true;
        sampler.join();
        peak = std::max(peak.load(), residentKb());
        if (!guide.error().isEmpty() || !guide.tooLarge().isEmpty() || guide.channelCount() != kChannels) {
            const std::string why = ("the guide was not read: " + guide.error() + guide.tooLarge()).toStdString();
            state.SkipWithError(why.c_str());
            return;
        }
        state.counters["programmes"] = double(guide.programmeCount());
        state.counters["peak_extra_mb"] = double(peak - before) / 1024.0;
        const double fileMb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
        state.counters["file_mb"] = fileMb;
        state.counters["peak_share_of_file"] = double(peak - before) / 1024.0 / fileMb;
    }
}

void BM_GuideReadyPelicore(benchmark::State &state)
{
    readMeasured(state, dataPath("guide.xml"));
}

// A guide of about 1 GB (the same programmes with long descriptions),
// written for this run and deleted after it: memory is to stay within a
// third of the file's size.
void BM_GuideOneGigabyte(benchmark::State &state)
{
    const QString path = dataPath("guide-1g.xml");
    writeGuide(path, 80);
    readMeasured(state, path);
    QFile::remove(path);
}

void BM_GuideReadyNodeReference(benchmark::State &state)
{
    const QByteArray script =
        "import fs from 'node:fs';\n"
        "import { createRequire } from 'node:module';\n"
        "const require = createRequire(process.cwd() + '/npm/');\n"
        "const { parseXmltv } = require('@iptv/xmltv');\n"
        "const t0 = process.hrtime.bigint();\n"
        "const guide = parseXmltv(fs.readFileSync(process.argv[2], 'utf8'));\n"
        "const t1 = process.hrtime.bigint();\n"
        "if (!guide.programmes || guide.programmes.length === 0) process.exit(1);\n"
        "console.log(Number(t1 - t0) / 1e6 + ' ' + guide.programmes.length);\n";
    QFile js(dataPath("reference.mjs"));
    js.open(QIODevice::WriteOnly);
    js.write(script);
    js.close();
    for (auto _ : state) {
        QProcess node;
        node.setWorkingDirectory(g_dir);
        node.start(QStringLiteral("node"), {QStringLiteral("--max-old-space-size=12000"), dataPath("reference.mjs"),
                                            dataPath("guide.xml")});
        if (!node.waitForFinished(900'000) || node.exitCode() != 0) {
            std::fprintf(stderr, "node failed: %s\n", node.readAllStandardError().constData());
            state.SkipWithError("the node reference failed");
            return;
        }
        const QList<QByteArray> out = node.readAllStandardOutput().trimmed().split(' ');
        state.SetIterationTime(out.value(0).toDouble() / 1000);
        state.counters["programmes"] = out.value(1).toDouble();
    }
}

} // namespace

// One run each: a second would start with the first one's freed memory still resident.
BENCHMARK(BM_GuideReadyPelicore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GuideReadyNodeReference)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GuideOneGigabyte)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    g_dir = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_guide_data");
    QDir().mkpath(g_dir);
    g_now = QDateTime::currentSecsSinceEpoch();
    const qint64 written = writeGuide(dataPath("guide.xml"));
    std::printf("guide: %lld programmes, %.0f MB\n", written,
                double(QFileInfo(dataPath("guide.xml")).size()) / (1024.0 * 1024.0));
    if (!ensureNodePackage()) {
        std::fprintf(stderr, "npm could not install the reference package\n");
        return 1;
    }
    QProcess uptime;
    uptime.start(QStringLiteral("uptime"));
    uptime.waitForFinished();
    std::printf("load before: %s", uptime.readAllStandardOutput().constData());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    uptime.start(QStringLiteral("uptime"));
    uptime.waitForFinished();
    std::printf("load after: %s", uptime.readAllStandardOutput().constData());
    return 0;
}
