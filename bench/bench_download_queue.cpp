// Download queue and resume benchmarks, each side by side with its reference
// in the same run.
//
// BM_ResumedHls: an AES-128 HLS title of about 320 MB in 150 parts, saved by
// `pelicore-cli download --resume` once without a break and once killed
// (SIGKILL) at half its parts and run again. Reports the bytes the server
// sent for the resumed save against the file (goal <= 1.02) and the total
// time against the unbroken save (goal <= 1.1).
//
// BM_QueueTwoAtOnce: four titles (the same media under four names) through
// the program's download queue with two at once, against `ffmpeg -i URL -c
// copy` of the same four run two at a time (goal: ratio <= 0.3). The server
// is a separate process (python3 -m http.server), shared by both sides.
//
// The media is made with ffmpeg once and kept in PELICORE_BENCH_DATA
// (default /tmp/pelicore-bench-download, as bench_download).

#include "core/connection_budget.h"
#include "downloads/download_job.h"
#include "downloads/download_library.h"
#include "downloads/download_manager.h"
#include "support/fake_http_server.h"
#include "hls_media.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <openssl/rand.h>

#include <functional>
#include <memory>

namespace {

// Times a save that is killed and continued against an unbroken one, and a queue of four downloads
// against ffmpeg. In the resume benchmark runCli() starts the command line program while
// spinUntil() keeps this thread's event loop turning, so the in-process server can answer and
// count what it sends. The queue benchmark runs DownloadManager inside this process and fetches
// from a python3 server, which ffmpeg then uses as well. Both need ensureMedia() to have filled
// the hls folder under dataDir() first, and both read output sizes with folderBytes() before they
// delete the output.
QString dataDir()
{
    const QString env = qEnvironmentVariable("PELICORE_BENCH_DATA");
    return env.isEmpty() ? QStringLiteral("/tmp/pelicore-bench-download") : env;
}

QString cliPath()
{
    return qEnvironmentVariable("PELICORE_CLI", QStringLiteral(PELICORE_CLI_PATH));
}

bool ensureMedia()
{
    return ensureHlsMedia(dataDir());
}

// Runs the event loop until `done` holds or `ms` have passed.
bool spinUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // running the loop, and one that becomes true in the last pass still counts.
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QEventLoop loop;
        // Each pass handles events for about 5 ms and then tests again, so the wait can overshoot
        // ms by one pass plus the time done() takes.
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// pelicore-cli download --resume of `url` into `outDir`, while this thread
// keeps serving; `killWhen` (checked every few ms) ends it with SIGKILL.
// Returns the wall time in seconds, or -1 when it failed.
double runCli(const QString &url, const QString &outDir, const QString &data,
              const std::function<bool()> &killWhen = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set in the child's environment only; this process keeps its own.
    env.insert(QStringLiteral("PELICORE_DOWNLOAD_DIR"), outDir);
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(cliPath(), {"--data-dir", data, "download", url, "--title", "Bench Title", "--resume"});
    if (!p.waitForStarted())
        return -1;
    const bool ended = spinUntil([&] {
        // Tested before the process state. If the child has just ended by itself, kill() has
        // nothing to stop and the exit status below still shows a normal exit.
        if (killWhen && killWhen()) {
            p.kill();
            // Waits for the child to be gone, so that exitStatus() is settled and the next run
            // does not overlap with this one.
            p.waitForFinished();
            return true;
        }
        return p.state() == QProcess::NotRunning;
    }, 20 * 60 * 1000);
    const double seconds = double(t.elapsed()) / 1000.0;
    // On a timeout the child is still running; the QProcess destructor kills it on return.
    if (!ended)
        return -1;
    // A death by signal is a success only for a caller that asked for the kill. Without killWhen
    // it falls through to the check below and gives -1.
    if (killWhen && p.exitStatus() == QProcess::CrashExit)
        return seconds;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? seconds : -1;
}

// The default pattern matches whole names, so an unfinished "Bench Title.ts.pelicore.part" is not
// counted and a folder with only that file gives 0.
qint64 folderBytes(const QString &dir, const QString &pattern = QStringLiteral("*.ts"))
{
    qint64 n = 0;
    for (const QFileInfo &fi : QDir(dir).entryInfoList({pattern}, QDir::Files))
        n += fi.size();
    return n;
}

void BM_ResumedHls(benchmark::State &state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() || !QFileInfo(cliPath()).isExecutable()) {
        state.SkipWithError("ffmpeg or pelicore-cli missing");
        return;
    }
    if (!ensureMedia()) {
        state.SkipWithError("could not make the test media");
        return;
    }
    const QString root = dataDir() + QStringLiteral("/hls");
    int parts = 0;
    for (const QFileInfo &fi : QDir(root).entryInfoList({QStringLiteral("*.ts")}, QDir::Files))
        parts += fi.isFile() ? 1 : 0;
    // Shared with the handler by reference and declared before the server, so it outlives it.
    qint64 sent = 0;
    FakeHttpServer server;
    server.setHandler([root, &sent](const FakeRequest &request) {
        const QString name = QString::fromUtf8(request.path()).section(QLatin1Char('/'), -1);
        QFile f(root + QLatin1Char('/') + name);
        if (name.contains(QLatin1String("..")) || !f.open(QIODevice::ReadOnly))
            return FakeResponse::text("missing", 404);
        FakeResponse r;
        r.headers = {{"Content-Type", name.endsWith(QLatin1String(".m3u8")) ? QByteArray("application/vnd.apple.mpegurl")
                                      : name.endsWith(QLatin1String(".ts")) ? QByteArray("video/mp2t")
                                                                            : QByteArray("application/octet-stream")}};
        r.body = f.readAll();
        // Adds the whole body when the reply is made, playlist included, even if the client is
        // killed before it has read it all. Headers are not counted.
        sent += r.body.size();
        return r;
    });
    const QString url = server.baseUrl() + QStringLiteral("/vod/index.m3u8");

    for (auto _ : state) {
        // The template places the output folders in the current directory; the data folder below
        // goes to the system's temporary location.
        QTemporaryDir whole(QDir::currentPath() + QStringLiteral("/bench-whole-XXXXXX"));
        QTemporaryDir resumed(QDir::currentPath() + QStringLiteral("/bench-resumed-XXXXXX"));
        QTemporaryDir data;
        sent = 0;
        const double unbroken = runCli(url, whole.path(), data.path());
        // Copied now because the counter is reset for the interrupted save.
        const qint64 unbrokenSent = sent;
        const qint64 fileBytes = folderBytes(whole.path());
        // Frees the disk space of the first copy before the second save; its size has already been
        // taken.
        QDir(whole.path()).removeRecursively();

        sent = 0;
        // The file name must follow the title that runCli() passes. If the two differ, the note is
        // not found and the first run is never killed.
        const QString note = DownloadJob::resumeNotePath(resumed.path() + QStringLiteral("/Bench Title.ts.pelicore.part"));
        const double first = runCli(url, resumed.path(), data.path(), [&] {
            QFile f(note);
            // A note that is missing or not yet complete JSON does not trigger the kill, as the
            // count then reads as 0. With 150 parts the kill comes once the note records 75.
            return f.open(QIODevice::ReadOnly)
                && QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("parts")).toInt() >= parts / 2;
        });
        // Same output and data folders as the killed run, so there is something to resume. No
        // killWhen this time, so it must end normally.
        const double second = runCli(url, resumed.path(), data.path());
        const qint64 resumedSent = sent;
        const qint64 resumedBytes = folderBytes(resumed.path());
        // Equal size is the test for a complete resumed file; the contents are not compared.
        if (unbroken < 0 || first < 0 || second < 0 || fileBytes <= 0 || resumedBytes != fileBytes) {
            state.SkipWithError("a download failed or the files differ in size");
            return;
        }
        state.SetIterationTime(first + second);
        state.counters["parts"] = parts;
        state.counters["file_MB"] = double(fileBytes) / 1e6;
        state.counters["unbroken_s"] = unbroken;
        state.counters["unbroken_sent_MB"] = double(unbrokenSent) / 1e6;
        state.counters["resumed_s"] = first + second;
        state.counters["resumed_sent_MB"] = double(resumedSent) / 1e6;
        // 324 MB sent for a 320 MB file gives 1.0125. Both runs are in the sum, since sent is not
        // reset between them, so parts fetched twice raise it.
        state.counters["bytes_ratio"] = double(resumedSent) / double(fileBytes);
        // Compares both runs together with the unbroken save, so the second start of the program
        // counts against the resumed side.
        state.counters["time_ratio"] = (first + second) / unbroken;
    }
}
BENCHMARK(BM_ResumedHls)->Iterations(1)->Repetitions(2)->UseManualTime()->Unit(benchmark::kSecond);

quint16 freePort()
{
    // Listening on port 0 lets the system choose a free port. The probe closes when the function
    // returns, which releases the number for python3 to bind.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void BM_QueueTwoAtOnce(benchmark::State &state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        state.SkipWithError("ffmpeg or python3 missing");
        return;
    }
    if (!ensureMedia()) {
        state.SkipWithError("could not make the test media");
        return;
    }
    const quint16 port = freePort();
    QProcess web;
    web.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    web.setStandardOutputFile(QProcess::nullDevice());
    web.start(QStringLiteral("python3"), {"-m", "http.server", "--bind", "127.0.0.1", "--directory",
                                          dataDir() + QStringLiteral("/hls"), QString::number(port)});
    const QString url = QStringLiteral("http://127.0.0.1:%1/index.m3u8").arg(port);
    // python3 takes a moment to start listening, and a download begun earlier would be refused.
    // Tries to connect for up to 10 s, each attempt waiting at most 100 ms.
    spinUntil([&] {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        return s.waitForConnected(100);
    }, 10'000);

    for (auto _ : state) {
        QTemporaryDir ours(QDir::currentPath() + QStringLiteral("/bench-queue-XXXXXX"));
        QTemporaryDir theirs(QDir::currentPath() + QStringLiteral("/bench-ffmpeg-XXXXXX"));
        QTemporaryDir data;
        // The manager runs in this process, so the folder has to be set in its own environment,
        // unlike in runCli().
        qputenv("PELICORE_DOWNLOAD_DIR", ours.path().toUtf8());
        double oursSeconds = 0;
        qint64 oursBytes = 0;
        {
            // The block ends the manager before ffmpeg is timed. Locals are destroyed in reverse
            // order, so the manager goes before the budget and the library it points to.
            DownloadLibrary library(data.path());
            library.setSweepOnLoad(false);
            ConnectionBudget budget;
            DownloadManager manager(data.path(), &library);
            manager.setBudget(&budget);
            // Set before anything is queued, so the limit of two already holds for the first
            // request.
            manager.setMaxRunning(2);
            manager.load();
            int saved = 0;
            QObject::connect(&manager, &DownloadManager::saved, [&saved](const DownloadEntry &) { ++saved; });
            // Started after load(), so setting up the library and manager is not part of the
            // measured time.
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < 4; ++i) {
                DownloadRequest r;
                // Separate ids and titles, bench:0 to bench:3, keep the four requests apart
                // although they share one URL.
                r.id = QStringLiteral("bench:%1").arg(i);
                r.title = QStringLiteral("Queued %1").arg(i);
                r.linkProvider = [url]() -> QCoro::Task<StreamSource> { co_return StreamSource{url, {}}; };
                manager.enqueue(r);
            }
            // value(0) gives a default entry when the list is empty, so the test can run at any
            // point. The wait may also end on a failure, which is why saved is compared with 4
            // again afterwards.
            if (!spinUntil([&] { return saved == 4 || manager.items().value(0).state == QueuedState::failed; },
                           30 * 60 * 1000)
                || saved != 4) {
                state.SkipWithError("a queued download failed");
                // Leaves by break and not return, so the environment variable is still cleared and
                // the web server stopped after the loop.
                break;
            }
            oursSeconds = double(t.elapsed()) / 1000.0;
            oursBytes = folderBytes(ours.path());
        }
        QDir(ours.path()).removeRecursively();

        // ffmpeg: the same four, two at a time.
        QElapsedTimer t;
        t.start();
        bool ok = true;
        qint64 theirBytes = 0;
        // The first round writes out0 and out1, the second out2 and out3. The second starts only
        // when both of the first have finished, and not at all if one failed.
        for (int pair = 0; pair < 2 && ok; ++pair) {
            QProcess a, b;
            // Starts both processes before waiting for either, so that they really run side by
            // side.
            for (auto [p, n] : {std::pair{&a, 2 * pair}, std::pair{&b, 2 * pair + 1}}) {
                p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                p->start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-i", url, "-c", "copy",
                                                    theirs.path() + QStringLiteral("/out%1.ts").arg(n)});
            }
            // Blocking waits work here because the files come from a separate process and not from
            // this thread's event loop.
            ok = a.waitForFinished(30 * 60 * 1000) && b.waitForFinished(30 * 60 * 1000) && a.exitCode() == 0
                 && b.exitCode() == 0;
        }
        const double theirSeconds = double(t.elapsed()) / 1000.0;
        theirBytes = folderBytes(theirs.path());
        QDir(theirs.path()).removeRecursively();
        if (!ok) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
        state.SetIterationTime(oursSeconds);
        state.counters["ours_s"] = oursSeconds;
        state.counters["ours_out_MB"] = double(oursBytes) / 1e6;
        state.counters["ffmpeg_s"] = theirSeconds;
        state.counters["ffmpeg_out_MB"] = double(theirBytes) / 1e6;
        // 30 s against 120 s gives 0.25, within the goal.
        state.counters["ratio"] = theirSeconds > 0 ? oursSeconds / theirSeconds : 0;
    }
    qunsetenv("PELICORE_DOWNLOAD_DIR");
    // Asks python3 to stop and waits for it, so the server is gone before its QProcess is
    // destroyed and before the next repetition starts another on a new port.
    web.terminate();
    web.waitForFinished();
}
BENCHMARK(BM_QueueTwoAtOnce)->Iterations(1)->Repetitions(2)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Returns true when an argument is left that the library does not know, so a mistyped flag
    // stops the program before the long runs begin.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
