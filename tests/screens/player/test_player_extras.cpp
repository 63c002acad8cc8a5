/*
 * Drives a PlayerController from outside, through requests, keys and method calls, while a
 * scripted engine plays the part of the media player, and checks what the controller tells the
 * engine and what its extras() object shows. Before each test init() builds a fresh app state over
 * a temporary directory and installs a factory, so that a new controller receives a FakeEngine.
 * The tests push tracks, positions and buffer ranges in through that engine's report methods and
 * read the resulting commands back from the shared log. The log outlives individual engines, so
 * its counts run on across zaps and reopened players within a test. cleanup() undoes the
 * process-wide hooks that init() sets.
 */
#include "screens/player/player_controller.h"
#include "screens/player/picture_mode.h"
#include "screens/player/track_choice.h"

#include "core/desktop_window.h"
#include "core/keep_awake.h"
#include "state/app_state.h"
#include "ui/player_request.h"

#include "support/fake_backend.h"
#include "support/fake_engine.h"
#include "support/fake_window_host.h"
#include "support/manual_clock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The preference tests carry track lists as a data column, and QTest's addColumn and QFETCH need a
// type that the meta-type system knows.
Q_DECLARE_METATYPE(QList<MediaTrack>)

namespace {

LiveChannel channel(qint64 id, const QString &name, qint64 number)
{
    LiveChannel c;
    c.id = id;
    c.name = name;
    c.number = number;
    return c;
}

// An id identifies a track only together with its kind: the picker test has a video track 1 and an
// audio track 1 side by side. That is why the logged selections are pairs of kind and id.
MediaTrack track(int id, TrackKind kind, const QString &lang, bool selected = false, const QString &title = {},
                 const QString &codec = QStringLiteral("aac"))
{
    MediaTrack t;
    t.id = id;
    t.kind = kind;
    t.language = lang;
    t.title = title;
    t.codec = codec;
    t.selected = selected;
    return t;
}

using Selections = QList<std::pair<TrackKind, int>>;

// Start and end are in seconds, while the engine reports positions in milliseconds: an end of
// 104.0 against a position of 100'000 is 4000 ms behind. The default forwardBytes has to stay
// below kForwardCacheBytes, or the live tests would see a full buffer where they mean one that
// still receives.
BufferRange buffer(double start, double end, qint64 forwardBytes = 1'000'000)
{
    BufferRange b;
    b.start = start;
    b.end = end;
    b.forwardBytes = forwardBytes;
    b.valid = true;
    return b;
}

} // namespace

// The player's tracks, live back-buffer, picture mode and speed, driven
// through the controller with a scripted engine.
class TestPlayerExtras : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ManualClock> clock;
    std::shared_ptr<FakeBackendScript> script;
    std::shared_ptr<FakeEngine::Log> log;
    // A QPointer turns null when its engine is destroyed, so after player.reset() a non-null value
    // means that the next controller made an engine of its own.
    QPointer<FakeEngine> engine;
    std::unique_ptr<AppState> state;
    std::unique_ptr<PlayerController> player;
    FakeWindowHost host;

    // The zapping order of the live tests: zap(+1) from the first entry leads to the second.
    // init() scripts a stream URL for each entry, which openLive() looks up by id.
    const QList<LiveChannel> three{channel(1, QStringLiteral("One"), 1), channel(2, QStringLiteral("Two"), 2),
                                   channel(3, QStringLiteral("Three"), 3)};

    // The state must outlive the player, which gets it as a plain pointer, and it is set before
    // the request that starts playback.
    void openLive(const LiveChannel &c)
    {
        player = std::make_unique<PlayerController>();
        player->setAppState(state.get());
        player->setRequest(PlayerRequest::forChannel({script->liveUrls.value(c.id), {}}, c, three, nullptr));
        QVERIFY(engine);
    }
    void openFilm()
    {
        player = std::make_unique<PlayerController>();
        player->setAppState(state.get());
        player->setRequest(PlayerRequest::forMovie({QStringLiteral("http://vod.invalid/film.mp4"), {}},
                                                   QStringLiteral("A film"), nullptr));
        QVERIFY(engine);
    }
    PlayerExtras *extras() { return player->extras(); }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        clock = std::make_unique<ManualClock>();
        script = std::make_shared<FakeBackendScript>();
        for (const LiveChannel &c : three)
            script->liveUrls.insert(c.id, QStringLiteral("http://streams.invalid/live/%1.ts").arg(c.id));
        log = std::make_shared<FakeEngine::Log>();
        // The factory captures this test object and stays installed process-wide until cleanup()
        // replaces it with an empty one. Each call points engine at the newest fake, while all
        // fakes write to the one log.
        PlayerController::setEngineFactory([this](bool, QObject *parent) {
            auto *e = new FakeEngine(log, parent);
            engine = e;
            return e;
        });
        KeepAwake::instance().resetForTesting();
        // The replacement switch does nothing, so playing in a test does not reach the real one.
        KeepAwake::instance().setSwitchForTesting([](bool) {});
        // Assigning a new value resets the host's recorded state but keeps its address, which is
        // what DesktopWindow holds until cleanup() attaches nullptr.
        host = FakeWindowHost();
        DesktopWindow::instance().attach(&host);
        state = connectedState(dir->path(), script);
        QVERIFY(state);
    }
    void cleanup()
    {
        // The player goes before the state it points to, and both go before the hooks they may
        // still use while being destroyed.
        player.reset();
        state.reset();
        PlayerController::setEngineFactory({});
        DesktopWindow::instance().attach(nullptr);
        KeepAwake::instance().setSwitchForTesting({});
        KeepAwake::instance().resetForTesting();
        clock.reset();
    }

    void languageCodes_data()
    {
        QTest::addColumn<QString>("stream");
        QTest::addColumn<QString>("code");
        // German has three spellings here, and all end up as the two-letter "de", so a preference
        // stored as "de" matches whichever one a stream uses. Case and region are dropped too:
        // "EN-us" gives "en". Undetermined, empty and malformed labels all give an empty string,
        // meaning no known language.
        QTest::newRow("two letters") << QStringLiteral("de") << QStringLiteral("de");
        QTest::newRow("terminology") << QStringLiteral("deu") << QStringLiteral("de");
        QTest::newRow("bibliographic") << QStringLiteral("ger") << QStringLiteral("de");
        QTest::newRow("upper case, region") << QStringLiteral("EN-us") << QStringLiteral("en");
        QTest::newRow("three letters") << QStringLiteral("rus") << QStringLiteral("ru");
        QTest::newRow("undetermined") << QStringLiteral("und") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("not a code") << QStringLiteral("english!") << QString();
    }
    void languageCodes()
    {
        QFETCH(QString, stream);
        QFETCH(QString, code);
        QCOMPARE(track_choice::languageCode(stream), code);
    }

    // The engine's list becomes the picker's rows; a row picks its track.
    void trackListBecomesPickerRows()
    {
        openFilm();
        engine->reportPicture();
        // Four tracks go in and four rows come out, but not the same four: the video track gets no
        // row, and an off row with track id 0 is put before the subtitles. The rows are audio 1,
        // audio 2, off, subtitle 3.
        engine->reportTracks({track(1, TrackKind::Video, {}, true, {}, QStringLiteral("h264")),
                              track(1, TrackKind::Audio, QStringLiteral("eng"), true, QStringLiteral("Stereo")),
                              track(2, TrackKind::Audio, QStringLiteral("ger"), false, {}, QStringLiteral("ac3")),
                              track(3, TrackKind::Subtitle, QStringLiteral("fra"), false, {}, QStringLiteral("subrip"))});
        TrackListModel *rows = extras()->tracks();
        QCOMPARE(rows->count(), 4);
        const auto kind = [&](int r) { return rows->rowAt(r)->kind; };
        QCOMPARE(kind(0), TrackKind::Audio);
        QCOMPARE(kind(1), TrackKind::Audio);
        QCOMPARE(kind(2), TrackKind::Subtitle);
        QCOMPARE(rows->rowAt(2)->trackId, 0); // "Subtitles off"
        QCOMPARE(rows->rowAt(3)->trackId, 3);
        // A label is the language's own name, then the title if there is one, then the codec in
        // brackets. "ger" without a title therefore reads "Deutsch (ac3)".
        QCOMPARE(rows->rowAt(0)->label, QStringLiteral("English — Stereo (aac)"));
        QCOMPARE(rows->rowAt(1)->label, QStringLiteral("Deutsch (ac3)"));
        QVERIFY(rows->rowAt(0)->selected);
        // No subtitle track was reported as selected, so the off row carries the mark.
        QVERIFY(rows->rowAt(2)->selected);
        QCOMPARE(rows->currentAudioRow(), 0);
        QVERIFY(extras()->hasTrackChoice());
        QVERIFY(!extras()->subtitlesOn());

        // Anything selected while opening must not count, since the checks below rely on exact
        // positions and sizes in this list.
        log->selections.clear();
        // The argument is a row, not a track id: row 1 holds audio track 2.
        extras()->selectRow(1);
        QCOMPARE(log->selections, (Selections{{TrackKind::Audio, 2}}));
        QVERIFY(rows->rowAt(1)->selected);
        QVERIFY(!rows->rowAt(0)->selected);
        QCOMPARE(rows->currentAudioRow(), 1);

        // Subtitles on and off again.
        extras()->toggleSubtitles();
        QVERIFY(extras()->subtitlesOn());
        extras()->toggleSubtitles();
        QVERIFY(!extras()->subtitlesOn());
        // mid(1) skips the audio choice made above. Turning subtitles on picks track 3, the one
        // there is, and turning them off is sent as id 0.
        QCOMPARE(log->selections.mid(1), (Selections{{TrackKind::Subtitle, 3}, {TrackKind::Subtitle, 0}}));

        // A row past the end picks nothing.
        extras()->selectRow(9);
        QCOMPARE(log->selections.size(), 3);

        // The key opens the picker.
        QSignalSpy picker(extras(), &PlayerExtras::trackPickerRequested);
        QVERIFY(player->handleKey(Qt::Key_T));
        QCOMPARE(picker.count(), 1);
    }

    void preferencesAppliedOnOpen_data()
    {
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QList<MediaTrack>>("tracks");
        QTest::addColumn<Selections>("expected");
        const QList<MediaTrack> mixed{track(1, TrackKind::Audio, QStringLiteral("eng"), true),
                                      track(2, TrackKind::Audio, QStringLiteral("deu")),
                                      track(3, TrackKind::Subtitle, QStringLiteral("ger")),
                                      track(4, TrackKind::Subtitle, QStringLiteral("eng"), true)};
        // In the mixed list English audio and English subtitles are already playing. An empty
        // audio preference leaves the audio alone, but an empty subtitle preference means off, so
        // the running subtitle track has to be switched off.
        QTest::newRow("off and off: subtitles go off") << QString() << QString() << mixed
                                                        << Selections{{TrackKind::Subtitle, 0}};
        QTest::newRow("German audio and subtitles")
            << QStringLiteral("de") << QStringLiteral("de") << mixed
            << Selections{{TrackKind::Audio, 2}, {TrackKind::Subtitle, 3}};
        // Nothing is sent to the engine when the wanted tracks are already selected.
        QTest::newRow("already the preferred ones") << QStringLiteral("en") << QStringLiteral("en") << mixed
                                                    << Selections{};
        // The two kinds differ when the language is missing: some audio must go on playing, while
        // subtitles in an unwanted language are turned off.
        QTest::newRow("no track of the language: audio stays, subtitles off")
            << QStringLiteral("ru") << QStringLiteral("ru") << mixed << Selections{{TrackKind::Subtitle, 0}};
        QTest::newRow("without subtitles nothing to turn off")
            << QStringLiteral("de") << QString()
            << QList<MediaTrack>{track(1, TrackKind::Audio, QStringLiteral("eng"), true),
                                 track(2, TrackKind::Audio, QStringLiteral("ger"))}
            << Selections{{TrackKind::Audio, 2}};
        // A track without a language never matches a preference, and with no subtitle track there
        // is nothing to turn off, so no command goes out.
        QTest::newRow("unlabelled tracks") << QStringLiteral("de") << QStringLiteral("de")
                                           << QList<MediaTrack>{track(1, TrackKind::Audio, {}, true),
                                                                track(2, TrackKind::Audio, {})}
                                           << Selections{};
    }
    void preferencesAppliedOnOpen()
    {
        QFETCH(QString, audio);
        QFETCH(QString, subtitle);
        QFETCH(QList<MediaTrack>, tracks);
        QFETCH(Selections, expected);
        state->settings().setAudioLanguage(audio);
        state->settings().setSubtitleLanguage(subtitle);
        openLive(three.at(0));
        engine->reportTracks(tracks);
        QCOMPARE(log->selections, expected);
        // Once per open: the user's own choice afterwards stays.
        log->selections.clear();
        // Row 0 is audio track 1. In the German cases this moves away from the preferred track 2,
        // and reporting the list again must not move it back, so the user's choice remains the one
        // entry.
        extras()->selectRow(0);
        engine->reportTracks(engine->tracks());
        QCOMPARE(log->selections.size(), 1);

        // The next channel is another open: the preferences apply again.
        log->selections.clear();
        player->zap(+1);
        // The open may follow the zap with a delay, so the count is polled instead of compared at
        // once.
        QTRY_COMPARE(log->opens.size(), 2);
        // The old channel's tracks are gone before the new list arrives, so no row can pick an id
        // that belongs to the previous stream.
        QCOMPARE(extras()->tracks()->count(), 0);
        engine->reportTracks(tracks);
        QCOMPARE(log->selections, expected);
    }

    // A paused channel falls behind the newest received point; −10 s stays
    // inside the buffer; GO LIVE seeks to the edge while the buffer still
    // receives and opens the channel again once it is full.
    void backBufferPositionAndGoLive()
    {
        openLive(three.at(0));
        engine->reportPicture();
        engine->reportPosition(100'000);
        engine->reportBuffer(buffer(40.0, 104.0));
        QVERIFY(extras()->bufferKnown());
        QVERIFY(extras()->atLiveEdge());
        // 104.0 s is the newest point and 100'000 ms the position, which leaves 4000 ms. That
        // small a lag still counts as live, hence the empty text.
        QCOMPARE(extras()->behindLiveMs(), 4000.0);
        QCOMPARE(extras()->behindLiveText(), QString());

        // Paused: the position stays, the buffer goes on filling.
        player->togglePlayPause();
        engine->report({.playing = false});
        engine->reportBuffer(buffer(40.0, 146.0));
        QVERIFY(!extras()->atLiveEdge());
        QCOMPARE(extras()->behindLiveMs(), 46'000.0);
        QCOMPARE(extras()->behindLiveText(), QStringLiteral("−0:46"));
        // The position's place within the kept range: (100 − 40) / (146 − 40).
        QCOMPARE(extras()->bufferShare(), 60.0 / 106.0);
        // Still paused after the stall limit: nothing reopens it.
        clock->advance(60'000);
        QCOMPARE(log->opens.size(), 1);

        // −10 s, twice near the start: never before the oldest kept point.
        player->skip(-10);
        // 100'000 − 10'000 lies inside the buffer and is used as it is. From 45'000 the same step
        // would give 35'000, before the buffer's start at 40 s, so it is held at 40'000.
        QCOMPARE(log->seeks.last(), 90'000);
        engine->reportPosition(45'000);
        player->skip(-10);
        QCOMPARE(log->seeks.last(), 40'000);
        // +10 s never past the edge's landing point.
        engine->reportPosition(140'000);
        player->skip(10);
        // 150'000 would overshoot. The landing point is 3 s before the newest one, 146'000 −
        // 3'000, which leaves some data to play after the seek and still counts as live.
        QCOMPARE(log->seeks.last(), 143'000);

        // GO LIVE: a seek to the edge, the same stream.
        engine->reportPosition(100'000);
        player->jumpToLiveEdge();
        QCOMPARE(log->seeks.last(), 143'000);
        QCOMPARE(log->opens.size(), 1);
        engine->reportPosition(143'000);
        QVERIFY(extras()->atLiveEdge());

        // A full forward buffer stopped receiving: GO LIVE opens it again.
        engine->reportPosition(60'000);
        // With kForwardCacheBytes buffered, the end at 180 s no longer follows the broadcast, so a
        // seek there would not be live. The open count rises and the seek count must stay the
        // same.
        engine->reportBuffer(buffer(40.0, 180.0, kForwardCacheBytes));
        const int seeks = int(log->seeks.size());
        player->jumpToLiveEdge();
        QCOMPARE(log->opens.size(), 2);
        QCOMPARE(int(log->seeks.size()), seeks);
    }

    void liveBufferUnknown()
    {
        // No buffer reported: live skips plainly, the badge says live.
        openLive(three.at(0));
        engine->reportPicture();
        engine->reportPosition(5'000);
        QVERIFY(!extras()->bufferKnown());
        QVERIFY(extras()->atLiveEdge());
        player->skip(-10);
        // Without a buffer range the lower limit is zero: 5'000 − 10'000 becomes 0.
        QCOMPARE(log->seeks.last(), 0);
        player->jumpToLiveEdge();
        // With no known edge to seek to, going live means opening the channel again.
        QCOMPARE(log->opens.size(), 2);
    }

    void pictureModeRememberedPerChannel()
    {
        openLive(three.at(0));
        QCOMPARE(log->pictureModes.last(), PictureMode::Fit);
        QVERIFY(player->handleKey(Qt::Key_Z));
        QVERIFY(player->handleKey(Qt::Key_Z));
        // The cycle runs Fit, Fill, Stretch, so two presses reach Stretch; the single step on
        // channel 2 further down stops at Fill.
        QCOMPARE(log->pictureModes.last(), PictureMode::Stretch);
        QCOMPARE(extras()->pictureModeText(), QStringLiteral("Stretch"));

        // Another channel has its own (none kept: Fit).
        player->zap(+1);
        QTRY_COMPARE(log->opens.size(), 2);
        QCOMPARE(log->pictureModes.last(), PictureMode::Fit);
        extras()->cyclePictureMode(); // Fill for channel 2
        player->close();
        // The player is destroyed but the state lives on, so the modes checked next must come from
        // storage.
        player.reset();

        // Reopened: each channel comes back in its own mode.
        openLive(three.at(0));
        QCOMPARE(log->pictureModes.last(), PictureMode::Stretch);
        player.reset();
        openLive(three.at(1));
        QCOMPARE(log->pictureModes.last(), PictureMode::Fill);
        player.reset();
        openLive(three.at(2));
        QCOMPARE(log->pictureModes.last(), PictureMode::Fit);

        // Kept per service: the same channel id of another service is its own.
        const QString service = state->activeServiceId().value_or(QString());
        QVERIFY(!service.isEmpty());
        QCOMPARE(picture_mode::load(state->storage(), service, 1), PictureMode::Stretch);
        QCOMPARE(picture_mode::load(state->storage(), QStringLiteral("another"), 1), PictureMode::Fit);
        // Back to Fit leaves no entry behind; something unreadable reads as Fit.
        picture_mode::save(state->storage(), service, 1, PictureMode::Fit);
        QCOMPARE(picture_mode::load(state->storage(), service, 1), PictureMode::Fit);
        // Removing channel 1's entry leaves channel 2's untouched.
        QCOMPARE(picture_mode::load(state->storage(), service, 2), PictureMode::Fill);
        // The modes share one stored text, so damaging it loses channel 2's Fill as well, and
        // loading falls back to Fit instead of failing.
        state->storage().writeText(QStringLiteral("pelicore_picture_modes"), QStringLiteral("{not json"));
        QCOMPARE(picture_mode::load(state->storage(), service, 2), PictureMode::Fit);
    }

    void pictureModesKeptAreCapped()
    {
        // Five more than the limit are saved, with ids from 0 to kRemembered + 4. The earliest
        // saved give way first: id 0 is gone, while id 5, the oldest that still fits, and the
        // newest are kept.
        for (int i = 0; i < picture_mode::kRemembered + 5; ++i)
            picture_mode::save(state->storage(), QStringLiteral("s"), i, PictureMode::Fill);
        QCOMPARE(picture_mode::load(state->storage(), QStringLiteral("s"), 0), PictureMode::Fit);
        QCOMPARE(picture_mode::load(state->storage(), QStringLiteral("s"), 5), PictureMode::Fill);
        QCOMPARE(picture_mode::load(state->storage(), QStringLiteral("s"), picture_mode::kRemembered + 4),
                 PictureMode::Fill);
    }

    void speedOnlyForFilms()
    {
        openLive(three.at(0));
        QVERIFY(!extras()->canChangeSpeed());
        // A live channel may either ignore the key or accept it without effect; both pass as long
        // as the speed stays 1.0.
        QVERIFY(!player->handleKey(Qt::Key_X) || extras()->speed() == 1.0);
        extras()->cycleSpeed();
        QCOMPARE(extras()->speed(), 1.0);
        // The engine must not have been told either, not even for a moment.
        QVERIFY(!log->speeds.contains(1.25));
        player.reset();

        openFilm();
        QVERIFY(extras()->canChangeSpeed());
        QVERIFY(player->handleKey(Qt::Key_X));
        QCOMPARE(extras()->speed(), 1.25);
        QCOMPARE(log->speeds.last(), 1.25);
        extras()->cycleSpeed();
        extras()->cycleSpeed();
        // Two more steps from 1.25 reach 2.0, the top of the cycle, and the next one wraps round
        // to 0.5.
        QCOMPARE(extras()->speed(), 2.0);
        extras()->cycleSpeed();
        QCOMPARE(extras()->speed(), 0.5);
        QCOMPARE(extras()->speedText(), QStringLiteral("0.5×"));
    }

    void infoOverlayFromEngine()
    {
        openFilm();
        QVERIFY(!extras()->infoVisible());
        QVERIFY(player->handleKey(Qt::Key_I));
        QVERIFY(extras()->infoVisible());
        StreamInfo info;
        info.width = 1920;
        info.height = 1080;
        info.videoCodec = QStringLiteral("h264");
        info.videoBitrate = 4'200'000;
        info.droppedFrames = 7;
        info.cacheSeconds = 12.34;
        // The spy is created after opening and after the overlay is shown, so it counts just the
        // one report below.
        QSignalSpy changed(extras(), &PlayerExtras::infoChanged);
        engine->reportInfo(info);
        QCOMPARE(changed.count(), 1);
        const QVariantMap shown = extras()->info();
        QCOMPARE(shown.value(QStringLiteral("width")).toInt(), 1920);
        // The map holds values ready for display under keys of its own: 4'200'000 bit/s becomes
        // 4200 kbit/s, and 12.34 buffered seconds are rounded to 12.3.
        QCOMPARE(shown.value(QStringLiteral("videoKbps")).toDouble(), 4200.0);
        QCOMPARE(shown.value(QStringLiteral("dropped")).toDouble(), 7.0);
        QCOMPARE(shown.value(QStringLiteral("bufferSeconds")).toDouble(), 12.3);
        QVERIFY(player->handleKey(Qt::Key_I));
        QVERIFY(!extras()->infoVisible());
    }
};

// The test class with Q_OBJECT is defined in a source file, so its moc output has to be included
// after it for the program to link.
QTEST_MAIN(TestPlayerExtras)
#include "test_player_extras.moc"
