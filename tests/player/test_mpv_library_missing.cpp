// libmpv that cannot be loaded: nothing crashes, every engine says why in its
// state. Its own process, because the library is loaded once per process.

#include "player/mpv_engine.h"
#include "player/mpv_library.h"

#include <QSignalSpy>
#include <QTest>

#include <mpv/client.h>

namespace {
// Has to be a name that no system can resolve, and libraryReportsWhy looks for it inside the
// loader's error text.
const QByteArray kMissing = "libpelicore-test-no-such-mpv.so.2";
// Compared whole with the engine's state error, so a change to the engine's wording must be
// repeated here.
const QString kSentence = QStringLiteral("Video cannot be played because the libmpv library could not be loaded.");
} // namespace

// The slots share one failed load and depend on their order, which Qt Test takes from the
// declarations: the name is set first, the engine rows then wait for the load to end, and the last
// two slots check the ended state without waiting.
class TestMpvLibraryMissing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Must come before the first engine, because the process loads the library once and a
        // later name would come too late.
        MpvLibrary::setFileName(kMissing);
        QCOMPARE(MpvLibrary::fileName(), kMissing);
    }

    void engineReportsTheFailure_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("withHeaders");
        QTest::newRow("local file") << QStringLiteral("/tmp/clip.mp4") << false;
        QTest::newRow("network with headers") << QStringLiteral("http://127.0.0.1:9/a.ts") << true;
    }

    void engineReportsTheFailure()
    {
        QFETCH(QString, url);
        QFETCH(bool, withHeaders);
        MpvEngine engine;
        QSignalSpy ready(&engine, &MpvEngine::playerReady);
        QHash<QString, QString> headers;
        if (withHeaders)
            headers.insert(QStringLiteral("User-Agent"), QStringLiteral("Test"));
        if (withHeaders)
            engine.open(url, headers);
        else
            engine.openLocalFile(url);
        // The first engine of the process waits for the load to end; later
        // ones find it ended.
        QTRY_COMPARE_WITH_TIMEOUT(engine.state().error.value_or(QString()), kSentence, 10000);
        // Ready means here that the load has ended, not that it succeeded; the null handle below
        // tells the two apart.
        QVERIFY(engine.libraryReady());
        QCOMPARE(engine.state().playing, false);
        QCOMPARE(engine.state().hasVideo, false);
        QVERIFY(engine.mpvHandle() == nullptr);

        // The other operations do nothing and do not crash.
        engine.play();
        engine.playOrPause();
        engine.seek(std::chrono::milliseconds(1000));
        engine.setVolume(0.5);
        engine.setFit(VideoFit::Cover);
        engine.stop();
        QCOMPARE(engine.state().playing, false);
        engine.dispose();
    }

    void libraryReportsWhy()
    {
        QVERIFY(MpvLibrary::finished());
        QVERIFY(!MpvLibrary::available());
        QVERIFY(!MpvLibrary::load());
        QVERIFY(MpvLibrary::error().contains(QString::fromLatin1(kMissing)));
        const QFuture<bool> loaded = MpvLibrary::loaded();
        // Checked before result(), which would block on an unfinished future.
        QVERIFY(loaded.isFinished());
        QCOMPARE(loaded.result(), false);
    }

    void forwardersFailLikeLibmpv()
    {
        QVERIFY(mpv_create() == nullptr);
        QVERIFY(mpv_initialize(nullptr) < 0);
        // libmpv finds the end of the argument list by the closing nullptr.
        const char *args[] = {"stop", nullptr};
        QVERIFY(mpv_command(nullptr, args) < 0);
        QVERIFY(mpv_get_property_string(nullptr, "pause") == nullptr);
        // A timeout of 0 polls without waiting; "no event" is an event with id MPV_EVENT_NONE, not
        // a null pointer, so callers may read event_id unchecked.
        mpv_event *event = mpv_wait_event(nullptr, 0);
        QVERIFY(event);
        QCOMPARE(event->event_id, MPV_EVENT_NONE);
        QVERIFY(mpv_error_string(MPV_ERROR_GENERIC) != nullptr);
        mpv_destroy(nullptr); // nothing to destroy: no crash
        mpv_free(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestMpvLibraryMissing)
#include "test_mpv_library_missing.moc"
