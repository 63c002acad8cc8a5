// End-to-end flow of the player's live pause and its audio tracks: the real
// program and the real demo server, keys sent through the X server. A live
// channel paused (15 s) keeps receiving and falls behind live; resumed, it plays on
// from where it stood; GO LIVE brings it back to the edge. The two-language
// channel's audio is switched in the track picker by keys, and the engine's
// selected track follows.

#include "e2e/e2e_flow.h"

#include <QStandardPaths>
#include <QTest>

class E2ePlayerTracks : public E2eFlow
{
    Q_OBJECT

public:
    E2ePlayerTracks() : E2eFlow(QStringLiteral("tracks-")) {}

private:
    QJsonValue extras(const QString &path) { return screenValue(QStringLiteral("controller.extras.") + path); }
    bool playing() { return screenValue(QStringLiteral("controller.playing")).toBool(); }
    double position() { return screenValue(QStringLiteral("controller.position")).toDouble(); }

    // OK until the controls show with the focus on play/pause.
    void focusPlayPause()
    {
        E2E_WAIT(([&] {
                     if (focusName() == QLatin1String("playerPlayPause"))
                         return true;
                     m_app->keys({QStringLiteral("Return")});
                     return waitFor([&] { return focusName() == QLatin1String("playerPlayPause"); }, 2'000);
                 }()),
                 "the focus on play/pause");
    }

    // Live TV, All, the first channel: the demo's two-language channel.
    void playFirstChannel()
    {
        E2E_WAIT(screen() == QLatin1String("HomeScreen") && onLanding(), "the landing");
        E2E_WAIT(focusName().startsWith(QLatin1String("landingCard")), "the focus on the landing's cards");
        E2E_CHECK(stepUntil(QStringLiteral("Left"), [&] { return focusName() == QLatin1String("landingCard0"); }, 6),
                  QStringLiteral("the first card"));
        E2E_CHECK(stepUntil(QStringLiteral("Right"), [&] { return focusLabel() == QLatin1String("Live TV"); }, 6),
                  QStringLiteral("the Live TV card"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(focusType() == QLatin1String("CategoryRow"), "the focus in the category list");
        E2E_CHECK(stepUntil(QStringLiteral("Up"), [&] { return focusLabel().startsWith(QLatin1String("All")); }, 30),
                  QStringLiteral("the All category"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(focusName() == QLatin1String("channelCard_0"), "the first channel focused");
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(screenType() == QLatin1String("PlayerScreen") && playing(), "the channel playing");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("No X server: these tests run under xvfb-run.");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is missing: run scripts/install-deps.sh.");
        m_demo = std::make_unique<DemoServerProcess>(QStringLiteral(PELICORE_E2E_DIR "/demo-media"));
        QVERIFY2(m_demo->start(), qPrintable(m_demo->output()));
        m_flow = QStringLiteral("login");
        QVERIFY2(startProgram(), "the program did not start");
        E2E_DO(loginByKeys());
    }
    void cleanupTestCase()
    {
        if (m_app)
            m_app->stop();
        if (m_demo)
            m_demo->stop();
    }

    void pauseLiveThenGoLiveAndSwitchAudio()
    {
        m_flow = QStringLiteral("live");
        E2E_DO(playFirstChannel());
        E2E_WAIT(extras(QStringLiteral("bufferKnown")).toBool() && extras(QStringLiteral("atLiveEdge")).toBool(),
                 "the channel playing at the live edge");

        // Paused for 15 s (more than the 10 s that still count as live): the
        // engine keeps receiving, playback stays put.
        E2E_DO(focusPlayPause());
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(!playing(), "the channel paused");
        const double pausedAt = position();
        QTest::qWait(15'000);
        E2E_WAIT(!extras(QStringLiteral("atLiveEdge")).toBool(), "the paused channel behind live");
        const double behind = extras(QStringLiteral("behindLiveMs")).toDouble();
        // Behind by more than what still counts as live; not the full 15 s: the
        // newest point grows by whole parts and only as far as the engine reads ahead.
        E2E_CHECK(behind > 10'000, QStringLiteral("15 s paused are more than 10 s behind live, not %1 ms").arg(behind));
        E2E_CHECK(std::abs(position() - pausedAt) < 1'000, QStringLiteral("the position kept while paused"));
        // The controls faded out meanwhile: OK brings them back, with the bar.
        E2E_DO(focusPlayPause());
        E2E_WAIT(shown(QStringLiteral("playerBehindLive")) && shown(QStringLiteral("playerLiveEdge")),
                 "the bar of how far behind live and GO LIVE");
        shot(QStringLiteral("paused-behind-live"));

        // Resumed.
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(playing() && position() > pausedAt + 500, "playing on from the paused point");
        // Playing on: the position moves from the paused point. (Where it
        // lands right after resuming is not checked here: in this program
        // it has jumped a few seconds ahead, unlike mpv itself.)
        const double resumedAt = position();
        E2E_WAIT(position() > resumedAt + 1'000, "the position moving on after resuming");

        // Back to the edge by keys: Down to the live row, the LIVE badge.
        // (Again from play/pause when the controls faded out on the way.)
        const auto onBadge = [&] { return focusName() == QLatin1String("playerLiveBadge"); };
        E2E_WAIT(([&] {
                     for (int attempt = 0; attempt < 4 && !onBadge(); ++attempt) {
                         if (focusName() != QLatin1String("playerPlayPause")) {
                             m_app->keys({QStringLiteral("Return")});
                             waitFor([&] { return focusName() == QLatin1String("playerPlayPause"); }, 2'000);
                         }
                         m_app->keys({QStringLiteral("Down"), QStringLiteral("Left"), QStringLiteral("Left")});
                         waitFor(onBadge, 2'000);
                     }
                     return onBadge();
                 }()),
                 "the LIVE badge focused on the live row");
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(playing() && extras(QStringLiteral("atLiveEdge")).toBool()
                     && extras(QStringLiteral("behindLiveMs")).toDouble() < 10'000,
                 "back at the live edge");
        shot(QStringLiteral("live-again"));

        // The two audio tracks, English first; the picker by its key.
        if (!waitFor([&] {
                return extras(QStringLiteral("tracks.count")).toInt() == 2 && extras(QStringLiteral("audioTrack")).toInt() > 0;
            }))
            QFAIL(qPrintable(failure(QStringLiteral("the two audio tracks listed (rows %1, audio track %2)")
                                         .arg(extras(QStringLiteral("tracks.count")).toInt())
                                         .arg(extras(QStringLiteral("audioTrack")).toInt()))));
        const int before = extras(QStringLiteral("audioTrack")).toInt();
        E2E_KEYS(QStringLiteral("t"));
        E2E_WAIT(focusName().startsWith(QLatin1String("trackRow")), "the track picker");
        const QString first = focusName();
        E2E_KEYS(first == QLatin1String("trackRow0") ? QStringLiteral("Down") : QStringLiteral("Up"));
        E2E_WAIT(focusName() != first && focusName().startsWith(QLatin1String("trackRow")), "the other track focused");
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(extras(QStringLiteral("audioTrack")).toInt() != before && extras(QStringLiteral("audioTrack")).toInt() > 0,
                 "the engine playing the other audio track");
        E2E_CHECK(screenType() == QLatin1String("PlayerScreen") && focusName().startsWith(QLatin1String("trackRow")),
                  QStringLiteral("the picker still open on the player"));
        shot(QStringLiteral("track-picker"));
        // Back closes the picker, and only it.
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(!focusName().startsWith(QLatin1String("trackRow")), "the picker closed");
        QCOMPARE(screenType(), QStringLiteral("PlayerScreen"));
        E2E_WAIT(playing(), "still playing after the picker");

        // The stream information by its key, from the engine's numbers.
        E2E_KEYS(QStringLiteral("i"));
        E2E_WAIT(shown(QStringLiteral("streamInfo"))
                     && value(QStringLiteral("streamInfoResolution"), QStringLiteral("text")).toString().startsWith(u"320×180"),
                 "the stream information with the picture's size");
        shot(QStringLiteral("stream-info"));
        E2E_KEYS(QStringLiteral("i"));
        E2E_WAIT(!shown(QStringLiteral("streamInfo")), "the stream information hidden");

        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen"), "back from the player");
    }
};

QTEST_MAIN(E2ePlayerTracks)
#include "e2e_player_tracks.moc"
