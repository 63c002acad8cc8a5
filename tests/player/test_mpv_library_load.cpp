// The first engine of a process is made while libmpv still loads on its worker
// thread: what is asked of it meanwhile is kept and done once the library is
// there. Its own process, because the library is loaded once per process.

#include "player/mpv_engine.h"
#include "player/mpv_library.h"

#include "support/media_clips.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

class RecordingEngine : public MpvEngine
{
public:
    RecordingEngine()
        : MpvEngine(headless())
    {
    }
    static Options headless()
    {
        Options options;
        options.videoOutput = "null";
        options.audioOutput = "null";
        return options;
    }
    QList<QString> loads;

protected:
    void loadMedia(const QString &target, const QList<QByteArray> &headerLines) override
    {
        loads << target;
        MpvEngine::loadMedia(target, headerLines);
    }
};

} // namespace

class TestMpvLibraryLoad : public QObject
{
    Q_OBJECT
private slots:
    void openWhileLoadingPlaysOnceLoaded()
    {
        if (!media_clips::haveFfmpeg())
            QSKIP("ffmpeg is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString clip = media_clips::makeClip(dir.path(), QStringLiteral("clip.mp4"), 3);
        QVERIFY(!clip.isEmpty());

        // Nothing has touched libmpv in this process yet.
        QVERIFY(!MpvLibrary::finished());
        RecordingEngine engine;
        QSignalSpy ready(&engine, &MpvEngine::playerReady);
        QVERIFY(!engine.libraryReady()); // the engine never asks the loader to hurry
        QVERIFY(engine.mpvHandle() == nullptr);
        engine.setVolume(0.5);
        engine.setFit(VideoFit::Cover);
        engine.openLocalFile(QStringLiteral("/nonexistent/first.mp4"));
        engine.openLocalFile(clip); // the newest open wins
        QVERIFY(engine.loads.isEmpty());
        QCOMPARE(ready.count(), 0);
        // A stop while loading drops the kept open; a dispose drops everything.
        RecordingEngine stopped;
        QSignalSpy stoppedReady(&stopped, &MpvEngine::playerReady);
        stopped.openLocalFile(clip);
        stopped.stop();
        RecordingEngine disposed;
        QSignalSpy disposedReady(&disposed, &MpvEngine::playerReady);
        disposed.openLocalFile(clip);
        disposed.dispose();

        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(stoppedReady.count(), 1, 5000);
        QVERIFY(stopped.loads.isEmpty());
        QCOMPARE(disposedReady.count(), 0);
        QVERIFY(disposed.loads.isEmpty());
        QVERIFY(MpvLibrary::available());
        QVERIFY(engine.mpvHandle() != nullptr);
        QCOMPARE(engine.loads, QList<QString>{clip});
        QTRY_VERIFY_WITH_TIMEOUT(engine.state().playing && engine.state().hasVideo, 20000);
        QVERIFY(!engine.state().error.has_value());
        // What was set while loading reached libmpv.
        QCOMPARE(engine.player()->propertyString("volume").value_or("?").toDouble(), 50.0);
        QCOMPARE(engine.player()->propertyString("panscan").value_or("?").toDouble(), 1.0);
        engine.dispose();
    }

    void laterEnginesAreReadyAtOnce()
    {
        // The library is loaded by now: a new engine is ready at once.
        RecordingEngine engine;
        QVERIFY(engine.libraryReady());
        QVERIFY(engine.mpvHandle() != nullptr);
    }
};

QTEST_GUILESS_MAIN(TestMpvLibraryLoad)
#include "test_mpv_library_load.moc"
