/*
 * Checks the engine that plays media through libmpv: how it routes an address or a local file,
 * which options it writes, and which state and errors come back. RecordingEngine notes each option
 * and load on its way to libmpv and can hold the load back, so routing is tested without fetching
 * anything. Where libmpv really plays, the tests wait on engine.state(), because its reports
 * arrive later. initTestCase loads the library and makes the shared clip. The canary is a path
 * that a harmful address would write to, so its absence shows that the address had no effect.
 */
#include "player/mpv_engine.h"
#include "player/mpv_library.h"
#include "proxy/stream_proxy.h"

#include "support/media_clips.h"
#include "support/fake_http_server.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Null outputs need neither a window nor a sound device, while files are still opened and played,
// so playing, hasVideo, duration and position can be observed.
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
    // The argument hides the member of the same name inside the constructor; the initialiser list
    // still sets the member from the argument.
    explicit RecordingEngine(bool passThrough = true)
        : MpvEngine(headless())
        , passThrough(passThrough)
    {
        // Uses the shared proxy's wrap, so a test can work out the expected target with the same
        // call.
        setUrlWrapper([](const QString &url) { return StreamProxy::instance().wrap(url); });
    }
    bool passThrough;
    // In the order of writing and with repeats kept, so tests can check both the order and that an
    // option was written just once.
    QList<std::pair<QByteArray, QByteArray>> writes;
    // The target and header lines as the engine settled them, after any wrapping by the proxy or
    // refusal of headers.
    QList<std::pair<QString, QList<QByteArray>>> loads;

    // Keeps the demuxer-lavf-o write from libmpv while the engine runs as usual. Set it before the
    // first open, when the one-time options are written.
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
        // The write is already recorded and success is reported, so the engine carries on as if
        // libmpv had taken the option.
        if (dropLavfOptions && QByteArray(name) == "demuxer-lavf-o")
            return true;
        return MpvEngine::writeOption(name, value);
    }
    void loadMedia(const QString &target, const QList<QByteArray> &headerLines) override
    {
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
    // Removed together with the test object, and with it the clip, the saved playlist and any
    // canary left inside.
    QTemporaryDir dir;
    QString clip;
    QString canary;
    // The whole sentence is compared, so a change of its wording in the engine must be made here
    // too.
    const QString kRefused = QStringLiteral("This stream's address is not a network address, so it was not opened.");

private slots:
    void initTestCase()
    {
        // These tests are about the engine with libmpv at hand; opens made
        // while the library still loads are covered by test_mpv_library_load.
        QVERIFY2(MpvLibrary::load(), qPrintable(MpvLibrary::error()));
        QVERIFY(dir.isValid());
        if (!media_clips::haveFfmpeg())
            QSKIP("ffmpeg is not installed");
        // Four seconds long; the duration limits, the seek to 3 s and the position checks below
        // are chosen to fit this length.
        clip = media_clips::makeClip(dir.path(), QStringLiteral("clip.mp4"), 4);
        QVERIFY(!clip.isEmpty());
        // Only the path is set. No test creates the file itself, so it exists only if a filter
        // wrote it.
        canary = dir.filePath(QStringLiteral("canary.txt"));
    }

    // Runs before each test and each data row. The decoding switch is shared by all engines and
    // decodeMode can leave it on, which would carry over into the next test.
    void init() { setSoftwareDecoding(false); }

    void localFilePlays()
    {
        RecordingEngine engine;
        engine.openLocalFile(clip);
        QCOMPARE(engine.loads.size(), 1);
        QCOMPARE(engine.loads.first().first, clip); // directly, not through the proxy
        QVERIFY(engine.loads.first().second.isEmpty());
        // Each fact gets its own wait, because libmpv reports them one at a time and in no order
        // the test should depend on.
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().playing, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().hasVideo, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().duration > 3500ms, 20000);
        QVERIFY(engine.state().duration < 4500ms);
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().position > 0ms, 20000);
        QVERIFY(!engine.state().error.has_value());

        engine.stop();
        // Checked without a wait: stop() itself clears the state and does not leave that to a
        // later report from libmpv.
        QCOMPARE(engine.state().playing, false);
        QCOMPARE(engine.state().hasVideo, false);
        engine.dispose();
    }

    void pauseAndSeek()
    {
        MpvEngine engine(headless());
        engine.openLocalFile(clip);
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().playing && engine.state().duration > 0ms, 20000);
        engine.playOrPause();
        QTRY_VERIFY_WITH_TIMEOUT(!engine.state().playing, 10000);
        engine.seek(3s);
        // The 100 ms below the target leave room for a seek that lands slightly early.
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().position >= 2900ms, 10000);
        engine.play();
        // Only about a second of the clip is left after the seek. If it ends before the check sees
        // it playing, a position near the end counts as proof that it went on.
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().playing || engine.state().position >= 3900ms, 10000);
    }

    void unreachableUrlEndsInError()
    {
        // A closed loopback port: the connection is refused.
        QTcpServer probe;
        // With no port given, the system picks a free one. Closing the probe leaves the number
        // known with nothing listening on it.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();

        MpvEngine engine(headless());
        QList<VideoState> seen;
        // Keeps a copy of the state at each change, so that the step which brought the error can
        // be compared with the one before it.
        connect(&engine, &VideoEngine::stateChanged, &engine, [&] { seen << engine.state(); });
        engine.open(QStringLiteral("http://127.0.0.1:%1/movie.mp4").arg(port),
                    {{QStringLiteral("User-Agent"), QStringLiteral("Test")}});
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().error.has_value(), 20000);
        QVERIFY(!engine.state().error->isEmpty());
        // The change that brought the error touched nothing else.
        qsizetype at = 0;
        // The loop has no bound of its own. It ends because the wait above has already seen an
        // error in the state.
        while (!seen[at].error)
            ++at;
        // If the very first change brought the error, it is compared with a fresh state.
        const VideoState before = at > 0 ? seen[at - 1] : VideoState{};
        QCOMPARE(seen[at].playing, before.playing);
        QCOMPARE(seen[at].position, before.position);

        // The next open clears it.
        engine.openLocalFile(clip);
        // Checked before any wait, so the open itself must clear the error, not the start of
        // playback.
        QVERIFY(!engine.state().error.has_value());
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().playing, 20000);
    }

    // With no sound device the picture plays on; its end is a normal end, not
    // an error (libmpv still ends such a file with the audio output's failure).
    void failedAudioOutputEndsNormally()
    {
        MpvEngine::Options options = headless();
        // The pcm output writes to a file, and the path set below lies in a folder that does not
        // exist.
        options.audioOutput = "pcm";
        MpvEngine engine(options);
        // A file the audio output cannot create: its start fails every time.
        QVERIFY(engine.player()->setPropertyString("ao-pcm-file", QFile::encodeName(dir.filePath("missing/out.wav"))));
        engine.openLocalFile(clip);
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().playing, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.state().playing, 30000);
        QVERIFY2(!engine.state().error.has_value(), qPrintable(engine.state().error.value_or(QString())));
        // More than 3 s of the 4 s clip shows that the film ran on to its end and did not break
        // off when the sound failed.
        QVERIFY(engine.state().position > 3s);
    }

    void errorKeepsPlayingAndPosition()
    {
        MpvEngine engine(headless());
        // The player's signals are sent by hand, so no media is needed, and the state is read
        // straight after each group.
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

    // A report from the player that comes after dispose must not change the state any more.
    void disposeCancelsSubscriptions()
    {
        MpvEngine engine(headless());
        engine.dispose();
        emit engine.player()->playingChanged(true);
        QCOMPARE(engine.state().playing, false);
    }

    void oneTimeOptionsOncePerEngine()
    {
        RecordingEngine engine;
        engine.openLocalFile(clip);
        engine.openLocalFile(clip);
        QCOMPARE(engine.writesOf("force-seekable"), QList<QByteArray>{"yes"});
        QCOMPARE(engine.writesOf("cache"), QList<QByteArray>{"yes"});
        // Two opens and one write: a single entry in the list shows that the second open did not
        // repeat it.
        QCOMPARE(engine.writesOf("demuxer-lavf-o"), QList<QByteArray>{MpvEngine::kLavfOptions});
        QVERIFY(MpvEngine::kLavfOptions.startsWith("extension_picky=0,protocol_whitelist=[http,https,"));
        QCOMPARE(engine.writes.at(0).first, QByteArray("force-seekable"));
        QCOMPARE(engine.writes.at(1).first, QByteArray("cache"));
        // libmpv took them.
        QCOMPARE(engine.player()->propertyString("force-seekable").value_or(""), QByteArray("yes"));
        const QByteArray lavf = engine.player()->propertyString("demuxer-lavf-o").value_or("");
        // The network protocols must be on the list and "file" must not, or a stream could name
        // local files.
        QVERIFY2(lavf.contains("extension_picky=0") && lavf.contains("protocol_whitelist") && lavf.contains("rtmp")
                     && !lavf.contains("file"),
                 lavf.constData());

        // "Once" is meant per engine: a second one has a player of its own and must write the
        // options again.
        RecordingEngine second;
        second.openLocalFile(clip);
        QCOMPARE(second.writesOf("cache"), QList<QByteArray>{"yes"});
    }

    // Each row switches the setting before every open and lists the hwdec values written. Nothing
    // is written until the switch is first on, and then only on a change: on, off, off gives "no",
    // "auto-safe" and no third write.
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
        // The media is held back, so the path need not exist. The option still goes to the real
        // player, which is why it can be read back at the end.
        RecordingEngine engine(false);
        for (bool on : switchAtOpen) {
            setSoftwareDecoding(on);
            engine.openLocalFile(QStringLiteral("/nonexistent/clip.mp4"));
        }
        QCOMPARE(engine.writesOf("hwdec"), hwdecWrites);
        if (!hwdecWrites.isEmpty())
            QCOMPARE(engine.player()->propertyString("hwdec").value_or(""), hwdecWrites.last());
    }

    // HTTP and HTTPS go through the proxy only without headers. With headers they go directly,
    // since libmpv gets the header lines itself. Other network schemes go directly too, and the
    // udp row shows that its headers are dropped.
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
        // Passed on as it is, the line break would start a second header line. The whole header is
        // left out and the others stay.
        QTest::newRow("header value with line break left out")
            << "http://127.0.0.1:9/a.ts" << QStringList{"User-Agent", "Box", "Cookie", "a=1\r\nX-Evil: 1"} << false
            << QList<QByteArray>{"User-Agent: Box"};
        QTest::newRow("rtsp, no headers: directly") << "rtsp://127.0.0.1:9/cam" << QStringList{} << false
                                                     << QList<QByteArray>{};
        QTest::newRow("udp with headers: no header lines")
            << "udp://239.0.0.1:1234" << QStringList{"User-Agent", "Box"} << false << QList<QByteArray>{};
    }
    void routing()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, headers);
        QFETCH(bool, viaProxy);
        QFETCH(QList<QByteArray>, headerLines);
        QHash<QString, QString> map;
        // Reads the flat list in pairs; a last name without a value would be ignored. The hash
        // keeps no order, which does not matter while at most one header line is expected per row.
        for (qsizetype i = 0; i + 1 < headers.size(); i += 2)
            map.insert(headers[i], headers[i + 1]);
        RecordingEngine engine(false);
        engine.open(url, map);
        QCOMPARE(engine.loads.size(), 1);
        QVERIFY(!engine.addressRefused());
        QCOMPARE(engine.writesOf("access-references"), QList<QByteArray>{"yes"}); // HLS needs its nested opens
        const QString target = engine.loads.first().first;
        if (viaProxy) {
            QCOMPARE(target, StreamProxy::instance().wrap(url));
            // For the https row this also shows that the address was really changed and leads to
            // this machine.
            QVERIFY(target.startsWith(QLatin1String("http://127.0.0.1:")));
        } else {
            QCOMPARE(target, url);
        }
        QCOMPARE(engine.loads.first().second, headerLines);
    }

    // A padded or upper-case network address is opened trimmed, as it is.
    void acceptedAddressesAreTrimmed()
    {
        RecordingEngine engine(false);
        engine.open(QStringLiteral("  \tHTTPS://127.0.0.1:9/live/1.m3u8 \n"), {{QStringLiteral("User-Agent"), QStringLiteral("Box")}});
        QCOMPARE(engine.loads.size(), 1);
        // Only the padding goes. The scheme is recognised in upper case but reaches libmpv as it
        // was written.
        QCOMPARE(engine.loads.first().first, QStringLiteral("HTTPS://127.0.0.1:9/live/1.m3u8"));
        engine.open(QStringLiteral(" http://127.0.0.1:9/a.ts "));
        QCOMPARE(engine.loads.last().first, StreamProxy::instance().wrap(QStringLiteral("http://127.0.0.1:9/a.ts")));
    }

    // Local files go only through openLocalFile, always as an absolute path
    // that libmpv cannot read as a protocol, with nothing they name opened.
    void localFilesAreOpenedAsFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("target");
        // Relative rows are expected below the directory the test was started in, so the table
        // does not depend on where that is.
        const QString cwd = QDir::currentPath();
        QTest::newRow("absolute") << "/tmp/some movie.mp4" << "/tmp/some movie.mp4";
        QTest::newRow("relative") << "saved/a.mp4" << cwd + "/saved/a.mp4";
        // Made absolute and cleaned, the path keeps only one of its two slashes, so no "://" is
        // left for libmpv to read as a protocol.
        QTest::newRow("relative looking like av://") << "av://lavfi:nullsrc" << cwd + "/av:/lavfi:nullsrc";
        QTest::newRow("relative looking like edl://") << "edl://x.mp4" << cwd + "/edl:/x.mp4";
        QTest::newRow("dots") << "/tmp/a/../b/./c.mp4" << "/tmp/b/c.mp4";
    }
    void localFilesAreOpenedAsFiles()
    {
        QFETCH(QString, path);
        QFETCH(QString, target);
        RecordingEngine engine(false);
        engine.openLocalFile(path);
        QCOMPARE(engine.loads.size(), 1);
        QCOMPARE(engine.loads.first().first, target);
        // Checked apart from the table, so a row added with a wrong target still has to lead to an
        // absolute path.
        QVERIFY(engine.loads.first().first.startsWith(QLatin1Char('/')));
        QVERIFY(engine.loads.first().second.isEmpty()); // never through the proxy, no headers
        // The opposite of what routing expects: a network stream may open the parts it names, a
        // local file may not.
        QCOMPARE(engine.writesOf("access-references"), QList<QByteArray>{"no"});
        QVERIFY(!engine.addressRefused());
    }

    // Everything a service may name that is no network stream: the player's
    // pseudo-protocols (lavfi filters write files), local files, in any
    // letter case and padding. Refused before libmpv sees it, with the
    // sentence; with libmpv at hand, nothing is written.
    void hostileAddressesNeverReachLibmpv_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("withHeaders");
        // The filter prints its metadata into the canary, so merely playing this address for a
        // moment would create the file.
        const QString lavfi = QStringLiteral("av://lavfi:nullsrc=s=16x16:d=0.2,metadata=mode=print:file=") + canary;
        QTest::newRow("av lavfi writing a file") << lavfi << false;
        QTest::newRow("av lavfi with headers") << lavfi << true;
        QTest::newRow("upper-case AV, padded") << QStringLiteral("  AV://lavfi:") + lavfi.mid(11) + QStringLiteral(" \n") << false;
        QTest::newRow("tab before av") << QStringLiteral("\t") + lavfi << false;
        QTest::newRow("lavfi movie reading a file") << QStringLiteral("av://lavfi:movie=") + clip << false;
        QTest::newRow("edl") << QStringLiteral("edl://") + clip << false;
        QTest::newRow("file url") << QStringLiteral("file://") + clip << false;
        QTest::newRow("upper-case FILE") << QStringLiteral("FILE:") + clip << true;
        // The file exists and openLocalFile would play it; open() must refuse it all the same,
        // because its address comes from a service.
        QTest::newRow("bare path") << clip << false;
        QTest::newRow("relative path") << QStringLiteral("clip.mp4") << false;
        QTest::newRow("memory") << QStringLiteral("memory://#EXTM3U") << false;
        QTest::newRow("lavf") << QStringLiteral("lavf://") + clip << false;
        QTest::newRow("fd") << QStringLiteral("fd://0") << false;
        QTest::newRow("ytdl") << QStringLiteral("ytdl://x") << false;
        QTest::newRow("hls+file") << QStringLiteral("hls+file://") + clip << false;
        QTest::newRow("http without host") << QStringLiteral("http://") + clip << false;
        QTest::newRow("empty") << QString() << false;
    }
    void hostileAddressesNeverReachLibmpv()
    {
        QFETCH(QString, address);
        QFETCH(bool, withHeaders);
        // Clears what an earlier row may have left, so a canary found later belongs to this
        // address.
        QFile::remove(canary);
        RecordingEngine engine;
        QList<VideoState> seen;
        connect(&engine, &VideoEngine::stateChanged, &engine, [&] { seen << engine.state(); });
        QHash<QString, QString> headers;
        if (withHeaders)
            headers.insert(QStringLiteral("User-Agent"), QStringLiteral("Box/1"));
        engine.open(address, headers);
        // State, refusal and number of loads are copied now, because the local file opened below
        // clears the error and adds a load of its own.
        const VideoState afterOpen = engine.state();
        const bool refused = engine.addressRefused();
        const qsizetype loaded = engine.loads.size();
        // Give libmpv the time to do whatever it was handed (fail, write,
        // play); then a real file, which plays only after libmpv has run the
        // commands before it.
        QTRY_VERIFY_WITH_TIMEOUT(
            engine.state().error || QFile::exists(canary) || engine.state().position > 0ms, 10000);
        engine.openLocalFile(clip);
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().position > 0ms, 20000);
        // The canary comes before the other checks, so that a written file is reported as such and
        // not hidden behind a wrong count.
        QVERIFY2(!QFile::exists(canary), "the stream's filter wrote the canary file");
        QCOMPARE(loaded, 0);
        QVERIFY(refused);
        QCOMPARE(afterOpen.error.value_or(QString()), kRefused);
        QCOMPARE(afterOpen.playing, false);
        QCOMPARE(afterOpen.hasVideo, false);
        engine.dispose();
    }

    // What the refusal guards against is real: the same address handed to
    // libmpv as a loadfile writes the file.
    void lavfiWritesWhenLibmpvIsAskedDirectly()
    {
        QFile::remove(canary);
        MpvEngine engine(headless());
        // The command goes straight to the player, past the engine's check of addresses. If this
        // test failed, a missing canary in the other tests would prove nothing.
        QVERIFY(engine.player()->command(
            {"loadfile", QStringLiteral("av://lavfi:nullsrc=s=16x16:d=0.2,metadata=mode=print:file=%1").arg(canary).toUtf8()}));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(canary), 20000);
        QFile::remove(canary);
    }

    // A refusal stops what played before, and is reported again on every open.
    void refusalStopsWhatPlayed()
    {
        RecordingEngine engine;
        engine.openLocalFile(clip);
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().playing && engine.state().hasVideo, 20000);
        engine.open(QStringLiteral("edl://") + clip);
        QCOMPARE(engine.state().playing, false);
        QCOMPARE(engine.state().hasVideo, false);
        QCOMPARE(engine.state().error.value_or(QString()), kRefused);
        // The engine's state is cleared at once, but libmpv stops in its own time; idle-active
        // shows that it has really let go of the clip.
        QTRY_COMPARE_WITH_TIMEOUT(engine.player()->propertyString("idle-active").value_or(""), QByteArray("yes"), 10000);
        // The spy starts after the first refusal. The second has the same error text, so without
        // the clearing in between an observer could not tell that it happened again.
        QSignalSpy changes(&engine, &VideoEngine::stateChanged);
        engine.open(QStringLiteral("file://") + clip);
        QVERIFY(changes.size() >= 2); // cleared, then refused again
        QCOMPARE(engine.state().error.value_or(QString()), kRefused);
        engine.open(QStringLiteral("http://127.0.0.1:9/a.ts"), {{QStringLiteral("User-Agent"), QStringLiteral("Box")}});
        // Read straight after the open, before a failed connection to that port could bring an
        // error of another kind.
        QVERIFY(!engine.addressRefused());
        QVERIFY(!engine.state().error.has_value());
    }

    // The options that keep libmpv from acting on what a stream says.
    void playerIsCreatedLockedDown()
    {
        MpvEngine engine(headless());
        MpvPlayer *player = engine.player();
        QVERIFY(player->handle());
        // No open has been made, so these values come from the player's creation and not from the
        // options an open writes.
        QCOMPARE(player->propertyString("ytdl").value_or(""), QByteArray("no"));
        QCOMPARE(player->propertyString("load-scripts").value_or(""), QByteArray("no"));
        QCOMPARE(player->propertyString("load-unsafe-playlists").value_or(""), QByteArray("no"));
        // The whitelist is there from the start, before any open.
        const QByteArray lavf = player->propertyString("demuxer-lavf-o").value_or("");
        // "crypto" has to stay on the list because encrypted HLS segments are read through that
        // protocol; local files stay off it.
        QVERIFY2(lavf.contains("protocol_whitelist") && lavf.contains("crypto") && !lavf.contains("file"), lavf.constData());
    }

    void openWaitsForAnAttachedView()
    {
        RecordingEngine engine(false);
        // A view is attached but not ready, so opens have to wait. With the media held back, loads
        // shows exactly when the engine lets one go.
        engine.setViewAttached(true);
        engine.openLocalFile(clip);
        QVERIFY(engine.loads.isEmpty()); // the view cannot draw yet
        engine.openLocalFile(QStringLiteral("/tmp/second.mp4"));
        engine.setViewReady();
        QCOMPARE(engine.loads.size(), 1); // only the newest open
        QCOMPARE(engine.loads.first().first, QStringLiteral("/tmp/second.mp4"));
        engine.openLocalFile(clip);
        QCOMPARE(engine.loads.size(), 2); // ready: at once

        RecordingEngine detached(false);
        detached.setViewAttached(true);
        detached.openLocalFile(clip);
        // No view is left to wait for, so the open that was held must go out now, or it would hang
        // for good.
        detached.setViewAttached(false); // the view went away: play without it
        QCOMPARE(detached.loads.size(), 1);

        RecordingEngine stopped(false);
        stopped.setViewAttached(true);
        stopped.openLocalFile(clip);
        // The ready signal after the stop must find nothing to load; otherwise a film the user had
        // left would start.
        stopped.stop();
        stopped.setViewReady();
        QVERIFY(stopped.loads.isEmpty()); // a stop cancels the waiting open
    }

    void headersAreClearedForOpensWithout()
    {
        MpvEngine engine(headless());
        engine.openLocalFile(QStringLiteral("/nonexistent/a.mp4"));
        QTest::qWait(0);
        // The property is global to the player; a later open without headers
        // must not inherit them.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        engine.open(QStringLiteral("http://127.0.0.1:%1/a.ts").arg(port), {{QStringLiteral("Referer"), QStringLiteral("http://r/")}});
        // The first half makes sure the header did reach libmpv. Without it, the empty value below
        // would prove nothing.
        QVERIFY(engine.player()->propertyString("http-header-fields").value_or("").contains("Referer"));
        engine.openLocalFile(QStringLiteral("/nonexistent/b.mp4"));
        // The fallback "?" keeps a property that could not be read apart from one that is really
        // empty.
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
        // The playlist names its key by the fake server's address, so the key has to be fetched
        // over HTTP like the segments.
        QVERIFY(media_clips::makeEncryptedHls(hlsDir.path(), server.baseUrl() + QStringLiteral("/keys/enc.key"), 4));
        server.setHandler([&](const FakeRequest &request) {
            // Only the last part of the path is used, so /hls/index.m3u8 and /keys/enc.key are
            // both served from the one folder.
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
        // The lambda has a name because a coroutine keeps using its captures after it is
        // suspended. Called as a temporary, it would be gone while the start is still running.
        auto startTask = [&]() -> QCoro::Task<void> {
            co_await StreamProxy::instance().start();
            started = true;
        };
        // The returned task is dropped. A QCoro task starts at once and runs on without its
        // handle, and the flag tells when it is done.
        startTask();
        QTRY_VERIFY_WITH_TIMEOUT(started, 5000);

        RecordingEngine engine;
        // Set before the open, since the options are written as part of it.
        engine.dropLavfOptions = !withLavfOption;
        const QString url = server.baseUrl() + QStringLiteral("/hls/index.m3u8");
        engine.open(url); // no headers: through the proxy
        QCOMPARE(engine.loads.first().first, StreamProxy::instance().wrap(url));
        if (!withLavfOption) {
            QTRY_VERIFY_WITH_TIMEOUT(engine.state().error.has_value(), 30000);
            QVERIFY(!engine.state().hasVideo);
            qInfo("without the option: error \"%s\"", qPrintable(*engine.state().error));
            // The engine goes first, so that the player is not still reading from the proxy when
            // it stops. The return ends this row before the checks for a stream that plays.
            engine.dispose();
            StreamProxy::instance().stop();
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().playing && engine.state().hasVideo
                                     && engine.state().duration > 3000ms,
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().position > 500ms, 30000);
        QVERIFY(!engine.state().error.has_value());
        // The key and the first segment were really asked for, so the picture did not come from
        // anything but the encrypted stream.
        QVERIFY(server.requestCount("/keys/enc.key") >= 1);
        QVERIFY(server.requestCount("/hls/seg000.ts") >= 1);
        qInfo("through proxy: playing=%d hasVideo=%d duration=%lld ms position=%lld ms, upstream requests=%d",
              engine.state().playing, engine.state().hasVideo, qlonglong(engine.state().duration.count()),
              qlonglong(engine.state().position.count()), int(server.requests.size()));
        engine.dispose();
        StreamProxy::instance().stop();
    }

    // What a stream opens inside itself stays on the network. A playlist
    // served from 127.0.0.1 whose entries name lavfi or local files (an HLS
    // variant, segments, the key; a plain playlist's entries) neither writes
    // the canary nor reads the local files (a local key or segment that was
    // read would make the stream play), directly or through the proxy.
    void nestedOpensStayOnTheNetwork_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("viaProxy");
        for (const char *kind : {"hls variant lavfi", "playlist entry lavfi", "playlist entry local file",
                                 "playlist entry edl", "hls segments local", "hls key local"}) {
            // Each kind runs on both routes, because libmpv gets a different address on each: the
            // server's own or the proxy's.
            for (bool proxy : {false, true})
                QTest::addRow("%s, %s", kind, proxy ? "through the proxy" : "directly") << QString::fromLatin1(kind) << proxy;
        }
    }
    void nestedOpensStayOnTheNetwork()
    {
        QFETCH(QString, kind);
        QFETCH(bool, viaProxy);
        QFile::remove(canary);
        QTemporaryDir hlsDir;
        QVERIFY(hlsDir.isValid());
        FakeHttpServer server;
        QVERIFY(media_clips::makeEncryptedHls(hlsDir.path(), server.baseUrl() + QStringLiteral("/keys/enc.key"), 2));
        // The key under a media extension, so only the protocol stops it.
        QVERIFY(QFile::copy(hlsDir.filePath(QStringLiteral("enc.key")), hlsDir.filePath(QStringLiteral("key.ts"))));
        const QByteArray lavfi = "av://lavfi:nullsrc=s=16x16:d=0.5,metadata=mode=print:file=" + canary.toUtf8();
        QByteArray playlist;
        if (kind == QLatin1String("hls variant lavfi")) {
            // The address stands where a master playlist names a variant, so it is opened by the
            // HLS reader and not as an entry of a plain playlist.
            playlist = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=100000\n" + lavfi + "\n";
        } else if (kind == QLatin1String("playlist entry lavfi")) {
            playlist = "#EXTM3U\n#EXTINF:-1,One\n" + lavfi + "\n";
        } else if (kind == QLatin1String("playlist entry local file")) {
            playlist = "#EXTM3U\n#EXTINF:-1,One\n" + clip.toUtf8() + "\n";
        } else if (kind == QLatin1String("playlist entry edl")) {
            playlist = "#EXTM3U\n#EXTINF:-1,One\nedl://" + clip.toUtf8() + "\n";
        } else {
            // Starts from a playlist that plays and changes one thing in it, so that the local
            // address is the only reason left for a failure.
            QFile index(hlsDir.filePath(QStringLiteral("index.m3u8")));
            QVERIFY(index.open(QIODevice::ReadOnly));
            playlist = index.readAll();
            if (kind == QLatin1String("hls segments local"))
                playlist.replace("\nseg", "\nfile://" + hlsDir.path().toUtf8() + "/seg");
            else
                playlist.replace(server.baseUrl().toUtf8() + "/keys/enc.key",
                                 "file://" + hlsDir.filePath(QStringLiteral("key.ts")).toUtf8());
            // Makes sure that the text was found. Otherwise the row would serve the unchanged
            // playlist and test nothing.
            QVERIFY(playlist.contains("file://"));
        }
        server.setHandler([&](const FakeRequest &request) {
            const QString name = QString::fromUtf8(request.path()).section(QLatin1Char('/'), -1);
            // The playlist under test is answered from memory; any other name is looked up among
            // the files of the HLS folder.
            if (name == QLatin1String("list.m3u8"))
                return FakeResponse::text(playlist, 200, "application/vnd.apple.mpegurl");
            QFile file(QDir(hlsDir.path()).filePath(name));
            if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
                return FakeResponse::text("missing", 404);
            return FakeResponse::text(file.readAll(), 200, "video/mp2t");
        });
        if (viaProxy) {
            bool started = false;
            auto startTask = [&]() -> QCoro::Task<void> {
                co_await StreamProxy::instance().start();
                started = true;
            };
            startTask();
            QTRY_VERIFY_WITH_TIMEOUT(started, 5000);
        }

        RecordingEngine engine;
        // Stays true once a picture was seen. Reading hasVideo at the end would miss one that came
        // and went before the error.
        bool sawVideo = false;
        connect(&engine, &VideoEngine::stateChanged, &engine, [&] { sawVideo = sawVideo || engine.state().hasVideo; });
        const QString url = server.baseUrl() + QStringLiteral("/list.m3u8");
        if (viaProxy)
            engine.open(url);
        else
            engine.open(url, {{QStringLiteral("User-Agent"), QStringLiteral("Test")}});
        // The outer address is a proper network address and must be loaded. What has to fail is
        // the entry inside it.
        QCOMPARE(engine.loads.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().error.has_value(), 30000);
        qInfo("%s: error \"%s\"", qPrintable(kind), qPrintable(*engine.state().error));
        // Has to come before the clip is opened below, which sets sawVideo itself.
        QVERIFY2(!sawVideo, "a local file the playlist names was read");
        // Then a real file, which plays only after libmpv gave up on the list.
        engine.openLocalFile(clip);
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().position > 0ms, 20000);
        // Checked after the clip has started, so libmpv has had its time with the playlist and a
        // late write would show.
        QVERIFY(!QFile::exists(canary));
        engine.dispose();
        if (viaProxy)
            StreamProxy::instance().stop();
    }

    // A saved file whose bytes are a playlist (a service sent them as a
    // film) is played as the one file it is: what it names is not opened.
    void savedFileNamesNothing_data()
    {
        // The rows use clip and canary, which are set by then, because initTestCase runs before
        // any data function.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("playlist naming a local file") << QByteArray("#EXTM3U\n#EXTINF:-1,x\n") + clip.toUtf8() + "\n";
        QTest::newRow("playlist naming lavfi")
            << QByteArray("#EXTM3U\nav://lavfi:nullsrc=s=16x16:d=0.5,metadata=mode=print:file=") + canary.toUtf8() + "\n";
        QTest::newRow("hls naming local segments")
            << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4,\n") + clip.toUtf8() + "\n#EXT-X-ENDLIST\n";
    }
    void savedFileNamesNothing()
    {
        QFETCH(QByteArray, content);
        QFile::remove(canary);
        // The name says film and the bytes say playlist, so this shows whether libmpv goes by the
        // content.
        const QString saved = dir.filePath(QStringLiteral("saved.mp4"));
        QFile file(saved);
        // Each row writes the same file; Truncate keeps the end of a longer earlier playlist from
        // staying behind.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // Closing writes the buffered bytes out, so that libmpv finds the whole text.
        file.close();
        MpvEngine engine(headless());
        bool sawVideo = false;
        connect(&engine, &VideoEngine::stateChanged, &engine, [&] { sawVideo = sawVideo || engine.state().hasVideo; });
        engine.openLocalFile(saved);
        // An error is the right end here: the bytes are no film, and the files they name are not
        // opened in its place.
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().error.has_value(), 20000);
        QVERIFY2(!sawVideo, "the file the playlist names was played");
        QVERIFY(!QFile::exists(canary));
    }
};

// A QCoreApplication is enough, since the engine plays without a window. It also gives the tests
// the event loop that libmpv's reports and the fake server need.
QTEST_GUILESS_MAIN(TestMpvEngine)
#include "test_mpv_engine.moc"
