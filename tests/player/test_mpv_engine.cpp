/*
 * Tests the playback engine with the real libmpv but null outputs, so neither a window nor a sound
 * device is needed. Most tests open a short generated clip and poll the engine's state, since
 * libmpv reports from its own threads and changes arrive through the event loop. Where the
 * decisions of the engine matter more than playback, a recording subclass notes option writes and
 * load targets, or a test emits the player's signals by hand. The last test plays an encrypted
 * stream from a local server through the proxy, a process-wide object that it starts and stops
 * itself.
 */
#include "player/mpv_engine.h"
#include "player/mpv_library.h"
#include "proxy/stream_proxy.h"

#include "support/media_clips.h"
#include "support/fake_http_server.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The options are passed at construction, so each engine in these tests has its outputs chosen
// before anything is opened.
MpvEngine::Options headless()
{
    MpvEngine::Options options;
    options.videoOutput = "null";
    options.audioOutput = "null";
    return options;
}

// Records every property write and every media handed to libmpv. With
// `passThrough` off nothing is loaded (for routing checks of URLs that must
// not be fetched).
class RecordingEngine : public MpvEngine
{
public:
    explicit RecordingEngine(bool passThrough = true)
        : MpvEngine(headless())
        , passThrough(passThrough)
    {
        // The proxy is asked at each open, not once here, so the wrapped address is the one valid
        // at that moment. Engines built as plain MpvEngine in these tests get no wrapper.
        setUrlWrapper([](const QString &url) { return StreamProxy::instance().wrap(url); });
    }
    bool passThrough;
    // Name and value of each write in call order, including writes that libmpv refuses or never
    // gets to see.
    QList<std::pair<QByteArray, QByteArray>> writes;
    // The target as handed over, after any wrapping by the proxy, with its header lines.
    QList<std::pair<QString, QList<QByteArray>>> loads;

    // Withholds demuxer-lavf-o from libmpv, though the write is still recorded. It has to be set
    // before the first open, when the engine writes its one-time options.
    bool dropLavfOptions = false;

    QList<QByteArray> writesOf(const QByteArray &name) const
    {
        QList<QByteArray> values;
        for (const auto &w : writes)
            if (w.first == name)
                values << w.second;
        return values;
    }

protected:
    bool writeOption(const char *name, const QByteArray &value) override
    {
        writes.append({QByteArray(name), value});
        // Reports success, so the engine carries on as if libmpv had taken the option.
        if (dropLavfOptions && QByteArray(name) == "demuxer-lavf-o")
            return true;
        return MpvEngine::writeOption(name, value);
    }
    void loadMedia(const QString &target, const QList<QByteArray> &headerLines) override
    {
        // Recorded before the call goes on, so a test can check the target right after open()
        // without waiting for libmpv.
        loads.append({target, headerLines});
        if (passThrough)
            MpvEngine::loadMedia(target, headerLines);
    }
};

} // namespace

class TestMpvEngine : public QObject
{
    Q_OBJECT
private:
    // Shared by all tests and deleted with this object, together with the clip in it.
    QTemporaryDir dir;
    QString clip;

private slots:
    // A failure or skip in here keeps all the other tests from running, so they can rely on libmpv
    // and, except for the deliberately missing files, on the clip.
    void initTestCase()
    {
        // These tests are about the engine with libmpv at hand; opens made
        // while the library still loads are covered by test_mpv_library_load.
        QVERIFY2(MpvLibrary::load(), qPrintable(MpvLibrary::error()));
        QVERIFY(dir.isValid());
        if (!media_clips::haveFfmpeg())
            QSKIP("ffmpeg is not installed");
        clip = media_clips::makeClip(dir.path(), QStringLiteral("clip.mp4"), 4);
        QVERIFY(!clip.isEmpty());
    }

    // Runs before every test and every data row. The switch is not tied to one engine, so a row
    // that leaves it on would otherwise change what the next engine writes.
    void init() { setSoftwareDecoding(false); }

    void localFilePlays()
    {
        RecordingEngine engine;
        engine.open(clip);
        QCOMPARE(engine.loads.size(), 1);
        QCOMPARE(engine.loads.first().first, clip); // directly, not through the proxy
        QVERIFY(engine.loads.first().second.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().playing, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().hasVideo, 20000);
        // The clip is made four seconds long; half a second either way allows for what encoder and
        // container make of that.
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().duration > 3500ms, 20000);
        QVERIFY(engine.state().duration < 4500ms);
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().position > 0ms, 20000);
        QVERIFY(!engine.state().error.has_value());

        engine.stop();
        // No waiting here: stop() has to reset the state itself instead of leaving it to later
        // events from libmpv.
        QCOMPARE(engine.state().playing, false);
        QCOMPARE(engine.state().hasVideo, false);
        engine.dispose();
    }

    void pauseAndSeek()
    {
        MpvEngine engine(headless());
        engine.open(clip);
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().playing && engine.state().duration > 0ms, 20000);
        // This is a toggle, so playback has to be confirmed first for it to mean pause.
        engine.playOrPause();
        QTRY_VERIFY_WITH_TIMEOUT(!engine.state().playing, 10000);
        engine.seek(3s);
        // The seek happens while paused, so the position stays put once reached; the 100 ms of
        // slack allow for a landing slightly before the target.
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().position >= 2900ms, 10000);
        engine.play();
        // Only about a second is left after the seek, so the clip may have ended between two
        // polls. A position near the end therefore counts as proof that it played.
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().playing || engine.state().position >= 3900ms, 10000);
    }

    void unreachableUrlEndsInError()
    {
        // A closed loopback port: the connection is refused.
        QTcpServer probe;
        // Listening without a port number lets the system pick a free one; closing the server
        // again leaves a port that nobody answers on.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();

        MpvEngine engine(headless());
        QList<VideoState> seen;
        // Keeps a copy of the state at each change, so the one that brought the error can be
        // compared with the one before it.
        connect(&engine, &VideoEngine::stateChanged, &engine, [&] { seen << engine.state(); });
        engine.open(QStringLiteral("http://127.0.0.1:%1/movie.mp4").arg(port),
                    {{QStringLiteral("User-Agent"), QStringLiteral("Test")}});
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().error.has_value(), 20000);
        QVERIFY(!engine.state().error->isEmpty());
        // The change that brought the error touched nothing else.
        qsizetype at = 0;
        // Ends because the error was just seen in the state, provided that its arrival was
        // signalled.
        while (!seen[at].error)
            ++at;
        // If the very first change brought the error, the comparison is with a fresh default
        // state.
        const VideoState before = at > 0 ? seen[at - 1] : VideoState{};
        QCOMPARE(seen[at].playing, before.playing);
        QCOMPARE(seen[at].position, before.position);

        // The next open clears it.
        engine.open(clip);
        // Checked before any event is handled, so open() itself has to clear the error.
        QVERIFY(!engine.state().error.has_value());
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().playing, 20000);
    }

    // With no sound device the picture plays on; its end is a normal end, not
    // an error (libmpv still ends such a file with the audio output's failure).
    void failedAudioOutputEndsNormally()
    {
        MpvEngine::Options options = headless();
        options.audioOutput = "pcm";
        MpvEngine engine(options);
        // A file the audio output cannot create: its start fails every time.
        QVERIFY(engine.player()->setPropertyString("ao-pcm-file", QFile::encodeName(dir.filePath("missing/out.wav"))));
        engine.open(clip);
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().playing, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.state().playing, 30000);
        QVERIFY2(!engine.state().error.has_value(), qPrintable(engine.state().error.value_or(QString())));
        // The position must stay near the end of the four seconds: the picture ran through, and
        // ending did not set it back to zero.
        QVERIFY(engine.state().position > 3s);
    }

    // Emits the player's signals by hand with nothing loaded, so the engine's handling is tested
    // without timing. The checks follow at once, which needs the engine to update its state inside
    // the signal.
    void errorKeepsPlayingAndPosition()
    {
        MpvEngine engine(headless());
        emit engine.player()->playingChanged(true);
        emit engine.player()->positionChanged(12s);
        emit engine.player()->errorReported(QStringLiteral("loading failed"));
        QCOMPARE(engine.state().playing, true);
        QCOMPARE(engine.state().position, 12s);
        QCOMPARE(engine.state().error.value_or(QString()), QStringLiteral("loading failed"));
        // A zero width never takes hasVideo back.
        emit engine.player()->videoWidthChanged(640);
        emit engine.player()->videoWidthChanged(0);
        QCOMPARE(engine.state().hasVideo, true);
    }

    // The player must still exist after dispose(), because the test emits one of its signals; the
    // engine just no longer listens.
    void disposeCancelsSubscriptions()
    {
        MpvEngine engine(headless());
        engine.dispose();
        emit engine.player()->playingChanged(true);
        QCOMPARE(engine.state().playing, false);
    }

    // Two opens must lead to a single write of each option. The order counts as well:
    // force-seekable is the first write of all and cache the second.
    void oneTimeOptionsOncePerEngine()
    {
        RecordingEngine engine;
        engine.open(clip);
        engine.open(clip);
        QCOMPARE(engine.writesOf("force-seekable"), QList<QByteArray>{"yes"});
        QCOMPARE(engine.writesOf("cache"), QList<QByteArray>{"yes"});
        QCOMPARE(engine.writesOf("demuxer-lavf-o"), QList<QByteArray>{"extension_picky=0"});
        QCOMPARE(engine.writes.at(0).first, QByteArray("force-seekable"));
        QCOMPARE(engine.writes.at(1).first, QByteArray("cache"));
        // libmpv took them.
        QCOMPARE(engine.player()->propertyString("force-seekable").value_or(""), QByteArray("yes"));
        QVERIFY(engine.player()->propertyString("demuxer-lavf-o").value_or("").contains("extension_picky=0"));

        // A second engine has its own player, so the memory of what was written must belong to the
        // engine and not to the process.
        RecordingEngine second;
        second.open(clip);
        QCOMPARE(second.writesOf("cache"), QList<QByteArray>{"yes"});
    }

    // Each row lists the switch position at each open and the hwdec writes expected in total. A
    // write is due only when the mode differs from the one in force, and a new engine counts as
    // off. So off, on, off gives nothing, then "no", then "auto-safe", while on, on gives a single
    // "no".
    void decodeMode_data()
    {
        QTest::addColumn<QList<bool>>("switchAtOpen");
        QTest::addColumn<QList<QByteArray>>("hwdecWrites");
        QTest::newRow("off leaves default") << QList<bool>{false, false} << QList<QByteArray>{};
        QTest::newRow("off, on, off") << QList<bool>{false, true, false} << QList<QByteArray>{"no", "auto-safe"};
        QTest::newRow("on from the start") << QList<bool>{true, true} << QList<QByteArray>{"no"};
        QTest::newRow("on, off, off") << QList<bool>{true, false, false} << QList<QByteArray>{"no", "auto-safe"};
    }
    void decodeMode()
    {
        QFETCH(QList<bool>, switchAtOpen);
        QFETCH(QList<QByteArray>, hwdecWrites);
        // Nothing is loaded, so the path need not exist; options still reach libmpv, which allows
        // the read-back at the end.
        RecordingEngine engine(false);
        for (bool on : switchAtOpen) {
            setSoftwareDecoding(on);
            engine.open(QStringLiteral("/nonexistent/clip.mp4"));
        }
        QCOMPARE(engine.writesOf("hwdec"), hwdecWrites);
        // Without a write the property holds libmpv's own default, which the test leaves
        // unchecked.
        if (!hwdecWrites.isEmpty())
            QCOMPARE(engine.player()->propertyString("hwdec").value_or(""), hwdecWrites.last());
    }

    // Only network addresses opened without headers go through the proxy. With headers the address
    // is opened directly and libmpv gets the lines; for a local path they are dropped.
    void routing_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("headers"); // name, value, name, value …
        QTest::addColumn<bool>("viaProxy");
        QTest::addColumn<QList<QByteArray>>("headerLines");
        QTest::newRow("https, no headers") << "https://127.0.0.1:9/live/1.m3u8" << QStringList{} << true
                                           << QList<QByteArray>{};
        QTest::newRow("http, no headers") << "http://127.0.0.1:9/movie/2.mkv" << QStringList{} << true
                                          << QList<QByteArray>{};
        QTest::newRow("https with user agent")
            << "https://127.0.0.1:9/live/1.m3u8" << QStringList{"User-Agent", "Box/1.0"} << false
            << QList<QByteArray>{"User-Agent: Box/1.0"};
        // Only the header with the line break goes, not the whole set. No row leaves more than one
        // line, so the unordered hash the headers travel in cannot upset the comparison.
        QTest::newRow("header value with line break left out")
            << "http://127.0.0.1:9/a.ts" << QStringList{"User-Agent", "Box", "Cookie", "a=1\r\nX-Evil: 1"} << false
            << QList<QByteArray>{"User-Agent: Box"};
        QTest::newRow("local path") << "/tmp/some movie.mp4" << QStringList{} << false << QList<QByteArray>{};
        QTest::newRow("local path with headers")
            << "/tmp/some movie.mp4" << QStringList{"User-Agent", "Box"} << false << QList<QByteArray>{};
    }
    void routing()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, headers);
        QFETCH(bool, viaProxy);
        QFETCH(QList<QByteArray>, headerLines);
        QHash<QString, QString> map;
        // Takes the list in pairs; a name without a value at the end would be ignored.
        for (qsizetype i = 0; i + 1 < headers.size(); i += 2)
            map.insert(headers[i], headers[i + 1]);
        RecordingEngine engine(false);
        engine.open(url, map);
        QCOMPARE(engine.loads.size(), 1);
        const QString target = engine.loads.first().first;
        if (viaProxy) {
            // Relies on wrap() giving the same result for the same address each time.
            QCOMPARE(target, StreamProxy::instance().wrap(url));
            QVERIFY(target.startsWith(QLatin1String("http://127.0.0.1:")));
        } else {
            QCOMPARE(target, url);
        }
        QCOMPARE(engine.loads.first().second, headerLines);
    }

    // An open made while an attached view is not ready is held back, and there is room for only
    // one: a newer open replaces it. The view getting ready or being detached releases it, and
    // stop() discards it. Each case uses a fresh engine so that nothing carries over.
    void openWaitsForAnAttachedView()
    {
        RecordingEngine engine(false);
        engine.setViewAttached(true);
        engine.open(clip);
        QVERIFY(engine.loads.isEmpty()); // the view cannot draw yet
        engine.open(QStringLiteral("/tmp/second.mp4"));
        engine.setViewReady();
        QCOMPARE(engine.loads.size(), 1); // only the newest open
        QCOMPARE(engine.loads.first().first, QStringLiteral("/tmp/second.mp4"));
        engine.open(clip);
        QCOMPARE(engine.loads.size(), 2); // ready: at once

        RecordingEngine detached(false);
        detached.setViewAttached(true);
        detached.open(clip);
        detached.setViewAttached(false); // the view went away: play without it
        QCOMPARE(detached.loads.size(), 1);

        RecordingEngine stopped(false);
        stopped.setViewAttached(true);
        stopped.open(clip);
        stopped.stop();
        stopped.setViewReady();
        QVERIFY(stopped.loads.isEmpty()); // a stop cancels the waiting open
    }

    void headersAreClearedForOpensWithout()
    {
        MpvEngine engine(headless());
        engine.open(QStringLiteral("/nonexistent/a.mp4"));
        QTest::qWait(0);
        // The property is global to the player; a later open without headers
        // must not inherit them.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        engine.open(QStringLiteral("http://127.0.0.1:%1/a.ts").arg(port), {{QStringLiteral("Referer"), QStringLiteral("http://r/")}});
        // Read right after open(), so the header property has to be set during the call, not once
        // loading begins.
        QVERIFY(engine.player()->propertyString("http-header-fields").value_or("").contains("Referer"));
        engine.open(QStringLiteral("/nonexistent/b.mp4"));
        // The "?" stands in when the property cannot be read, so that case is not mistaken for the
        // empty value expected here.
        QCOMPARE(engine.player()->propertyString("http-header-fields").value_or("?"), QByteArray(""));
    }

    void encryptedHlsThroughProxy_data()
    {
        QTest::addColumn<bool>("withLavfOption");
        QTest::newRow("engine as built") << true;
        // Shows what the option is for: the same stream fails without it.
        QTest::newRow("without extension_picky=0") << false;
    }
    void encryptedHlsThroughProxy()
    {
        QFETCH(bool, withLavfOption);
        QTemporaryDir hlsDir;
        QVERIFY(hlsDir.isValid());
        FakeHttpServer server;
        // The playlist names the key by this full address, so fetching the key is a request of its
        // own to the server below.
        QVERIFY(media_clips::makeEncryptedHls(hlsDir.path(), server.baseUrl() + QStringLiteral("/keys/enc.key"), 4));
        server.setHandler([&](const FakeRequest &request) {
            // Only the last part of the path counts, so /hls/index.m3u8 and /keys/enc.key are both
            // served from the one flat directory. Anything not found there gets a 404.
            QString name = QString::fromUtf8(request.path()).section(QLatin1Char('/'), -1);
            QFile file(QDir(hlsDir.path()).filePath(name));
            if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
                return FakeResponse::text("missing", 404);
            const QByteArray type = name.endsWith(QLatin1String(".m3u8")) ? "application/vnd.apple.mpegurl"
                                    : name.endsWith(QLatin1String(".ts")) ? "video/mp2t"
                                                                          : "application/octet-stream";
            return FakeResponse::text(file.readAll(), 200, type);
        });

        bool started = false;
        // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
        // named variable that outlives it. Calling an unnamed one would leave the code after
        // co_await with dangling captures.
        auto startTask = [&]() -> QCoro::Task<void> {
            co_await StreamProxy::instance().start();
            started = true;
        };
        startTask();
        // The proxy has to be running before the open below, because libmpv connects to it
        // straight away.
        QTRY_VERIFY_WITH_TIMEOUT(started, 5000);

        RecordingEngine engine;
        // Set before open(), which is when the option is written.
        engine.dropLavfOptions = !withLavfOption;
        const QString url = server.baseUrl() + QStringLiteral("/hls/index.m3u8");
        engine.open(url); // no headers: through the proxy
        QCOMPARE(engine.loads.first().first, StreamProxy::instance().wrap(url));
        if (!withLavfOption) {
            QTRY_VERIFY_WITH_TIMEOUT(engine.state().error.has_value(), 30000);
            QVERIFY(!engine.state().hasVideo);
            qInfo("without the option: error \"%s\"", qPrintable(*engine.state().error));
            engine.dispose();
            // The proxy outlives this function, so it is stopped on both ways out and the next row
            // starts it afresh.
            StreamProxy::instance().stop();
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().playing && engine.state().hasVideo
                                     && engine.state().duration > 3000ms,
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().position > 500ms, 30000);
        QVERIFY(!engine.state().error.has_value());
        // Proof that key and first segment really came from the server. The counts are lower
        // bounds because a player may fetch the same file again.
        QVERIFY(server.requestCount("/keys/enc.key") >= 1);
        QVERIFY(server.requestCount("/hls/seg000.ts") >= 1);
        qInfo("through proxy: playing=%d hasVideo=%d duration=%lld ms position=%lld ms, upstream requests=%d",
              engine.state().playing, engine.state().hasVideo, qlonglong(engine.state().duration.count()),
              qlonglong(engine.state().position.count()), int(server.requests.size()));
        engine.dispose();
        StreamProxy::instance().stop();
    }
};

QTEST_GUILESS_MAIN(TestMpvEngine)
#include "test_mpv_engine.moc"
