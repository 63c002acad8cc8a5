// End to end, background downloads: the real program against the real demo
// server (sending media slowly, like a modest line), driven by keys through
// the X server and checked through the test probe. A whole season goes to the
// background queue; the user browses meanwhile; the top bar counts; the
// program is restarted half-way and the queue resumes to the last episode.

#include "e2e/e2e_flow.h"
#include "storage/storage.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// One test slot walks the whole path, and each step starts from the focus the step before it left
// behind. A step put in between must leave the focus where the next one looks for it.
class E2eDownloads : public E2eFlow
{
    Q_OBJECT

    bool stepTo(const QString &key, const QString &name, int limit = 30)
    {
        // The whole label has to match, so a tile called "Harlow Point 2" would not end a search
        // for "Harlow Point".
        return stepUntil(key, [&] { return focusLabel() == name; }, limit);
    }

    // The screen's name is not enough: openTab() waits for onLanding() to turn false, so a home
    // with a tab open must not count as home.
    bool atHome() { return screen() == QLatin1String("HomeScreen") && onLanding(); }
    void backToHome()
    {
        // The state is checked before the first press, so no Escape is sent when already home. A
        // press that brings nothing within 3 s is simply followed by another, 24 s of waiting at
        // the most; the check after the loop decides.
        for (int i = 0; i < 8 && !atHome(); ++i) {
            m_app->keys({QStringLiteral("Escape")});
            waitFor([&] { return atHome(); }, 3'000);
        }
        E2E_CHECK(atHome(), QStringLiteral("back to home"));
        // openTab() goes on from here with Left and Right, which only make sense once a card has
        // the focus.
        E2E_WAIT(focusName().startsWith(QLatin1String("landingCard")), "the focus on the landing's cards");
    }
    void openTab(const QString &name)
    {
        // Starting from the landing makes this callable from any depth. The focus may come back on
        // any card, so it first goes Left to card 0 and then counts its way Right from there.
        E2E_DO(backToHome());
        E2E_CHECK(stepUntil(QStringLiteral("Left"), [&] { return focusName() == QLatin1String("landingCard0"); }, 6),
                  QStringLiteral("the first card"));
        E2E_CHECK(stepTo(QStringLiteral("Right"), name, 6), QStringLiteral("the card ") + name);
        E2E_KEYS(QStringLiteral("Return"));
        // Downloads opens a screen of its own, so its callers wait for DownloadsScreen instead.
        if (name != QLatin1String("Downloads"))
            E2E_WAIT(!onLanding(), QStringLiteral("the tab ") + name);
    }
    void openFirstCategory()
    {
        // The type is read once per look, so both comparisons judge the same answer of the
        // program.
        const auto inCatalogue = [&] {
            const QString type = focusType();
            return type == QLatin1String("CategoryRow") || type.endsWith(QLatin1String("Tile"));
        };
        // This wait also accepts a focus elsewhere in the catalogue, such as its search field; the
        // Tab presses below then bring it to a category or a tile.
        E2E_WAIT(inCatalogue() || focusInside(QStringLiteral("catalogScaffold")), "the focus in the catalogue");
        E2E_CHECK(stepUntil(QStringLiteral("Tab"), inCatalogue, 6), QStringLiteral("the focus on the categories"));
        // The space after "All" is part of the match: the label must go on with another word.
        if (focusType() == QLatin1String("CategoryRow"))
            E2E_CHECK(stepUntil(QStringLiteral("Up"), [&] { return focusLabel().startsWith(QLatin1String("All ")); }, 30),
                      QStringLiteral("the All category"));
        // The type is asked again because Return is meant for a category only. On a tile it would
        // open that title.
        if (focusType() == QLatin1String("CategoryRow"))
            E2E_KEYS(QStringLiteral("Return"));
        // The grid can be filled before the focus has moved into it, and search() needs both done.
        E2E_WAIT(count(QStringLiteral("catalogGrid")) > 0 && focusType().endsWith(QLatin1String("Tile")), "the grid");
    }
    void search(const QString &text, const QString &title)
    {
        E2E_KEYS(QStringLiteral("F4"));
        E2E_WAIT(focusInside(QStringLiteral("searchField")), "the focus in the search field");
        QVERIFY(m_app->typeText(text));
        // A count of one could also be true of an earlier list, so the text, the state and the
        // pending flag tie it to this query. The text given must therefore match exactly one title
        // of the demo.
        E2E_WAIT(count(QStringLiteral("catalogGrid")) == 1
                     && value(QStringLiteral("catalogScaffold"), QStringLiteral("controller.searchText")).toString() == text
                     && value(QStringLiteral("catalogScaffold"), QStringLiteral("controller.itemsState")).toString() == QLatin1String("Grid")
                     && !value(QStringLiteral("catalogScaffold"), QStringLiteral("controller.searchPending")).toBool(),
                 "the search results");
        // The focus is still in the search field after typing, and Return has to land on the
        // result.
        E2E_CHECK(stepUntil(QStringLiteral("Down"), [&] { return focusType() == QLatin1String("PosterTile"); }, 4),
                  QStringLiteral("the focus on a result"));
        E2E_CHECK(stepTo(QStringLiteral("Right"), title, 10), title);
    }
    // The top bar's Downloads action, as its tooltip names it.
    QString downloadsAction() { return value(QStringLiteral("actionDownloads"), QStringLiteral("label")).toString(); }
    QStringList savedFiles()
    {
        // Only the download folder itself is read, not folders below it. The ".part" test is on
        // the full path, so the folder's own path must not contain it.
        QStringList out;
        for (QDirIterator it(downloadDir(), QDir::Files); it.hasNext();) {
            const QString path = it.next();
            if (!path.contains(QLatin1String(".part")))
                out << path;
        }
        return out;
    }
    QStringList partFiles()
    {
        // Narrower than the test in savedFiles(): "a.pelicore.part" is counted here, while
        // "a.part" is counted in neither list.
        return QDir(downloadDir()).entryList({QStringLiteral("*.pelicore.part")}, QDir::Files);
    }

private slots:
    void initTestCase()
    {
        // A skip or failure here keeps the test slot from running, so the cheap checks come before
        // the server is started.
        QVERIFY(m_work.isValid());
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("No X server: these tests run under xvfb-run.");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is missing: run scripts/install-deps.sh.");
        m_demo = std::make_unique<DemoServerProcess>(QStringLiteral(PELICORE_E2E_DIR "/demo-media"));
        // Media at 6 KB/s: an episode takes seconds, so the queue is seen running.
        m_demo->setExtraArgs({QStringLiteral("--throttle"), QStringLiteral("6")});
        QVERIFY2(m_demo->start(), qPrintable(m_demo->output()));
    }
    void cleanupTestCase()
    {
        // Either pointer may still be null when the run ended early. The program goes first, so
        // that it does not lose its server while running.
        if (m_app)
            m_app->stop();
        if (m_demo)
            m_demo->stop();
    }

    void seasonDownloadsInTheBackgroundAcrossARestart()
    {
        m_flow = QString::fromLatin1(QTest::currentTestFunction());
        // Pictures of an earlier run are removed, so what is in the folder afterwards belongs to
        // this one.
        QDir(QStringLiteral(PELICORE_E2E_DIR "/shots/") + m_flow).removeRecursively();
        // Two downloads at once (the setting).
        Storage(dataDir()).saveDownloadsAtOnce(2);
        QVERIFY2(startProgram(), "the program did not start");
        E2E_DO(loginByKeys());
        // The label with an empty queue; the end of the test waits for this same text to come
        // back.
        QCOMPARE(downloadsAction(), QStringLiteral("Downloads"));

        // A season of a series, queued from its detail screen.
        E2E_DO(openTab(QStringLiteral("Series")));
        E2E_DO(openFirstCategory());
        E2E_DO(search(QStringLiteral("Harlow Point"), QStringLiteral("Harlow Point")));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(screenType() == QLatin1String("SeriesDetailScreen"), "the series detail");
        E2E_WAIT(shown(QStringLiteral("episodeRow_0")), "the episodes");
        // Takes the first number in the text: "12 episodes" gives 12, and a text without digits
        // gives 0, which the next check turns down.
        const int episodes = QRegularExpression(QStringLiteral("(\\d+)"))
                                 .match(value(QStringLiteral("episodeCount"), QStringLiteral("text")).toString())
                                 .captured(1)
                                 .toInt();
        // With a single episode there would be no moment with one saved and another still to come,
        // which the restart below relies on.
        QVERIFY2(episodes >= 2, qPrintable(value(QStringLiteral("episodeCount"), QStringLiteral("text")).toString()));
        E2E_CHECK(stepUntil(QStringLiteral("Down"), [&] { return focusName() == QLatin1String("downloadSeason"); }, 8),
                  QStringLiteral("the focus on Download season"));
        shot(QStringLiteral("download-season"));
        E2E_KEYS(QStringLiteral("Return"));
        // The part file shows that the download has really begun before the screen is left.
        E2E_WAIT(!partFiles().isEmpty(), "the first episodes downloading");

        // Browsing meanwhile: the top bar counts what is on its way.
        E2E_DO(backToHome());
        E2E_WAIT(downloadsAction().endsWith(QLatin1String(" in progress")) && shown(QStringLiteral("downloadsCount")),
                 "the count on the Downloads action");
        shot(QStringLiteral("count"));
        // The Downloads screen shows them in progress, above the saved titles.
        E2E_DO(openTab(QStringLiteral("Downloads")));
        E2E_WAIT(screenType() == QLatin1String("DownloadsScreen"), "the saved downloads");
        E2E_WAIT(shown(QStringLiteral("inProgress")) && count(QStringLiteral("inProgressList")) >= 1, "the In progress section");
        E2E_WAIT(value(QStringLiteral("inProgressFacts"), QStringLiteral("text")).toString().startsWith(QLatin1String("Downloading")),
                 "a download running");
        shot(QStringLiteral("in-progress"));
        // The last one is paused by the arrows alone: Down from the header
        // goes row by row through the Pause buttons.
        const int rows = count(QStringLiteral("inProgressList"));
        // Pausing the only row would leave nothing running, and the wait for progress after the
        // restart could not be met. The same count later tells whether a row was paused at all.
        if (rows >= 2) {
            // Rows are numbered from 0, so of three rows the last is inProgressRow2. Each row's
            // button has the same name, hence the check that the focus is inside this row.
            const QString row = QStringLiteral("inProgressRow%1").arg(rows - 1);
            E2E_CHECK(stepUntil(QStringLiteral("Down"),
                                [&] { return focusName() == QLatin1String("pauseDownload") && focusInside(row); }, rows + 2),
                      QStringLiteral("the focus on the last row's Pause"));
            E2E_KEYS(QStringLiteral("Return"));
            E2E_WAIT(focusName() == QLatin1String("resumeDownload") || shown(QStringLiteral("resumeDownload")), "the row paused");
            shot(QStringLiteral("two-running-one-paused"));
        }

        E2E_DO(openTab(QStringLiteral("Movies")));
        E2E_DO(openFirstCategory());
        shot(QStringLiteral("browsing"));
        // Holds only because the media is slow; with all episodes saved by now, nothing would be
        // left to resume.
        QVERIFY(savedFiles().size() < episodes);

        // Closed half-way: what is left continues after the start.
        E2E_WAIT(!partFiles().isEmpty() && savedFiles().size() < episodes, "a part file on the way");
        // The mark for the restart: with one file saved here, a second must appear afterwards.
        const int savedBefore = int(savedFiles().size());
        QVERIFY2(startProgram(), "the program did not start again");
        // No login by keys this time: the program has to connect again from what it stored.
        E2E_WAIT(screen() == QLatin1String("HomeScreen"), "the connected screen after the restart");
        shot(QStringLiteral("restarted"));
        // No key has touched the queue since the start, so a new file means it resumed by itself.
        E2E_WAIT(savedFiles().size() > savedBefore, "the queue going on after the restart");
        // What was paused stays paused across the restart until resumed.
        E2E_DO(openTab(QStringLiteral("Downloads")));
        E2E_WAIT(screenType() == QLatin1String("DownloadsScreen"), "the saved downloads after the restart");
        if (rows >= 2) {
            E2E_WAIT(shown(QStringLiteral("resumeDownload")), "the paused download after the restart");
            // Tab is used here, as the arrows were covered by the pause. Without this Resume the
            // paused episode would never be saved and the next wait would run out.
            E2E_CHECK(stepUntil(QStringLiteral("Tab"), [&] { return focusName() == QLatin1String("resumeDownload"); }, 20),
                      QStringLiteral("the focus on Resume"));
            shot(QStringLiteral("paused-after-restart"));
            E2E_KEYS(QStringLiteral("Return"));
        }
        // Both halves are needed: the count shows that each episode arrived, the empty part list
        // that nothing is left half done.
        E2E_WAIT(int(savedFiles().size()) == episodes && partFiles().isEmpty(), "every episode saved");
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen"), "back from the saved downloads");
        E2E_WAIT(downloadsAction() == QLatin1String("Downloads"), "the count gone");
        E2E_DO(openTab(QStringLiteral("Downloads")));
        E2E_WAIT(screenType() == QLatin1String("DownloadsScreen") && !shown(QStringLiteral("inProgress"))
                     && count(QStringLiteral("downloadsGrid")) == episodes,
                 "every episode among the saved titles");
        shot(QStringLiteral("all-saved"));
        // A finished name says nothing about the content, so an empty or barely begun file is
        // caught by its size.
        for (const QString &file : savedFiles())
            QVERIFY2(QFileInfo(file).size() > 10'000, qPrintable(file));
    }
};

// The test needs an event loop but no windows of its own; the program under test is a separate
// process.
QTEST_GUILESS_MAIN(E2eDownloads)
#include "e2e_downloads.moc"
