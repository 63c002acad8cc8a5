// `pelicore-cli live-channels` on a service of 100,000 channels (served from
// 127.0.0.1 by this process), the whole run of the command with its output
// going to a file, beside node reading the same body from a file, parsing it
// and printing it again with JSON.stringify (process start included in both).
// Median of five runs each, alternating. Goal: ours <= 1 x node.
#include "support/fake_http_server.h"
#include "synthetic_lists.h"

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
#include <QTimer>
#include <QUrlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kChannels = 100'000;

QString g_dir;

// Runs the program to its end while the event loop turns (the fake service
// answers on this thread); the wall time in ms, or -1 on failure.
double runTimed(const QString &program, const QStringList &args, const QString &output)
{
    QProcess process;
    process.setStandardOutputFile(output);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    if (!process.waitForStarted(10'000))
        return -1;
    // Waits in the event loop (no spinning, which would take a core from both).
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? ms : -1;
}

struct Fixture
{
    FakeHttpServer server;
    QByteArray body = syntheticLiveStreams(kChannels);
    QString bodyFile = g_dir + QStringLiteral("/live_streams.json");
    QString dataDir = g_dir + QStringLiteral("/data");

    Fixture()
    {
        const QByteArray auth = QJsonDocument(QJsonObject{
                                                  {"user_info", QJsonObject{{"username", "bench"}, {"auth", 1},
                                                                            {"status", "Active"},
                                                                            {"exp_date", "1900000000"},
                                                                            {"max_connections", "2"}}}})
                                    .toJson(QJsonDocument::Compact);
        server.setHandler([this, auth](const FakeRequest &r) {
            const QString action = r.query().queryItemValue(QStringLiteral("action"));
            if (action.isEmpty())
                return FakeResponse::json(auth);
            if (action == QLatin1String("get_live_streams"))
                return FakeResponse::json(body);
            return FakeResponse::json("[]");
        });
        QFile file(bodyFile);
        if (file.open(QIODevice::WriteOnly))
            file.write(body);
        QDir().mkpath(dataDir);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_CliLiveChannels(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString ourOut = g_dir + QStringLiteral("/ours.json");
    const QString nodeOut = g_dir + QStringLiteral("/node.json");
    const QString script = QStringLiteral(
        "const fs=require('fs');process.stdout.write(JSON.stringify(JSON.parse(fs.readFileSync(process.argv[1],"
        "'utf8')))+'\\n');");
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        const double ms = runTimed(QStringLiteral(PELICORE_CLI_PATH),
                                   {QStringLiteral("--data-dir"), f.dataDir, QStringLiteral("--xtream"),
                                    f.server.baseUrl(), QStringLiteral("bench"), QStringLiteral("bench"),
                                    QStringLiteral("live-channels")},
                                   ourOut);
        if (ms < 0) {
            state.SkipWithError("pelicore-cli failed");
            return;
        }
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000);
        if (!node.isEmpty()) {
            const double n = runTimed(node, {QStringLiteral("-e"), script, f.bodyFile}, nodeOut);
            if (n > 0)
                theirs.push_back(n);
        }
    }
    // Every channel printed: one "id" key per record.
    QFile printed(ourOut);
    printed.open(QIODevice::ReadOnly);
    const QByteArray text = printed.readAll();
    if (text.count("{\"id\":") != kChannels)
        state.SkipWithError("the printed list does not hold every channel");
    state.counters["output_MB"] = double(text.size()) / 1e6;
    state.counters["ours_median_ms"] = median(ours);
    if (!theirs.empty()) {
        state.counters["node_median_ms"] = median(theirs);
        state.counters["ours_per_node"] = median(ours) / median(theirs);
    } else {
        state.SetLabel("node not found: no comparison");
    }
    QFile::remove(ourOut);
    QFile::remove(nodeOut);
}
BENCHMARK(BM_CliLiveChannels)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Its data stays beside the executable, in the build folder.
    g_dir = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_cli_data");
    QDir().mkpath(g_dir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
