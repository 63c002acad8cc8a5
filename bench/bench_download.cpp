// Download benchmarks.
//
// BM_DecryptAes128Cbc: throughput of segment decryption (goal: 1 GB/s or more).
// BM_SaveEncryptedHls: an AES-128 HLS title of about 300 MB in 150 parts,
// served from 127.0.0.1 with 30 ms of latency per request, saved once by
// `pelicore-cli download` and once by `ffmpeg -i URL -c copy` in the same run.
// Reports wall time, CPU time and peak RSS of both (goal: ratio <= 0.6, our
// peak RSS under 150 MB). The media is made with ffmpeg once and kept in
// PELICORE_BENCH_DATA (default: bench_download_data beside the executable, in
// the build folder, so `make clean` removes it).

#include "downloads/hls.h"
#include "support/fake_http_server.h"
#include "hls_media.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <openssl/rand.h>

#include <cstdio>

namespace {

// Compares saving an encrypted HLS stream with the command line program against ffmpeg's stream
// copy, and times the decryption step on its own. The save benchmark makes sure the media exists,
// puts an in-process HTTP server in front of it, then passes each program in turn to measure(),
// which runs it under time and fills a Measured. The server answers on this thread, so waiting for
// a child must run the event loop; a blocking wait would leave the child's requests unanswered.
// This constant is the delay the server adds to each file it delivers.
constexpr int kLatencyMs = 30;

QString dataDir()
{
    const QString env = qEnvironmentVariable("PELICORE_BENCH_DATA");
    // An empty PELICORE_BENCH_DATA counts as unset, because the value is tested and not whether
    // the variable exists.
    return env.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/bench_download_data") : env;
}

bool ensureMedia()
{
    return ensureHlsMedia(dataDir());
}

// Result of one measure() call. ok stays false when the run timed out, left no usable timing or
// ended with a non-zero exit code, so callers check it before using the figures.
struct Measured
{
    bool ok = false;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double maxRssMb = 0;
    qint64 outputBytes = 0;
};

// Runs a program under /usr/bin/time while this thread keeps serving.
Measured measure(const QString &program, const QStringList &args, const QString &outputDir,
                 const QProcessEnvironment &env)
{
    QTemporaryDir timeDir;
    const QString timeFile = timeDir.path() + QStringLiteral("/time.txt");
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    // Bounds the wait at ten minutes. finished is connected before start(), so even a very quick
    // exit ends the loop.
    QTimer::singleShot(10 * 60 * 1000, &loop, &QEventLoop::quit);
    p.start(QStringLiteral("/usr/bin/time"), QStringList{"-f", "%e %U %S %M", "-o", timeFile, program} + args);
    loop.exec();
    Measured m;
    // Still running at this point means the timer ended the loop, so the result goes back with ok
    // false.
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return m;
    }
    QFile f(timeFile);
    if (!f.open(QIODevice::ReadOnly))
        return m;
    // time writes a message line ahead of the figures when the program exits with an error, so
    // just the last line is split.
    const QList<QByteArray> fields = f.readAll().trimmed().split('\n').last().split(' ');
    if (fields.size() < 4)
        return m;
    m.wallSeconds = fields.at(0).toDouble();
    // User plus system time. A line of "2.50 3.10 0.40 61440" gives 2.5 s of wall time, 3.5 s of
    // CPU time and, with %M in kilobytes, a peak of 60 MB.
    m.cpuSeconds = fields.at(1).toDouble() + fields.at(2).toDouble();
    m.maxRssMb = fields.at(3).toDouble() / 1024.0;
    // Counts the files directly inside outputDir, so that folder must hold nothing but the saved
    // title.
    for (const QFileInfo &fi : QDir(outputDir).entryInfoList(QDir::Files))
        m.outputBytes += fi.size();
    m.ok = p.exitCode() == 0;
    return m;
}

void BM_DecryptAes128Cbc(benchmark::State &state)
{
    const QByteArray key(16, '\x11');
    const QByteArray iv(16, '\x22');
    QByteArray data(int(state.range(0)), '\0');
    RAND_bytes(reinterpret_cast<unsigned char *>(data.data()), int(data.size()));
    for (auto _ : state) {
        QByteArray out = decryptAes128Cbc(data, key, iv);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
// CBC works on whole 16-byte blocks, and both sizes are multiples of that: 188,000 / 16 = 11,750.
BENCHMARK(BM_DecryptAes128Cbc)->Arg(2 * 1024 * 1024)->Arg(188 * 1000);

void BM_SaveEncryptedHls(benchmark::State &state)
{
    const QString cli = qEnvironmentVariable("PELICORE_CLI", QStringLiteral(PELICORE_CLI_PATH));
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() || !QFileInfo(cli).isExecutable()) {
        state.SkipWithError("ffmpeg or pelicore-cli missing");
        return;
    }
    if (!ensureMedia()) {
        state.SkipWithError("could not make the test media");
        return;
    }
    const QString root = dataDir() + QStringLiteral("/hls");
    qint64 sourceBytes = 0;
    int parts = 0;
    // Only the .ts parts count towards the source size and the part count, not the playlist.
    for (const QFileInfo &fi : QDir(root).entryInfoList({QStringLiteral("*.ts")}, QDir::Files)) {
        sourceBytes += fi.size();
        ++parts;
    }

    FakeHttpServer server;
    server.setHandler([root](const FakeRequest &request) {
        // Keeps the last path segment, so /vod/index.m3u8 is read from index.m3u8 in the hls
        // folder, which has no vod level.
        const QString name = QString::fromUtf8(request.path()).section(QLatin1Char('/'), -1);
        QFile f(root + QLatin1Char('/') + name);
        if (name.contains(QLatin1String("..")) || !f.open(QIODevice::ReadOnly))
            return FakeResponse::text("missing", 404);
        FakeResponse r;
        r.headers = {{"Content-Type", name.endsWith(QLatin1String(".m3u8")) ? QByteArray("application/vnd.apple.mpegurl")
                                      : name.endsWith(QLatin1String(".ts")) ? QByteArray("video/mp2t")
                                                                            : QByteArray("application/octet-stream")}};
        r.body = f.readAll();
        r.delayMs = kLatencyMs;
        return r;
    });
    const QString url = server.baseUrl() + QStringLiteral("/vod/index.m3u8");

    for (auto _ : state) {
        // Fresh folders for each iteration. The CLI's data folder is separate from ours, which
        // measure() sums up as output.
        QTemporaryDir ours, theirs, data;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PELICORE_DOWNLOAD_DIR"), ours.path());
        const Measured a = measure(cli, {"--data-dir", data.path(), "download", url, "--title", "Bench Title"},
                                   ours.path(), env);
        // Starts after the first measure() has returned, so the two programs do not compete for
        // the CPU or the server.
        const Measured b = measure(QStringLiteral("ffmpeg"),
                                   {"-v", "error", "-y", "-i", url, "-c", "copy", theirs.path() + "/out.ts"},
                                   theirs.path(), QProcessEnvironment::systemEnvironment());
        if (!a.ok || !b.ok) {
            state.SkipWithError("a download failed");
            return;
        }
        // With UseManualTime this is the time the benchmark reports; ffmpeg's time appears only in
        // the counters.
        state.SetIterationTime(a.wallSeconds);
        state.counters["parts"] = parts;
        state.counters["source_MB"] = double(sourceBytes) / 1e6;
        state.counters["ours_s"] = a.wallSeconds;
        state.counters["ours_cpu_s"] = a.cpuSeconds;
        state.counters["ours_maxrss_MB"] = a.maxRssMb;
        state.counters["ours_out_MB"] = double(a.outputBytes) / 1e6;
        state.counters["ffmpeg_s"] = b.wallSeconds;
        state.counters["ffmpeg_cpu_s"] = b.cpuSeconds;
        state.counters["ffmpeg_maxrss_MB"] = b.maxRssMb;
        state.counters["ffmpeg_out_MB"] = double(b.outputBytes) / 1e6;
        // Below 1 means the CLI was faster: 6 s against 12 s gives 0.5. A zero ffmpeg time gives 0
        // instead of a division by zero.
        state.counters["ratio"] = b.wallSeconds > 0 ? a.wallSeconds / b.wallSeconds : 0;
    }
}
BENCHMARK(BM_SaveEncryptedHls)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    // Must exist before the benchmarks run, as the event loops and applicationDirPath() depend on
    // it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
