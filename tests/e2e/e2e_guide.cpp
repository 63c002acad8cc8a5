// End to end, the programme grid and the search: the demo service added by
// keys, the guide opened with the Guide key, a programme on air played, a
// past one played from the archive, a reminder set on one ahead, then the
// search across everything finds "lantern" and plays the film.

#include "e2e/e2e_flow.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Drives one running program and one demo server through a single long test, so each step starts
// from the screen and focus the previous step left. Keys go in with E2E_KEYS, and their effect is
// read back from screen and item properties and waited for with E2E_WAIT. In the guide, the hint
// of the focused programme tells whether it is on air, past or ahead, and a name read before
// Return becomes the title the player must then show.
class E2eGuide : public E2eFlow
{
    Q_OBJECT

    QString text(const QString &object) { return value(object, QStringLiteral("text")).toString(); }

    // The title only has to contain the expected text. The playing flag is not enough by itself:
    // the position must also pass 0.5, which shows that playback has moved. A failed QCOMPARE
    // returns from this helper alone, so call it through E2E_DO as the test does.
    void waitPlaying(const QString &title)
    {
        E2E_WAIT(screenType() == QLatin1String("PlayerScreen"), "the player");
        E2E_WAIT(screenValue(QStringLiteral("controller.title")).toString().contains(title),
                 QStringLiteral("the title \"%1\" in the player (shows \"%2\")")
                     .arg(title, screenValue(QStringLiteral("controller.title")).toString()));
        E2E_WAIT(screenValue(QStringLiteral("controller.playing")).toBool()
                     && screenValue(QStringLiteral("controller.position")).toDouble() > 0.5,
                 "the video playing");
        QCOMPARE(screenValue(QStringLiteral("controller.error")).toString(), QString());
    }
    QString guideHint() { return text(QStringLiteral("focusedHint")); }
    QString guideTitle() { return text(QStringLiteral("focusedTitle")); }
    // Waits for the grid's focus as well as the screen, because the caller's next key goes to
    // whatever holds the focus.
    void backToGuide()
    {
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screenType() == QLatin1String("GuideScreen"), "back on the guide");
        E2E_WAIT(focusName() == QLatin1String("guideGrid"), "the focus on the grid");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        // A skip here also skips the test function, but cleanupTestCase still runs.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("No X server: these tests run under xvfb-run.");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is missing: run scripts/install-deps.sh.");
        m_demo = std::make_unique<DemoServerProcess>(QStringLiteral(PELICORE_E2E_DIR "/demo-media"));
        QVERIFY2(m_demo->start(), qPrintable(m_demo->output()));
    }
    void cleanupTestCase()
    {
        // Null when setup was skipped or failed, since the program is only created inside the test
        // function. It stops before the server it talks to.
        if (m_app)
            m_app->stop();
        if (m_demo)
            m_demo->stop();
    }

    void guideCatchupReminderAndSearch()
    {
        m_flow = QStringLiteral("guide");
        QDir(QStringLiteral(PELICORE_E2E_DIR "/shots/guide")).removeRecursively();
        const QString log = QStringLiteral(PELICORE_E2E_DIR "/logs/guide.log");
        QDir().mkpath(QFileInfo(log).absolutePath());
        QFile::remove(log);
        m_app = std::make_unique<ProgramProcess>(m_work.filePath(QStringLiteral("data")),
                                                 m_work.filePath(QStringLiteral("videos")), log);
        QVERIFY2(m_app->start(), "the program did not start");

        // The demo, typed into the login form.
        E2E_DO(loginByKeys());

        // The Guide key (G) opens the grid at now, on the first channel.
        E2E_KEYS(QStringLiteral("g"));
        E2E_WAIT(screenType() == QLatin1String("GuideScreen"), "the guide");
        E2E_WAIT(focusName() == QLatin1String("guideGrid"), "the focus on the grid");
        E2E_WAIT(guideHint() == QLatin1String("OK: watch live"), "the programme on air focused");
        // Keeps what follows the last double space, so "20:00 - 21:00  News One" would give "News
        // One", its single space intact.
        const QString channel = text(QStringLiteral("focusedTime")).section(QStringLiteral("  "), -1).trimmed();
        QVERIFY2(!channel.isEmpty(), qPrintable(text(QStringLiteral("focusedTime"))));
        shot(QStringLiteral("guide"));

        // On air: the channel plays; Back comes back to the grid.
        E2E_KEYS(QStringLiteral("Return"));
        // Live playback is titled by channel, whereas the archive below is checked against the
        // programme's title.
        E2E_DO(waitPlaying(channel));
        shot(QStringLiteral("live"));
        E2E_DO(backToGuide());

        // The programme before: the first channel keeps an archive.
        E2E_KEYS(QStringLiteral("Left"));
        E2E_WAIT(guideHint() == QLatin1String("OK: watch from the archive"), "a past programme focused");
        const QString past = guideTitle();
        E2E_KEYS(QStringLiteral("Return"));
        E2E_DO(waitPlaying(past));
        shot(QStringLiteral("catchup"));
        E2E_DO(backToGuide());

        // Ahead: a reminder, kept in the store.
        E2E_KEYS(QStringLiteral("Home"));
        // The focus was left on the past programme, so Home comes first; one Right from now then
        // lands ahead.
        E2E_WAIT(guideHint() == QLatin1String("OK: watch live"), "back at now");
        E2E_KEYS(QStringLiteral("Right"));
        E2E_WAIT(guideHint() == QLatin1String("OK: remind me when it starts"), "a programme ahead focused");
        E2E_KEYS(QStringLiteral("Return"));
        // The changed hint is the evidence that the reminder was set; the store itself is not
        // read.
        E2E_WAIT(guideHint() == QLatin1String("OK: remove the reminder"), "the reminder set");
        E2E_WAIT(value(QStringLiteral("guideGrid"), QStringLiteral("visible")).toBool(), "the grid");
        shot(QStringLiteral("reminder"));

        // Back home, then the search key (/): "lantern" finds the film.
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen") && screenType() != QLatin1String("GuideScreen"), "the home");
        E2E_KEYS(QStringLiteral("slash"));
        E2E_WAIT(screenType() == QLatin1String("SearchScreen"), "the search");
        // Also accepts a focused item whose path includes the field, not just the field itself.
        E2E_WAIT(focusName() == QLatin1String("searchAllField") || focus().value(QStringLiteral("path")).toArray().contains(QStringLiteral("searchAllField")),
                 "the focus in the search field");
        QVERIFY(m_app->typeText(QStringLiteral("lantern")));
        // Two rows at least, as the steps below go down from a channel to a film.
        E2E_WAIT(value(QStringLiteral("searchRows"), QStringLiteral("count")).toInt() >= 2, "the results");
        shot(QStringLiteral("search"));
        E2E_KEYS(QStringLiteral("Down"));
        E2E_WAIT(focusName().startsWith(QLatin1String("searchTile_channel_")), "the focus on a channel found");
        E2E_KEYS(QStringLiteral("Down"));
        E2E_WAIT(focusName() == QLatin1String("searchTile_movie_0"), "the focus on the first film found");
        // Read before Return, while the tile still has the focus. The check is case-sensitive,
        // unlike the lowercase query typed above.
        const QString film = focusLabel();
        QVERIFY2(film.contains(QStringLiteral("Lantern")), qPrintable(film));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_DO(waitPlaying(film));
        shot(QStringLiteral("film"));
        E2E_KEYS(QStringLiteral("Escape"));
        // Leaving the player must return to the search it was opened from, not to the home.
        E2E_WAIT(screenType() == QLatin1String("SearchScreen"), "back on the search");
    }
};

QTEST_MAIN(E2eGuide)
#include "e2e_guide.moc"
