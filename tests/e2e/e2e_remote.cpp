// End-to-end flows for the remote: on each screen and dialog the arrows reach
// every control on show and Back leaves; the paths that used to trap the keys
// (a layout switch under the settings, the catch-up sheet from the player,
// the sort picker, the phone shell) done by keys alone. The real program
// against the real demo server, keys sent through the X server.

#include "e2e/e2e_flow.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class E2eRemote : public E2eFlow
{
    Q_OBJECT

public:
    E2eRemote() : E2eFlow(QStringLiteral("remote-")) {}

private:
    QString focusId() { return focus().value(QStringLiteral("id")).toString(); }
    // The focus is on a control one can see (not lost, not on a bare scope).
    bool focusVisible()
    {
        const QString type = focusType();
        return !type.isEmpty() && type != QLatin1String("QQuickLoader") && type != QLatin1String("QQuickRootItem")
            && type != QLatin1String("QQuickFocusScope");
    }
    QJsonArray controls() { return m_app->ask("controls").value(QStringLiteral("controls")).toArray(); }

    // Walks the focus with `keys` (each pressed `times` times, in turn) and
    // checks that every control on show was reached and the focus never
    // rested on nothing. `what` names the screen or dialog.
    void walkReachesEverything(const QString &what, const QList<QPair<QString, int>> &keys)
    {
        const QJsonArray shown = controls();
        E2E_CHECK(!shown.isEmpty(), what + QStringLiteral(": controls on show"));
        QSet<QString> visited{focusId()};
        for (const auto &[key, times] : keys) {
            for (int i = 0; i < times; ++i) {
                const QString before = focusId();
                E2E_KEYS(key);
                waitFor([&] { return focusId() != before; }, 1'500);
                E2E_CHECK(focusVisible(), what + QStringLiteral(": a visible focus after ") + key);
                visited.insert(focusId());
            }
        }
        QStringList missing;
        for (const QJsonValue &c : shown) {
            const QJsonObject control = c.toObject();
            if (!visited.contains(control.value(QStringLiteral("id")).toString()))
                missing.append(compact(control));
        }
        E2E_CHECK(missing.isEmpty(), what + QStringLiteral(": every control reached by arrows; not reached: ")
                                         + missing.join(u' '));
    }

    bool atHome() { return screen() == QLatin1String("HomeScreen") && onLanding(); }
    void backToHome()
    {
        for (int i = 0; i < 8 && !atHome(); ++i) {
            m_app->keys({QStringLiteral("Escape")});
            waitFor([&] { return atHome(); }, 3'000);
        }
        E2E_CHECK(atHome(), QStringLiteral("back to home"));
        E2E_WAIT(focusName().startsWith(QLatin1String("landingCard")), "the focus on the landing's cards");
    }
    void openCard(const QString &name)
    {
        E2E_DO(backToHome());
        E2E_CHECK(stepUntil(QStringLiteral("Left"), [&] { return focusName() == QLatin1String("landingCard0"); }, 6),
                  QStringLiteral("the first card"));
        E2E_CHECK(stepUntil(QStringLiteral("Right"), [&] { return focusLabel() == name; }, 6),
                  QStringLiteral("the card ") + name);
        E2E_KEYS(QStringLiteral("Return"));
        // Downloads opens a screen over the home; the others are its tabs.
        if (name == QLatin1String("Downloads"))
            E2E_WAIT(screenType() == QLatin1String("DownloadsScreen"), QStringLiteral("the saved downloads"));
        else
            E2E_WAIT(!onLanding(), QStringLiteral("the tab ") + name);
    }
    // Up from the landing, along the top bar to the action `objectName`.
    void openAction(const QString &objectName)
    {
        E2E_DO(backToHome());
        E2E_KEYS(QStringLiteral("Up"));
        E2E_WAIT(focusInside(QStringLiteral("classicTopBar")), "the focus in the top bar");
        E2E_CHECK(stepUntil(QStringLiteral("Right"), [&] { return focusName() == objectName; }, 6), objectName);
        E2E_KEYS(QStringLiteral("Return"));
    }
    // The Movies tab's All category, its first poster focused.
    void openPoster()
    {
        E2E_DO(openCard(QStringLiteral("Movies")));
        E2E_WAIT(focusType() == QLatin1String("CategoryRow") || focusType() == QLatin1String("PosterTile"), "the catalogue");
        if (focusType() == QLatin1String("CategoryRow")) {
            E2E_CHECK(stepUntil(QStringLiteral("Up"), [&] { return focusLabel().startsWith(QLatin1String("All")); }, 30),
                      QStringLiteral("the All category"));
            E2E_KEYS(QStringLiteral("Return"));
        }
        E2E_WAIT(focusType() == QLatin1String("PosterTile"), "a poster focused");
    }
    bool inDialog() { return focusInside(QStringLiteral("QQuickPopupItem")) || focusType() == QLatin1String("SettingRow"); }

    bool resizeWindow(int width, int height)
    {
        const QString id = m_app->ask("window").value(QStringLiteral("id")).toString();
        QProcess tool;
        tool.start(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), id, QString::number(width), QString::number(height)});
        return tool.waitForFinished(10'000) && tool.exitCode() == 0;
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
        // The service is added once, by keys, through the login form.
        m_flow = QStringLiteral("login");
        QVERIFY2(startProgram(), "the program did not start");
        E2E_DO(loginByKeys());
        m_app->stop();
    }
    void init()
    {
        m_flow = QString::fromLatin1(QTest::currentTestFunction());
        m_step = 0;
        QVERIFY2(startProgram(), "the program did not start");
        E2E_WAIT(screen() == QLatin1String("HomeScreen"), "the home screen");
    }
    void cleanup()
    {
        if (m_app)
            m_app->stop();
    }
    void cleanupTestCase()
    {
        if (m_demo)
            m_demo->stop();
    }

    // The settings dialog keeps the keys while the layout switch rebuilds
    // the home behind it; every row is reached; Back closes it, once.
    void settingsLayoutSwitchByKeys()
    {
        E2E_DO(openAction(QStringLiteral("actionSettings")));
        E2E_WAIT(focusType() == QLatin1String("SettingRow"), "the settings dialog");
        const int rows = value(QStringLiteral("settingsDone"), QStringLiteral("visible")).toBool() ? 1 : 0;
        E2E_CHECK(rows == 1, QStringLiteral("Done on show"));
        E2E_DO(walkReachesEverything(QStringLiteral("settings"), {{QStringLiteral("Up"), 16}, {QStringLiteral("Down"), 16}}));
        E2E_CHECK(stepUntil(QStringLiteral("Up"), [&] { return focusLabel() == QLatin1String("Classic layout"); }, 20),
                  QStringLiteral("the Classic layout row"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(!value(QStringLiteral("showcaseHome"), QStringLiteral("classic")).toBool(), "the gold layout behind");
        shot(QStringLiteral("switched"));
        // The rebuilt home did not take the keys.
        E2E_KEYS(QStringLiteral("Down"));
        E2E_WAIT(focusType() == QLatin1String("SettingRow") && focusLabel() != QLatin1String("Classic layout"),
                 "Down moving inside the dialog");
        E2E_KEYS(QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"));
        E2E_CHECK(inDialog() || focusName() == QLatin1String("settingsDone"), QStringLiteral("Tab staying in the dialog"));
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(!inDialog() && focusName() != QLatin1String("settingsDone") && focusVisible()
                     && screen() == QLatin1String("HomeScreen"),
                 "the dialog closed with the focus on the home");
        // One level only: the home is still there, on its first tab.
        QCOMPARE(screen(), QStringLiteral("HomeScreen"));
        // Back to the classic layout for the other flows, by keys too.
        E2E_CHECK(stepUntil(QStringLiteral("Right"), [&] { return focusName() == QLatin1String("actionSettings"); }, 12),
                  QStringLiteral("the settings button in the gold top bar"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(focusType() == QLatin1String("SettingRow"), "the settings dialog again");
        E2E_CHECK(stepUntil(QStringLiteral("Up"), [&] { return focusLabel() == QLatin1String("Classic layout"); }, 20),
                  QStringLiteral("the Classic layout row"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(value(QStringLiteral("showcaseHome"), QStringLiteral("classic")).toBool(), "the classic layout behind");
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(!inDialog() && focusVisible(), "the dialog closed");
    }

    // The player's controls by arrows, the catch-up sheet opened from its
    // top bar, keys kept by the sheet (Down does not zap behind it), Back
    // closing the sheet and then the player, one level each.
    void catchupFromPlayerByKeys()
    {
        E2E_DO(openCard(QStringLiteral("Live TV")));
        E2E_WAIT(focusType() == QLatin1String("CategoryRow"), "the focus in the category list");
        E2E_CHECK(stepUntil(QStringLiteral("Up"), [&] { return focusLabel().startsWith(QLatin1String("All")); }, 30),
                  QStringLiteral("the All category"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(focusName() == QLatin1String("channelCard_0"), "the first channel focused");
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(screenType() == QLatin1String("PlayerScreen") && screenValue(QStringLiteral("controller.playing")).toBool(),
                 "the channel playing");
        const QString title = screenValue(QStringLiteral("controller.title")).toString();
        E2E_CHECK(screenValue(QStringLiteral("controller.hasArchive")).toBool(), QStringLiteral("a channel with catch-up"));
        // OK shows the controls and puts the focus on play/pause.
        E2E_WAIT(([&] {
                     if (focusName() == QLatin1String("playerPlayPause"))
                         return true;
                     m_app->keys({QStringLiteral("Return")});
                     return waitFor([&] { return focusName() == QLatin1String("playerPlayPause"); }, 2'000);
                 }()),
                 "the focus on play/pause");
        E2E_DO(walkReachesEverything(QStringLiteral("player controls"),
                                     {{QStringLiteral("Left"), 2}, {QStringLiteral("Up"), 1}, {QStringLiteral("Left"), 8},
                                      {QStringLiteral("Right"), 8}, {QStringLiteral("Down"), 3}, {QStringLiteral("Up"), 1},
                                      {QStringLiteral("Right"), 2}}));
        QCOMPARE(screenValue(QStringLiteral("controller.title")).toString(), title);
        // Up from the centre reaches the top bar; along it to Catch-up.
        const auto onTopBar = [&] {
            const QString n = focusName();
            return n == QLatin1String("playerCatchup") || n == QLatin1String("playerBack")
                || n == QLatin1String("playerGuide") || n == QLatin1String("playerFavorite")
                || n == QLatin1String("playerTracks") || n == QLatin1String("playerPicture")
                || n == QLatin1String("playerSpeed") || n == QLatin1String("playerInfo")
                || n == QLatin1String("playerFullScreen");
        };
        E2E_CHECK(stepUntil(QStringLiteral("Up"), onTopBar, 3), QStringLiteral("the top bar"));
        E2E_CHECK(stepUntil(focusName() == QLatin1String("playerBack") ? QStringLiteral("Right") : QStringLiteral("Left"),
                            [&] { return focusName() == QLatin1String("playerCatchup"); }, 8),
                  QStringLiteral("Catch-up"));
        shot(QStringLiteral("catchup-focused"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(focusInside(QStringLiteral("catchupList")), "the catch-up rows");
        E2E_KEYS(QStringLiteral("Down"));
        E2E_WAIT(focusInside(QStringLiteral("catchupList")) && value(QStringLiteral("catchupList"), QStringLiteral("currentIndex")).toInt() == 1,
                 "the second row focused");
        shot(QStringLiteral("second-row"));
        QCOMPARE(screenValue(QStringLiteral("controller.title")).toString(), title);
        E2E_KEYS(QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"));
        E2E_CHECK(focusInside(QStringLiteral("catchupSheet")), QStringLiteral("Tab staying in the sheet"));
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(!focusInside(QStringLiteral("catchupSheet")), "the sheet closed");
        QCOMPARE(screenType(), QStringLiteral("PlayerScreen"));
        QCOMPARE(screenValue(QStringLiteral("controller.title")).toString(), title);
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen") && focusVisible(), "back from the player");
    }

    // The sort control from the grid by Up; the picker whole in the window,
    // every mode reached; after a choice the focus is on the sort control.
    void sortByKeys()
    {
        E2E_DO(openPoster());
        E2E_KEYS(QStringLiteral("Right"), QStringLiteral("Up"));
        E2E_WAIT(focusName() == QLatin1String("sortButton"), "Up from the grid on the sort control");
        const QString before = focusLabel();
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(focusName().startsWith(QLatin1String("sortRow_")), "the sort picker");
        shot(QStringLiteral("picker"));
        const QJsonArray rows = controls();
        E2E_CHECK(rows.size() >= 4, QStringLiteral("the sort modes listed"));
        for (const QJsonValue &row : rows)
            E2E_CHECK(row.toObject().value(QStringLiteral("whole")).toBool(),
                      QStringLiteral("the whole picker inside the window: ") + compact(row.toObject()));
        E2E_DO(walkReachesEverything(QStringLiteral("sort picker"), {{QStringLiteral("Down"), int(rows.size())}}));
        E2E_CHECK(stepUntil(QStringLiteral("Up"), [&] { return focusName() == QLatin1String("sortRow_nameAsc"); }, 10),
                  QStringLiteral("Name (A–Z)"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(focusName() == QLatin1String("sortButton") && focusLabel() != before, "the focus back on the sort control");
        E2E_KEYS(QStringLiteral("Down"));
        E2E_WAIT(focusType() == QLatin1String("PosterTile"), "Down back to the posters");
        // Back leaves the catalogue (one level at a time) to the landing.
        E2E_DO(backToHome());
    }

    // The phone shell: chips, sort and search above the grid, the bottom
    // navigation below it, a tab switched by keys.
    void phoneShellByKeys()
    {
        QVERIFY(resizeWindow(600, 900));
        E2E_WAIT(value(QStringLiteral("phoneShell"), QStringLiteral("visible")).toBool() && focusVisible(), "the phone shell");
        E2E_WAIT(focusType().endsWith(QLatin1String("Tile")), "the focus in the Live TV grid");
        E2E_KEYS(QStringLiteral("Up"));
        E2E_WAIT(focusType() == QLatin1String("NeonChip"), "Up from the grid on the chips");
        E2E_KEYS(QStringLiteral("Right"));
        E2E_WAIT(focusType() == QLatin1String("NeonChip"), "Right along the chips");
        shot(QStringLiteral("chips"));
        E2E_KEYS(QStringLiteral("Up"));
        E2E_WAIT(focusName() == QLatin1String("sortButton"), "Up from the chips on sort");
        E2E_KEYS(QStringLiteral("Right"));
        E2E_WAIT(focusName() == QLatin1String("searchToggle"), "Right on the search button");
        E2E_KEYS(QStringLiteral("Down"));
        E2E_WAIT(focusType() == QLatin1String("NeonChip"), "Down back on the chips");
        E2E_KEYS(QStringLiteral("Down"));
        E2E_WAIT(focusType().endsWith(QLatin1String("Tile")), "Down on the grid");
        E2E_CHECK(stepUntil(QStringLiteral("Down"), [&] { return focusName().startsWith(QLatin1String("phoneNav")); }, 40),
                  QStringLiteral("the bottom navigation below the grid"));
        E2E_KEYS(QStringLiteral("Right"));
        E2E_WAIT(focusName() == QLatin1String("phoneNav1"), "Movies in the navigation");
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(focusInside(QStringLiteral("phoneMovies")), "the Movies screen");
        shot(QStringLiteral("movies"));
        QVERIFY(resizeWindow(1180, 680));
        E2E_WAIT(!value(QStringLiteral("phoneShell"), QStringLiteral("visible")).toBool(), "the wide home again");
    }

    // A film played to its end plays again with Play, and with −10 s.
    void replayAtTheEndOfAFilm()
    {
        E2E_DO(openPoster());
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(screenType() == QLatin1String("PlayerScreen") && screenValue(QStringLiteral("controller.playing")).toBool(),
                 "the film playing");
        for (const QString &control : {QStringLiteral("playerPlayPause"), QStringLiteral("playerReplay")}) {
            E2E_WAIT(!screenValue(QStringLiteral("controller.playing")).toBool()
                         && screenValue(QStringLiteral("controller.duration")).toDouble() > 0
                         && screenValue(QStringLiteral("controller.position")).toDouble()
                             >= screenValue(QStringLiteral("controller.duration")).toDouble() - 1000,
                     "the film at its end");
            shot(QStringLiteral("ended"));
            // Any key shows the controls on play/pause; Left reaches −10 s.
            E2E_WAIT(([&] {
                         if (focusName() == QLatin1String("playerPlayPause"))
                             return true;
                         m_app->keys({QStringLiteral("Return")});
                         return waitFor([&] { return focusName() == QLatin1String("playerPlayPause"); }, 2'000);
                     }()),
                     "the focus on play/pause");
            if (control == QLatin1String("playerReplay"))
                E2E_KEYS(QStringLiteral("Left"));
            E2E_WAIT(focusName() == control, control);
            E2E_KEYS(QStringLiteral("Return"));
            E2E_WAIT(screenValue(QStringLiteral("controller.playing")).toBool()
                         && screenValue(QStringLiteral("controller.position")).toDouble()
                             < screenValue(QStringLiteral("controller.duration")).toDouble() - 1000,
                     control + QStringLiteral(" playing the film again"));
        }
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screenType() != QLatin1String("PlayerScreen"), "back from the player");
    }

    // The download screen's buttons by Left and Right, each on screen when
    // focused; the saved card's buttons by Right; a key pressed right after
    // the delete question closes is not lost.
    void downloadScreensByKeys()
    {
        E2E_DO(openPoster());
        E2E_KEYS(QStringLiteral("d"));
        E2E_WAIT(screenType() == QLatin1String("DownloadScreen"), "the download screen");
        E2E_WAIT(screenValue(QStringLiteral("controller.phase")).toString() == QLatin1String("done")
                     && screenValue(QStringLiteral("controller.recorded")).toBool(),
                 "the download done");
        E2E_WAIT(focusName().startsWith(QLatin1String("downloadButton_")), "the focus on the first button");
        E2E_DO(walkReachesEverything(QStringLiteral("download screen"), {{QStringLiteral("Right"), 3}, {QStringLiteral("Left"), 3}}));
        E2E_CHECK(stepUntil(QStringLiteral("Right"), [&] { return focusLabel() == QLatin1String("Done"); }, 4),
                  QStringLiteral("Done"));
        bool whole = false;
        for (const QJsonValue &c : controls()) {
            if (c.toObject().value(QStringLiteral("id")).toString() == focusId())
                whole = c.toObject().value(QStringLiteral("whole")).toBool();
        }
        E2E_CHECK(whole, QStringLiteral("Done focused and wholly on screen"));
        shot(QStringLiteral("done-focused"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen"), "Done closing the download screen");

        E2E_DO(openCard(QStringLiteral("Downloads")));
        E2E_WAIT(screenType() == QLatin1String("DownloadsScreen") && focusType() == QLatin1String("DownloadCard"),
                 "the focus on the saved card");
        E2E_DO(walkReachesEverything(QStringLiteral("saved downloads"),
                                     {{QStringLiteral("Right"), 4}, {QStringLiteral("Left"), 4}, {QStringLiteral("Up"), 1},
                                      {QStringLiteral("Right"), 1}, {QStringLiteral("Down"), 1}}));
        E2E_CHECK(stepUntil(QStringLiteral("Right"), [&] { return focusName() == QLatin1String("cardDelete"); }, 4),
                  QStringLiteral("Delete on the card"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(focusName() == QLatin1String("confirmNo"), "the delete question");
        E2E_KEYS(QStringLiteral("Right"));
        E2E_WAIT(focusName() == QLatin1String("confirmYes"), "the focus on Delete");
        // Confirm and leave at once, as a user in a hurry would.
        E2E_KEYS(QStringLiteral("Return"), QStringLiteral("Escape"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen") && focusVisible(), "one Escape leaving the saved downloads");
    }

    // The switcher and the shut-down question: every control reached, Back
    // closes only the dialog and the focus is back on the button that opened it.
    void dialogsGiveTheFocusBack()
    {
        E2E_DO(openAction(QStringLiteral("actionSwitchService")));
        E2E_WAIT(inDialog() && focusType() == QLatin1String("FocusableCard"), "the switcher");
        E2E_DO(walkReachesEverything(QStringLiteral("switcher"), {{QStringLiteral("Right"), 7}, {QStringLiteral("Left"), 7},
                                                                 {QStringLiteral("Down"), 3}, {QStringLiteral("Up"), 3}}));
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(focusName() == QLatin1String("actionSwitchService"), "the focus back on the switcher's button");
        QVERIFY(atHome());
        E2E_CHECK(stepUntil(QStringLiteral("Right"), [&] { return focusName() == QLatin1String("actionShutDown"); }, 6),
                  QStringLiteral("the power button"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(focusName() == QLatin1String("confirmNo"), "the shut-down question on Cancel");
        E2E_DO(walkReachesEverything(QStringLiteral("shut-down question"), {{QStringLiteral("Right"), 1}, {QStringLiteral("Left"), 1}}));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(focusName() == QLatin1String("actionShutDown"), "Cancel giving the focus back to the power button");
        QVERIFY(m_app->running());
    }
};

QTEST_GUILESS_MAIN(E2eRemote)
#include "e2e_remote.moc"
