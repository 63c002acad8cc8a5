// Memory of a paused live channel: the libmpv engine as the player uses it
// (its cache caps: 128 MiB ahead, 128 MiB behind) plays a live HLS window
// served on 127.0.0.1, is paused, and stays paused for PELICORE_BENCH_PAUSE_S
// seconds (300 unless set) while it goes on receiving. Two sources, side by
// side in one run, each in a process of its own so neither inherits the
// other's heap:
//
//  - demo: the demo service's picture (320x180 H.264 + AAC, its encoder settings)
//  - high: 720p MPEG-2 at 8 Mbit/s
//
// Figures (bench-results/bench_live_pause.figures.json): the growth of the
// resident size from the moment of the pause to its peak, the forward cache
// the engine reports at the end, how far behind live it then is, and each
// source's bitrate. Goal: the growth stays within the 256 MiB cap.
#include "demo/demo_server.h"
#include "player/mpv_engine.h"

#include "support/fake_http_server.h"
#include "support/media_clips.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cstdio>
#include <functional>

namespace {

// The kernel gives VmRSS in kB: "VmRSS: 204800 kB" becomes 204800 / 1024 = 200. The result is 0 if
// the file or the line cannot be read.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Waits while events are still handled, so that whatever runs on this thread's event loop goes on,
// which a plain sleep would stop. With a condition it returns as soon as that holds, and checks
// once more after the time is up. Without one it waits the full time and returns true.
bool spinFor(qint64 ms, const std::function<bool()> &done = {})
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (done && done())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done ? done() : true;
}

// 20 s of the source, cut into 2-second transport-stream parts.
bool makeMedia(const QString &dir, bool high)
{
    // The index marks a finished set, so later runs reuse it. After a change to the ffmpeg
    // arguments the folder must be deleted, or the old parts are served.
    if (QFile::exists(QDir(dir).filePath(QStringLiteral("index.m3u8"))))
        return true;
    QDir().mkpath(dir);
    // Both inputs are generated by ffmpeg, a test picture and a 440 Hz tone, so no source file is
    // needed.
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     high ? QStringLiteral("testsrc2=size=1280x720:rate=25") : QStringLiteral("testsrc2=size=320x180:rate=25"),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:sample_rate=44100"), QStringLiteral("-t"), QStringLiteral("20")};
    // Equal minimum and maximum rates hold the stream at a constant 8 Mbit/s. In both sources a
    // key frame every 50 frames at 25 fps falls every 2 s, just where the parts are to be cut.
    if (high)
        args << QStringList{QStringLiteral("-c:v"), QStringLiteral("mpeg2video"), QStringLiteral("-b:v"), QStringLiteral("8M"),
                            QStringLiteral("-minrate"), QStringLiteral("8M"), QStringLiteral("-maxrate"), QStringLiteral("8M"),
                            QStringLiteral("-bufsize"), QStringLiteral("4M"), QStringLiteral("-g"), QStringLiteral("50"),
                            QStringLiteral("-c:a"), QStringLiteral("mp2")};
    else
        args << QStringList{QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                            QStringLiteral("-g"), QStringLiteral("50"), QStringLiteral("-keyint_min"), QStringLiteral("50"),
                            QStringLiteral("-sc_threshold"), QStringLiteral("0"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                            QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("64k")};
    // A list size of 0 keeps every part in the index; otherwise ffmpeg would list only the latest
    // few. 20 s in 2 s parts make about ten.
    args << QStringList{QStringLiteral("-f"), QStringLiteral("hls"), QStringLiteral("-hls_time"), QStringLiteral("2"),
                        QStringLiteral("-hls_list_size"), QStringLiteral("0"), QStringLiteral("-hls_playlist_type"),
                        QStringLiteral("vod"), QStringLiteral("-hls_segment_filename"),
                        QDir(dir).filePath(QStringLiteral("seg%d.ts")), QDir(dir).filePath(QStringLiteral("index.m3u8"))};
    return media_clips::runFfmpeg(args);
}

// One case: serve the parts as a live window that moves with the clock
// (looped, timestamps moved on each loop), play, pause, watch the memory.
int runCase(const QString &dir, bool high, int pauseSeconds)
{
    // The value returned is the exit code of the child process: 2 when the media cannot be made or
    // read, 3 when the stream does not play.
    if (!makeMedia(dir, high))
        return 2;
    // parts and lengths run in parallel: lengths.at(i) is the duration of parts.at(i) in seconds.
    QList<QByteArray> parts;
    QList<double> lengths;
    double total = 0;
    qint64 bytes = 0;
    {
        QFile index(QDir(dir).filePath(QStringLiteral("index.m3u8")));
        if (!index.open(QIODevice::ReadOnly))
            return 2;
        // In the index the length stands on the line before the file name, so it is carried over:
        // "#EXTINF:2.000000," gives 2.0, which is stored with the next line that is not a tag.
        double pending = 0;
        for (const QByteArray &line : index.readAll().split('\n')) {
            if (line.startsWith("#EXTINF:")) {
                pending = line.mid(8).split(',').first().toDouble();
            } else if (!line.isEmpty() && !line.startsWith('#')) {
                QFile part(QDir(dir).filePath(QString::fromUtf8(line)));
                if (!part.open(QIODevice::ReadOnly))
                    return 2;
                parts << part.readAll();
                bytes += parts.last().size();
                lengths << pending;
                total += pending;
            }
        }
    }
    // The average below and the remainders in the handler divide by the number of parts.
    if (parts.isEmpty())
        return 2;
    // The average length sets the pace of the window: 20 s in ten parts moves it on by one part
    // every 2 s.
    const double nominal = total / double(parts.size());
    QElapsedTimer clock;
    clock.start();
    const qint64 startSequence = 1000;
    FakeHttpServer server;
    // The handler holds references to the locals above. They are declared before the server and
    // therefore outlive it.
    server.setHandler([&](const FakeRequest &request) {
        const QByteArray path = request.path();
        // The window moves with the clock and not with the requests. At the start it holds parts
        // 1000 to 1003; after 5 s with 2 s parts, 5 / 2 rounds down to 2 and it holds 1002 to
        // 1005.
        const qint64 newest = startSequence + qint64(double(clock.elapsed()) / (nominal * 1000.0)) + 3;
        if (path == "/live.m3u8") {
            const qint64 first = newest - 3;
            QByteArray out = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:"
                + QByteArray::number(first) + '\n';
            for (qint64 j = first; j <= newest; ++j)
                out += "#EXTINF:" + QByteArray::number(lengths.at(j % parts.size()), 'f', 3) + ",\n/seg/"
                    + QByteArray::number(j) + ".ts\n";
            return FakeResponse::text(out, 200, "application/vnd.apple.mpegurl");
        }
        if (path.startsWith("/seg/")) {
            // "/seg/1012.ts" gives 1012. Numbers beyond the newest are refused, as a live source
            // has not made them yet, but those that have left the window are still served, so a
            // player that has fallen behind can go on loading.
            const qint64 j = path.mid(5).chopped(3).toLongLong();
            if (j < 0 || j > newest)
                return FakeResponse::text("not yet", 404);
            const qint64 k = parts.size();
            // Transport streams count time at 90,000 ticks a second. With ten parts and 20 s in
            // all, number 1012 is part 2 of loop 101, moved by 101 * 1,800,000 ticks. Without the
            // shift the time would jump back at each loop.
            return FakeResponse::text(DemoServer::shiftTimestamps(parts.at(j % k), (j / k) * qint64(total * 90'000.0)),
                                      200, "video/mp2t");
        }
        return FakeResponse::text("no", 404);
    });

    // With null outputs the engine needs neither a display nor a sound device.
    MpvEngine::Options options;
    options.videoOutput = "null";
    options.audioOutput = "null";
    MpvEngine engine(options);
    spinFor(30'000, [&] { return engine.libraryReady(); });
    engine.open(server.url(QStringLiteral("/live.m3u8")).toString());
    // The position, in milliseconds, must also have passed 2 s, so that the stream is known to be
    // running and not merely reported as playing.
    if (!spinFor(60'000, [&] { return engine.state().playing && engine.state().position.count() > 2000; })) {
        std::fprintf(stderr, "the live stream did not play\n");
        return 3;
    }
    spinFor(3000);
    // The level is read before the pause; whatever the engine takes from here on counts as growth.
    // playOrPause() is a toggle and is called once, while playing; still_paused in the result
    // shows whether the pause lasted.
    const double atPause = residentMb();
    engine.playOrPause();
    double peak = atPause;
    QElapsedTimer paused;
    paused.start();
    // One reading a second, so a shorter peak can be missed. spinFor() keeps events moving in
    // between.
    while (paused.elapsed() < qint64(pauseSeconds) * 1000) {
        spinFor(1000);
        peak = std::max(peak, residentMb());
    }
    const BufferRange buffer = engine.buffer();
    // Both in seconds: a buffer that ends at 420 with the position at 120,000 ms is 300 s. Without
    // a valid buffer the figure is -1.
    const double behind = buffer.valid ? buffer.end - double(engine.state().position.count()) / 1000.0 : -1;
    // The parent process copies these keys into the figures with the source's name in front. The
    // bitrate comes from the parts themselves: 20,000,000 bytes over 20 s are 8.0 Mbit/s.
    const QJsonObject result{{QStringLiteral("rss_at_pause_mb"), atPause},
                             {QStringLiteral("rss_peak_mb"), peak},
                             {QStringLiteral("growth_mb"), peak - atPause},
                             {QStringLiteral("forward_mb"), double(buffer.forwardBytes) / (1024.0 * 1024.0)},
                             {QStringLiteral("behind_s"), behind},
                             {QStringLiteral("mbit"), double(bytes) * 8.0 / total / 1e6},
                             {QStringLiteral("still_paused"), !engine.state().playing}};
    engine.dispose();
    // Compact JSON stays on one line, which the parent relies on when it cuts the result at the
    // line end.
    std::printf("RESULT %s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The program has two roles. Without --case it starts itself once per source and gathers the
    // results; with --case it runs that one source. The child inherits the environment, so both
    // see the same pause length and results folder.
    QCoreApplication app(argc, argv);
    // Zero, negative and unreadable values all fall back to 300.
    const int pauseSeconds = qEnvironmentVariableIntValue("PELICORE_BENCH_PAUSE_S") > 0
        ? qEnvironmentVariableIntValue("PELICORE_BENCH_PAUSE_S")
        : 300;
    QString results = qEnvironmentVariable("PELICORE_BENCH_RESULTS");
    if (results.isEmpty())
        results = QDir::currentPath();
    const QString media = results + QStringLiteral("/live-pause-media");
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--case"));
    // A --case with no name after it is ignored and the program runs as the parent.
    if (at >= 0 && at + 1 < args.size()) {
        const bool high = args.at(at + 1) == QLatin1String("high");
        return runCase(media + (high ? QStringLiteral("/high") : QStringLiteral("/demo")), high, pauseSeconds);
    }
    QJsonObject figures{{QStringLiteral("cap_mb"), double(kForwardCacheBytes + kBackCacheBytes) / (1024.0 * 1024.0)},
                        {QStringLiteral("pause_s"), pauseSeconds}};
    for (const QString &name : {QStringLiteral("demo"), QStringLiteral("high")}) {
        std::printf("live pause, %s source, %d s paused …\n", qPrintable(name), pauseSeconds);
        std::fflush(stdout);
        QProcess child;
        // Errors go straight to the terminal, while the standard output is kept for the search for
        // the RESULT line.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(app.applicationFilePath(), {QStringLiteral("--case"), name});
        // On top of the pause the child has 300 s to make the media, start and play: 600 s in all
        // by default. If it fails, the other source is still measured, and a child still running
        // is killed when its QProcess goes out of scope.
        if (!child.waitForFinished((pauseSeconds + 300) * 1000) || child.exitCode() != 0) {
            std::printf("  failed (exit %d)\n", child.exitCode());
            continue;
        }
        const QByteArray out = child.readAllStandardOutput();
        // Other output may come before the result, so it is searched for; 7 is the length of
        // "RESULT ".
        const qsizetype r = out.indexOf("RESULT ");
        if (r < 0)
            continue;
        const QJsonObject one = QJsonDocument::fromJson(out.mid(r + 7).split('\n').first()).object();
        std::printf("  %s\n", QJsonDocument(one).toJson(QJsonDocument::Compact).constData());
        // The prefix keeps the sources apart: growth_mb becomes demo_growth_mb and high_growth_mb.
        for (auto it = one.begin(); it != one.end(); ++it)
            figures.insert(name + QLatin1Char('_') + it.key(), it.value());
    }
    QFile file(results + QStringLiteral("/bench_live_pause.figures.json"));
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(figures).toJson());
    std::printf("%s\n", QJsonDocument(figures).toJson(QJsonDocument::Compact).constData());
    return 0;
}
