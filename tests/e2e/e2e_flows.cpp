// End-to-end flows: the real program against the real demo server, driven
// only by keys sent through the X server, checked through the test probe.
// Every step keeps a screenshot under shots/<flow>/ in the build tree.

#include "e2e/e2e_flow.h"
#include "support/cli_runner.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Handed to the program through its environment in initTestCase, and typed digit by digit in
// adultCategoryAsksPin.
constexpr const char *kPin = "2468";

} // namespace

class E2eFlows : public E2eFlow
{
    Q_OBJECT

    // ... until the focused item's accessible name is `name`.
    bool stepTo(const QString &key, const QString &name, int limit = 30)
    {
        return stepUntil(key, [&] { return focusLabel() == name; }, limit);
    }
    // Types a search that matches only `title` into the catalogue on show and
    // steps onto the result.
    void search(const QString &text, const QString &title)
    {
        E2E_KEYS(QStringLiteral("F4"));
        E2E_WAIT(focusInside(QStringLiteral("searchField")), "the focus in the search field");
        QVERIFY(m_app->typeText(text));
        // Each search here matches one title; until the search has run the grid shows the whole category.
        E2E_WAIT(count(QStringLiteral("catalogGrid")) == 1
                     && value(QStringLiteral("catalogScaffold"), QStringLiteral("controller.searchText")).toString() == text
                     && value(QStringLiteral("catalogScaffold"), QStringLiteral("controller.itemsState")).toString() == QLatin1String("Grid")
                     // The series search asks the service after a pause and empties the grid meanwhile.
                     && !value(QStringLiteral("catalogScaffold"), QStringLiteral("controller.searchPending")).toBool(),
                 "the search results");
        shot(QStringLiteral("searched"));
        // Down leaves the search field for the results, as a remote would.
        E2E_CHECK(stepUntil(QStringLiteral("Down"), [&] { return focusType() == QLatin1String("PosterTile"); }, 4),
                  QStringLiteral("the focus on a result"));
        E2E_CHECK(stepTo(QStringLiteral("Right"), title, 10), title);
    }
    // The catalogue's first page lists categories; the first (All) opens the grid.
    void openFirstCategory()
    {
        const auto inCatalogue = [&] {
            const QString type = focusType();
            return type == QLatin1String("CategoryRow") || type.endsWith(QLatin1String("Tile"));
        };
        E2E_WAIT(inCatalogue() || focusInside(QStringLiteral("catalogScaffold")), "the focus in the catalogue");
        // The tab gives the focus back to where it last was, perhaps in the
        // header; the chain leads on to the categories.
        E2E_CHECK(stepUntil(QStringLiteral("Tab"), inCatalogue, 6), QStringLiteral("the focus on the categories"));
        if (focusType() == QLatin1String("CategoryRow"))
            E2E_CHECK(stepUntil(QStringLiteral("Up"), [&] { return focusLabel().startsWith(QLatin1String("All ")); }, 30),
                      QStringLiteral("the All category"));
        if (focusType() == QLatin1String("CategoryRow")) {
            shot(QStringLiteral("categories"));
            E2E_KEYS(QStringLiteral("Return"));
        }
        E2E_WAIT(count(QStringLiteral("catalogGrid")) > 0 && focusType().endsWith(QLatin1String("Tile")), "the grid");
    }
    // From the connected screen: the tab, its All category, a search for `title`.
    void findTitle(const QString &tab, const QString &text, const QString &title)
    {
        E2E_DO(backToHome());
        E2E_DO(openTab(tab));
        E2E_DO(openFirstCategory());
        E2E_DO(search(text, title));
    }
    // The player is on top and shows moving pictures.
    void waitPlaying(const QString &title)
    {
        E2E_WAIT(screenType() == QLatin1String("PlayerScreen"), "the player");
        E2E_WAIT(screenValue(QStringLiteral("controller.title")).toString().startsWith(title),
                 QStringLiteral("the title \"%1\" in the player (shows \"%2\")")
                     .arg(title, screenValue(QStringLiteral("controller.title")).toString()));
        E2E_WAIT(screenValue(QStringLiteral("controller.playing")).toBool()
                     && screenValue(QStringLiteral("controller.position")).toDouble() > 0.5,
                 "the video playing");
        QCOMPARE(screenValue(QStringLiteral("controller.error")).toString(), QString());
    }

    // Live TV's All category opened, its first channel focused.
    void openAllChannels()
    {
        E2E_DO(openTab(QStringLiteral("Live TV")));
        // The classic Live TV tab opens on its category page.
        E2E_WAIT(focusType() == QLatin1String("CategoryRow"), "the focus in the category list");
        // Starts from whichever row has the focus and climbs at most 30 rows to the one whose
        // label begins with "All".
        E2E_CHECK(stepUntil(QStringLiteral("Up"), [&] { return focusLabel().startsWith(QLatin1String("All")); }, 30),
                  QStringLiteral("the All category"));
        E2E_KEYS(QStringLiteral("Return"));
        // Both are needed: the list has been entered and its first card holds the focus, from
        // where the flows count their Down presses.
        E2E_WAIT(liveTv(QStringLiteral("drilledIn")).toBool() && focusName() == QLatin1String("channelCard_0"),
                 "the first channel focused");
    }
    QJsonValue liveTv(const QString &path)
    {
        // Adds the way to the tab's controller, so liveTv("drilledIn") reads
        // item.controller.drilledIn of liveTvWideLoader.
        return value(QStringLiteral("liveTvWideLoader"), QStringLiteral("item.controller.") + path);
    }

    // The home's landing is on show with nothing over it.
    bool atHome()
    {
        return screen() == QLatin1String("HomeScreen") && !shown(QStringLiteral("pinContent")) && onLanding();
    }
    // Back until the landing is on top again.
    void backToHome()
    {
        for (int i = 0; i < 8 && !atHome(); ++i) {
            m_app->keys({QStringLiteral("Escape")});
            waitFor([&] { return atHome(); }, 3'000);
        }
        E2E_CHECK(atHome(), QStringLiteral("back to home"));
        E2E_WAIT(focusName().startsWith(QLatin1String("landingCard")), "the focus on the landing's cards");
    }
    // Opens the landing card called `name` ("Live TV", "Movies", "Downloads").
    void openTab(const QString &name)
    {
        E2E_DO(backToHome());
        E2E_CHECK(stepUntil(QStringLiteral("Left"), [&] { return focusName() == QLatin1String("landingCard0"); }, 6),
                  QStringLiteral("the first card"));
        E2E_CHECK(stepTo(QStringLiteral("Right"), name, 6), QStringLiteral("the card ") + name);
        shot(QStringLiteral("card-") + QString(name).remove(u' '));
        E2E_KEYS(QStringLiteral("Return"));
        if (name != QLatin1String("Downloads"))
            E2E_WAIT(!onLanding(), QStringLiteral("the tab ") + name);
    }
    // The name of the service in use, as the home shows it.
    QString serviceLabel() { return value(QStringLiteral("showcaseHome"), QStringLiteral("appState.serviceLabel")).toString(); }
    QString serviceName() { return serviceLabel().section(u'·', 0, 0).trimmed(); }
    // Connects the saved service called `name` through the switcher.
    void switchTo(const QString &name)
    {
        E2E_DO(openSwitcher());
        E2E_WAIT(shown(QStringLiteral("switcherAdd")) && focusType() == QLatin1String("FocusableCard"), "the switcher");
        E2E_CHECK(stepTo(QStringLiteral("Down"), name, 6), QStringLiteral("the focus on ") + name);
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(!shown(QStringLiteral("switcherAdd")) && screen() == QLatin1String("HomeScreen") && serviceName() == name,
                 QStringLiteral("connected to ") + name);
    }
    void openDownloads() { openTab(QStringLiteral("Downloads")); }
    // Up from the landing reaches the top bar's actions.
    void openSwitcher()
    {
        E2E_DO(backToHome());
        E2E_KEYS(QStringLiteral("Up"));
        E2E_WAIT(focusInside(QStringLiteral("classicTopBar")), "the focus in the top bar");
        E2E_CHECK(stepUntil(QStringLiteral("Right"), [&] { return focusName() == QLatin1String("actionSwitchService"); }, 6),
                  QStringLiteral("the switcher's button"));
        E2E_KEYS(QStringLiteral("Return"));
    }

private slots:
    void initTestCase()
    {
        // A failure or a skip here keeps all the flows from running.
        QVERIFY(m_work.isValid());
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("No X server: these tests run under xvfb-run.");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is missing: run scripts/install-deps.sh.");
        m_demo = std::make_unique<DemoServerProcess>(QStringLiteral(PELICORE_E2E_DIR "/demo-media"));
        // Started without a port or password, so the server chooses them; the flows read them back
        // from m_demo.
        QVERIFY2(m_demo->start(), qPrintable(m_demo->output()));
        // Must be set before the first startProgram(), because the program gets a copy of this
        // process's environment when it starts.
        qputenv("PELICORE_DEFAULT_PIN", kPin);
    }
    // Runs before every flow and restores what a failed one may have left broken. The server comes
    // back on its earlier port and with its earlier password, as the saved service still points
    // there.
    void init()
    {
        // A flow that failed half-way may have left the service stopped.
        if (m_demo && !m_demo->running())
            QVERIFY2(m_demo->start(m_demo->port(), m_demo->password()), qPrintable(m_demo->output()));
        // Set before the restart below, which uses it to name the log.
        m_flow = QString::fromLatin1(QTest::currentTestFunction());
        m_step = 0;
        // Clears the pictures of an earlier run, so an old FAILED picture can't be taken for a new
        // one.
        QDir(QStringLiteral(PELICORE_E2E_DIR "/shots/") + m_flow).removeRecursively();
        // ... or the program ended (or was ended for not answering): the
        // next flow starts it again on the same data, as a user would.
        if (m_app && !m_app->running())
            QVERIFY2(startProgram(), "the program did not start again");
    }
    // Either pointer may still be empty when the setup was skipped or failed. The program goes
    // first, while its service is still there.
    void cleanupTestCase()
    {
        if (m_app)
            m_app->stop();
        if (m_demo)
            m_demo->stop();
    }

    // First start: no service saved, so the form to add one; typed in by keys.
    void firstStartAddsXtream()
    {
        // The data folder is new at this point, so no service can be saved and the login screen is
        // expected.
        QVERIFY2(startProgram(), "the program did not start");
        E2E_WAIT(screen() == QLatin1String("LoginScreen"), "the login screen");
        // Typed text goes to the focused field, so each field is waited for by its name before
        // anything is typed.
        E2E_WAIT(focusLabel() == QLatin1String("Server URL"), "the focus on the server field");
        shot(QStringLiteral("login"));
        QVERIFY(m_app->typeText(m_demo->baseUrl()));
        E2E_KEYS(QStringLiteral("Down"));
        E2E_WAIT(focusLabel() == QLatin1String("Username"), "the focus on the username field");
        QVERIFY(m_app->typeText(m_demo->username()));
        E2E_KEYS(QStringLiteral("Down"));
        E2E_WAIT(focusLabel() == QLatin1String("Password"), "the focus on the password field");
        QVERIFY(m_app->typeText(m_demo->password()));
        shot(QStringLiteral("typed"));
        // Return in the last field submits the form; no button has to be reached.
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen"), "the connected screen");
        E2E_WAIT(serviceLabel().contains(QStringLiteral("127.0.0.1")),
                 "the service's name on show");
        shot(QStringLiteral("connected"));
    }

    // Live TV: the preview follows the focus; Enter plays full screen, the
    // player zaps and takes a number; Escape comes back to the channel.
    void liveTvPreviewZapAndNumber()
    {
        E2E_DO(openAllChannels());
        // Cards count from 0: two presses of Down lead from channelCard_0 to channelCard_2, the
        // third channel.
        E2E_CHECK(stepUntil(QStringLiteral("Down"), [&] { return focusName() == QLatin1String("channelCard_2"); }, 4),
                  QStringLiteral("the third channel"));
        const QString third = liveTv(QStringLiteral("focusedName")).toString();
        // The preview follows the focus with a delay, so the ids must agree as well as a picture
        // be shown; otherwise the picture could still be that of the channel before.
        E2E_WAIT(liveTv(QStringLiteral("preview.previewedId")).toDouble() == liveTv(QStringLiteral("focusedChannelId")).toDouble()
                     && liveTv(QStringLiteral("preview.showsPicture")).toBool(),
                 QStringLiteral("the preview of ") + third);
        shot(QStringLiteral("preview"));
        // Read while the list is on show, since the player covers it afterwards. The number comes
        // from the card and is not worked out from its position.
        const QString fifth = value(QStringLiteral("channelCard_4"), QStringLiteral("displayName")).toString();
        const int fifthNumber = value(QStringLiteral("channelCard_4"), QStringLiteral("number")).toInt();
        // A missing card would give an empty name and 0, and an empty name would match any title
        // in waitPlaying.
        QVERIFY(!fifth.isEmpty() && fifthNumber > 0);

        E2E_KEYS(QStringLiteral("Return"));
        E2E_DO(waitPlaying(third));
        shot(QStringLiteral("playing"));
        // Prior is the X name for Page Up. The flow checks that the title has changed, not which
        // channel came next.
        E2E_KEYS(QStringLiteral("Prior"));
        E2E_WAIT(!screenValue(QStringLiteral("controller.title")).toString().startsWith(third), "the zap");
        shot(QStringLiteral("zapped"));
        QStringList digits;
        // One key per digit and then Return to confirm: channel 105 would be sent as 1, 0, 5,
        // Return.
        for (const QChar c : QString::number(fifthNumber))
            digits << QString(c);
        digits << QStringLiteral("Return");
        QVERIFY(m_app->keys(digits));
        E2E_DO(waitPlaying(fifth));
        shot(QStringLiteral("by-number"));
        E2E_KEYS(QStringLiteral("Escape"));
        // The player was opened on channelCard_2, but the focus must come back on the channel
        // watched last, channelCard_4.
        E2E_WAIT(screen() == QLatin1String("HomeScreen") && focusName() == QLatin1String("channelCard_4"),
                 QStringLiteral("the focus back on ") + fifth);
        QCOMPARE(liveTv(QStringLiteral("focusedName")).toString(), fifth);
        shot(QStringLiteral("back"));
    }

    // Red marks two channels as favourites; the home's feed shows them and plays one.
    void favouritesOnHomeFeed()
    {
        E2E_DO(openAllChannels());
        QStringList names;
        for (const QString card : {QStringLiteral("channelCard_0"), QStringLiteral("channelCard_1")}) {
            // The first card already has the focus and needs no press; the second is one Down
            // away.
            E2E_CHECK(stepUntil(QStringLiteral("Down"), [&] { return focusName() == card; }, 2), card);
            // Were the channel marked already, the wait below could pass without the key having
            // done anything.
            QVERIFY(!value(card, QStringLiteral("favorite")).toBool());
            E2E_KEYS(QStringLiteral("F1"));
            E2E_WAIT(value(card, QStringLiteral("favorite")).toBool(), QStringLiteral("the mark on ") + card);
            // The names are kept for the feed, which is checked by name and not by card.
            names << value(card, QStringLiteral("displayName")).toString();
        }
        shot(QStringLiteral("marked"));

        E2E_DO(openTab(QStringLiteral("Favorite Channels")));
        const auto feed = [&](const QString &path) { return value(QStringLiteral("homeFeed"), QStringLiteral("controller.") + path); };
        // The feed may put either channel first, so the hero only has to be one of the two.
        E2E_WAIT(feed(QStringLiteral("count")).toInt() == 2 && names.contains(feed(QStringLiteral("heroName")).toString()),
                 QStringLiteral("the two favourites on the feed"));
        E2E_WAIT(focusName() == QLatin1String("heroPlay"), "the focus on the hero's play button");
        // Kept before Return, so the player's title can be compared with the channel that was on
        // show.
        const QString hero = feed(QStringLiteral("heroName")).toString();
        shot(QStringLiteral("feed"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_DO(waitPlaying(hero));
        shot(QStringLiteral("playing"));
        E2E_KEYS(QStringLiteral("Escape"));
        // Home alone could also mean the landing; the focus has to be inside the feed again.
        E2E_WAIT(screen() == QLatin1String("HomeScreen") && focusInside(QStringLiteral("homeFeed")), "back on the feed");
        shot(QStringLiteral("back"));
    }

    // Movies: search, open a title, play it, come back to it.
    void moviesSearchPlayAndBack()
    {
        // Searching without "The" shows that part of a title is enough to find it.
        E2E_DO(findTitle(QStringLiteral("Movies"), QStringLiteral("Paper Lantern"), QStringLiteral("The Paper Lantern")));
        shot(QStringLiteral("result-focused"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_DO(waitPlaying(QStringLiteral("The Paper Lantern")));
        shot(QStringLiteral("playing"));
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen"), "back from the player");
        // The focus is checked after the screen, as it may return a little later than the home
        // itself.
        E2E_WAIT(focusLabel() == QLatin1String("The Paper Lantern"), "the focus back on the title");
        shot(QStringLiteral("back"));
    }

    // Series: a title opens its seasons; an episode plays.
    void seriesOpensSeasonsAndPlaysEpisode()
    {
        E2E_DO(findTitle(QStringLiteral("Series"), QStringLiteral("Harlow Point"), QStringLiteral("Harlow Point")));
        shot(QStringLiteral("series"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(screenType() == QLatin1String("SeriesDetailScreen"), "the series detail");
        E2E_WAIT(shown(QStringLiteral("episodeRow_0")), "the episodes");
        // Two tabs prove that the title opened with more than one season.
        E2E_WAIT(shown(QStringLiteral("seasonTab_0")) && shown(QStringLiteral("seasonTab_1")), "the season tabs");
        shot(QStringLiteral("detail"));
        // Passes over whatever lies above the list and stops at the first episode row reached,
        // within 8 presses.
        E2E_CHECK(stepUntil(QStringLiteral("Down"), [&] { return focusType() == QLatin1String("EpisodeRow"); }, 8),
                  QStringLiteral("the focus on an episode"));
        const QString episode = focusLabel();
        // An empty label would let the comparison after playback pass with no episode in focus.
        QVERIFY(!episode.isEmpty());
        shot(QStringLiteral("episode-focused"));
        E2E_KEYS(QStringLiteral("Return"));
        // The same checks as waitPlaying, except for the title and the error: how the player names
        // an episode isn't tested here.
        E2E_WAIT(screenType() == QLatin1String("PlayerScreen"), "the player");
        E2E_WAIT(screenValue(QStringLiteral("controller.playing")).toBool()
                     && screenValue(QStringLiteral("controller.position")).toDouble() > 0.5,
                 "the episode playing");
        shot(QStringLiteral("playing"));
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screenType() == QLatin1String("SeriesDetailScreen"), "back on the series detail");
        E2E_WAIT(focusLabel() == episode, "the focus back on the episode");
        shot(QStringLiteral("back"));
    }

    // The adult category asks for the PIN; a wrong one is refused, the right one opens it.
    void adultCategoryAsksPin()
    {
        // Stops at the category page, as the PIN is asked for on entering a category;
        // openAllChannels would already go into one.
        E2E_DO(openTab(QStringLiteral("Live TV")));
        E2E_WAIT(focusType() == QLatin1String("CategoryRow"), "the focus in the category list");
        E2E_CHECK(stepTo(QStringLiteral("Down"), QStringLiteral("Adult 18+")), QStringLiteral("the adult row"));
        shot(QStringLiteral("adult-row"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(shown(QStringLiteral("pinContent")), "the PIN dialog");
        shot(QStringLiteral("pin-asked"));
        // Four digits that differ from kPin in every place. No Return follows, so the dialog has
        // to judge the PIN by itself once the fourth digit is in.
        E2E_KEYS(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        E2E_WAIT(value(QStringLiteral("pinError"), QStringLiteral("text")).toString()
                     == QLatin1String("Wrong PIN. Try again."),
                 "the wrong PIN refused");
        shot(QStringLiteral("pin-wrong"));
        QStringList digits;
        // Typed into the same dialog, which must have emptied its field after the wrong try to
        // take 2, 4, 6, 8 as a new PIN.
        for (const QChar c : QString::fromLatin1(kPin))
            digits << QString(c);
        QVERIFY(m_app->keys(digits));
        E2E_WAIT(!shown(QStringLiteral("pinContent")), "the PIN dialog closed");
        // The exact number of adult channels in the demo server's data. A missing list counts as
        // -1, so it can't pass.
        E2E_WAIT(count(QStringLiteral("channelList")) == 4, "the adult channels");
        shot(QStringLiteral("opened"));
    }

    // A movie saved from an AES-128 HLS stream plays with the service gone, then is deleted.
    void downloadPlaysOfflineAndDeletes()
    {
        E2E_DO(findTitle(QStringLiteral("Movies"), QStringLiteral("Tangled Signal"), QStringLiteral("The Tangled Signal")));
        // The focus is on the found tile, and the key d starts its download without opening the
        // title.
        E2E_KEYS(QStringLiteral("d"));
        E2E_WAIT(screenType() == QLatin1String("DownloadScreen"), "the download screen");
        shot(QStringLiteral("downloading"));
        E2E_WAIT(screenValue(QStringLiteral("controller.phase")).toString() == QLatin1String("done"), "the download done");
        // Waited for separately, as the entry in the saved downloads may follow the end of the
        // transfer.
        E2E_WAIT(screenValue(QStringLiteral("controller.recorded")).toBool(), "the download recorded");
        QCOMPARE(screenValue(QStringLiteral("controller.stateLabel")).toString().toUpper(), QStringLiteral("SAVED — READY TO WATCH"));
        // The bar eases to its end.
        E2E_WAIT(value(QStringLiteral("downloadBar"), QStringLiteral("shown")).toDouble() >= 0.999, "the bar full");
        shot(QStringLiteral("saved"));
        QStringList all;
        // Searches subfolders too. Exactly one file may be there, so pieces of the stream left
        // beside the movie would fail the flow.
        for (QDirIterator it(downloadDir(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            all << it.next();
        QCOMPARE(all.size(), 1);
        QVERIFY2(!all.first().endsWith(QLatin1String(".part")), qPrintable(all.first()));
        // Rules out an empty or token file; whether it really plays is tested further down.
        QVERIFY(QFileInfo(all.first()).size() > 10'000);

        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen"), "back from the download screen");
        E2E_DO(openDownloads());
        E2E_WAIT(screenType() == QLatin1String("DownloadsScreen"), "the saved downloads");
        E2E_WAIT(focusLabel() == QLatin1String("The Tangled Signal"), "the focus on the saved title");
        shot(QStringLiteral("downloads"));

        // No service from here on: the file alone must play.
        m_demo->stop();
        E2E_KEYS(QStringLiteral("Return"));
        // With the server stopped, moving pictures can come only from the saved file.
        E2E_DO(waitPlaying(QStringLiteral("The Tangled Signal")));
        shot(QStringLiteral("playing-offline"));
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screenType() == QLatin1String("DownloadsScreen"), "back on the saved downloads");
        E2E_WAIT(focusLabel() == QLatin1String("The Tangled Signal"), "the focus back on the saved title");

        // Accepts the button below or beside the title. The second search goes on from wherever
        // the first one left the focus.
        E2E_CHECK(stepTo(QStringLiteral("Down"), QStringLiteral("Delete"), 6)
                     || stepTo(QStringLiteral("Right"), QStringLiteral("Delete"), 6), QStringLiteral("the focus on Delete"));
        shot(QStringLiteral("delete-focused"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(shown(QStringLiteral("deleteDialog")), "the delete question");
        // Stepping by object name works whichever button the dialog focuses first, so the question
        // is never confirmed blindly.
        E2E_CHECK(stepUntil(QStringLiteral("Right"), [&] { return focusName() == QLatin1String("confirmYes"); }, 3), QStringLiteral("the focus on the confirming button"));
        shot(QStringLiteral("delete-asked"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(shown(QStringLiteral("downloadsEmpty")), "the empty list");
        shot(QStringLiteral("deleted"));
        // An empty list isn't proof enough: the file itself must be gone from the disk.
        QVERIFY(!QFileInfo::exists(all.first()));

        // The same port and password make the saved service valid again for the flows that follow.
        QVERIFY2(m_demo->start(m_demo->port(), m_demo->password()), qPrintable(m_demo->output()));
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen"), "back from the saved downloads");
    }

    // A Stalker portal added from the switcher, with a generated MAC; its
    // movie catalogue has titles that open their seasons.
    // The portal calls the demo portal saw from one MAC, oldest first.
    QStringList portalCalls(const QString &mac)
    {
        QNetworkAccessManager http;
        QUrl url(m_demo->baseUrl() + QStringLiteral("/demo/calls"));
        url.setQuery(QStringLiteral("mac=") + mac);
        QNetworkReply *reply = http.get(QNetworkRequest(url));
        const bool done = waitUntil([&] { return reply->isFinished(); }, 5'000);
        const QString body = done ? QString::fromUtf8(reply->readAll()) : QString();
        reply->deleteLater();
        return body.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The channel lists asked for in each login (from one handshake to the next).
    static QList<int> channelListsPerLogin(const QStringList &calls)
    {
        QList<int> counts;
        for (const QString &call : calls) {
            if (call == QLatin1String("stb/handshake"))
                counts.append(0);
            else if (call == QLatin1String("itv/get_all_channels") && !counts.isEmpty())
                ++counts.last();
        }
        return counts;
    }

    void stalkerAddedFromSwitcher()
    {
        E2E_DO(backToHome());
        E2E_DO(openSwitcher());
        E2E_WAIT(shown(QStringLiteral("switcherAdd")), "the switcher");
        shot(QStringLiteral("switcher"));
        E2E_CHECK(stepTo(QStringLiteral("Down"), QStringLiteral("ADD SERVICE"), 8), QStringLiteral("the focus on adding a service"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(screenType() == QLatin1String("LoginScreen"), "the login form");
        E2E_WAIT(focusLabel() == QLatin1String("Server URL"), "the focus on the first field");
        // Up from the first field lands on the kind in use.
        E2E_KEYS(QStringLiteral("Up"));
        E2E_WAIT(focusName() == QLatin1String("tab_Username"), "the focus on the kind in use");
        E2E_CHECK(stepUntil(QStringLiteral("Right"), [&] { return focusName() == QLatin1String("tab_Portal / MAC"); }, 3),
                  QStringLiteral("the Stalker kind"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(shown(QStringLiteral("field_portalUrl")), "the portal fields");
        E2E_KEYS(QStringLiteral("Down"));
        E2E_WAIT(focusLabel() == QLatin1String("Portal URL"), "the focus on the portal field");
        QVERIFY(m_app->typeText(m_demo->portalUrl()));
        E2E_CHECK(stepTo(QStringLiteral("Down"), QStringLiteral("MAC Address"), 3), QStringLiteral("MAC field"));
        E2E_CHECK(stepTo(QStringLiteral("Right"), QStringLiteral("Generate MAC"), 3)
                     || stepTo(QStringLiteral("Tab"), QStringLiteral("Generate MAC"), 3), QStringLiteral("the Generate MAC button"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(value(QStringLiteral("field_mac"), QStringLiteral("value")).toString().startsWith(QLatin1String("00:1A:79:")),
                 "a generated MAC");
        shot(QStringLiteral("stalker-form"));
        E2E_CHECK(stepTo(QStringLiteral("Down"), QStringLiteral("CONNECT"), 8), QStringLiteral("the connect button"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen"), "the connected screen");
        E2E_WAIT(serviceLabel().contains(QStringLiteral("stalker_portal")) || serviceLabel().contains(QStringLiteral("00:1A:79")),
                 "the portal in use");
        shot(QStringLiteral("connected"));

        // The switcher goes back to the Xtream service and then to the portal again.
        const QString portalName = serviceName();
        E2E_DO(switchTo(m_demo->username()));
        shot(QStringLiteral("switched-to-xtream"));
        E2E_DO(switchTo(portalName));
        shot(QStringLiteral("switched-to-portal"));

        // The portal's channels play.
        E2E_DO(openAllChannels());
        const QString channel = liveTv(QStringLiteral("focusedName")).toString();
        QVERIFY(!channel.isEmpty());
        shot(QStringLiteral("channels"));
        {
            static const QRegularExpression macPattern(QStringLiteral("([0-9A-F]{2}:){5}[0-9A-F]{2}"));
            // Connected, switched away and back, Live TV open: one channel
            // list for the login in use, none twice in any login.
            const QStringList calls = portalCalls(macPattern.match(serviceLabel()).captured(0));
            const QList<int> lists = channelListsPerLogin(calls);
            QVERIFY2(lists.size() >= 2 && lists.last() == 1 && *std::max_element(lists.begin(), lists.end()) == 1,
                     qPrintable(calls.join(QLatin1Char(' '))));
        }
        E2E_KEYS(QStringLiteral("Return"));
        E2E_DO(waitPlaying(channel));
        shot(QStringLiteral("channel-playing"));
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen") && focusName() == QLatin1String("channelCard_0"),
                 "back on the channel");

        E2E_DO(findTitle(QStringLiteral("Movies"), QStringLiteral("Crooked Mirror"), QStringLiteral("The Crooked Mirror")));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(screenType() == QLatin1String("SeriesDetailScreen"), "the title's seasons");
        E2E_WAIT(shown(QStringLiteral("episodeRow_0")), "the episodes");
        shot(QStringLiteral("seasons"));
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen"), "back from the seasons");
    }

    // On the portal in use: another login of the same MAC (pelicore-cli here)
    // while a channel plays does not sign the program out; then the channel's
    // stream server stops for a while and the player brings it back.
    void stalkerHealsAfterAnotherLoginAndAStall()
    {
        static const QRegularExpression macPattern(QStringLiteral("([0-9A-F]{2}:){5}[0-9A-F]{2}"));
        const QString mac = macPattern.match(serviceLabel()).captured(0);
        if (mac.isEmpty())
            QSKIP("the portal flow did not leave the portal in use");
        E2E_DO(openAllChannels());
        const QString first = liveTv(QStringLiteral("focusedName")).toString();
        E2E_KEYS(QStringLiteral("Return"));
        E2E_DO(waitPlaying(first));

        // Another box of the same MAC: the portal hands out a new token.
        const CliRun other = runCliProcess({QStringLiteral("--data-dir"), m_work.filePath(QStringLiteral("cli")),
                                            QStringLiteral("--stalker"), m_demo->portalUrl(), mac, QStringLiteral("login")});
        QCOMPARE(other.exitCode, 0);
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen") && focusName() == QLatin1String("channelCard_0"), "back on the channel");
        E2E_KEYS(QStringLiteral("Down"));
        E2E_WAIT(focusName() == QLatin1String("channelCard_1"), "the next channel");
        const QString second = liveTv(QStringLiteral("focusedName")).toString();
        E2E_KEYS(QStringLiteral("Return"));
        E2E_DO(waitPlaying(second));
        shot(QStringLiteral("playing-after-other-login"));
        QVERIFY(!screenValue(QStringLiteral("controller.error")).toString().contains(QLatin1String("not activated")));

        // The stream server stops for 12 seconds.
        QNetworkAccessManager http;
        QElapsedTimer clock;
        QNetworkReply *stop = http.get(QNetworkRequest(QUrl(m_demo->baseUrl() + QStringLiteral("/demo/outage?seconds=12"))));
        clock.start();
        QVERIFY(waitUntil([&] { return stop->isFinished(); }, 5'000));
        stop->deleteLater();
        E2E_WAIT(screenValue(QStringLiteral("controller.reconnecting")).toBool(), "the reconnecting state");
        const qint64 reconnecting = clock.elapsed();
        QTest::qWait(300); // the overlay fades in
        shot(QStringLiteral("reconnecting"));
        double at = -1;
        E2E_WAIT(([&] {
                     const double position = screenValue(QStringLiteral("controller.position")).toDouble();
                     const bool moving = at >= 0 && position > at;
                     at = position;
                     return !screenValue(QStringLiteral("controller.reconnecting")).toBool() && moving
                         && screenValue(QStringLiteral("controller.error")).toString().isEmpty();
                 }()),
                 "the picture again");
        const qint64 playing = clock.elapsed();
        shot(QStringLiteral("playing-again"));
        qInfo("stall timeline: server stopped at 0 s for 12 s; reconnecting state at %.1f s; picture again at %.1f s",
              reconnecting / 1000.0, playing / 1000.0);
        QVERIFY(playing >= 12'000);

        // The wide settings dialog shows the portal's account.
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_DO(backToHome());
        E2E_KEYS(QStringLiteral("Up"));
        E2E_WAIT(focusInside(QStringLiteral("classicTopBar")), "the focus in the top bar");
        E2E_CHECK(stepUntil(QStringLiteral("Right"), [&] { return focusName() == QLatin1String("actionSettings"); }, 6),
                  QStringLiteral("the settings button"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(shown(QStringLiteral("accountPanel")), "the account panel in the settings dialog");
        E2E_CHECK(!value(QStringLiteral("accountHeading"), QStringLiteral("text")).toString().isEmpty(), QStringLiteral("the account heading"));
        shot(QStringLiteral("settings-account"));
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(!shown(QStringLiteral("accountPanel")), "the settings dialog closed");
        // The focus goes back down from the top bar to the landing.
        E2E_KEYS(QStringLiteral("Down"));
        E2E_WAIT(focusName().startsWith(QLatin1String("landingCard")), "the focus on the landing's cards");
    }

    // The portal's archive: the catch-up sheet of an archived channel lists
    // its recorded programmes (tv_archive on the demo portal), one plays.
    void stalkerCatchupFromThePortalArchive()
    {
        static const QRegularExpression macPattern(QStringLiteral("([0-9A-F]{2}:){5}[0-9A-F]{2}"));
        if (!macPattern.match(serviceLabel()).hasMatch())
            QSKIP("the portal flow did not leave the portal in use");
        E2E_DO(openAllChannels());
        const QString first = liveTv(QStringLiteral("focusedName")).toString();
        E2E_KEYS(QStringLiteral("Return"));
        E2E_DO(waitPlaying(first));
        E2E_WAIT(screenValue(QStringLiteral("controller.hasArchive")).toBool(), "an archived channel");
        // Up and Down change the channel here; Left only brings the controls back.
        E2E_KEYS(QStringLiteral("Left"));
        E2E_WAIT(focusName().startsWith(QLatin1String("player")) && focusName() != QLatin1String("playerRoot"),
                 "the focus on the player's controls");
        E2E_CHECK(stepUntil(QStringLiteral("Tab"), [&] { return focusName() == QLatin1String("playerCatchup"); }, 12),
                  QStringLiteral("the Catch-up button"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(shown(QStringLiteral("catchupSheet")) && count(QStringLiteral("catchupList")) > 0, "recorded programmes");
        QVERIFY(!shown(QStringLiteral("catchupEmpty")));
        shot(QStringLiteral("catchup-sheet"));
        E2E_WAIT(focusInside(QStringLiteral("catchupList")), "the focus on the programmes");
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(!shown(QStringLiteral("catchupSheet")), "the sheet closed");
        E2E_WAIT(!screenValue(QStringLiteral("controller.liveMode")).toBool(), "the recording chosen");
        E2E_WAIT(screenValue(QStringLiteral("controller.playing")).toBool()
                     && screenValue(QStringLiteral("controller.position")).toDouble() > 0.5
                     && screenValue(QStringLiteral("controller.error")).toString().isEmpty(),
                 "the recording playing");
        shot(QStringLiteral("catchup-playing"));
        // The demo keeps every recording in two files: the second follows the first.
        E2E_WAIT(m_app->logTail().contains(QLatin1String("Recording goes on in part 2")), "the recording's second part");
        E2E_WAIT(screenValue(QStringLiteral("controller.playing")).toBool()
                     && screenValue(QStringLiteral("controller.position")).toDouble() > 0.5
                     && screenValue(QStringLiteral("controller.error")).toString().isEmpty()
                     && !screenValue(QStringLiteral("controller.liveMode")).toBool(),
                 "the second part playing");
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen"), "back from the player");
    }

    // Started again, the program reconnects the last service without asking.
    void restartReconnectsSilently()
    {
        QVERIFY(m_app);
        const QString label = serviceLabel();
        QVERIFY(!label.isEmpty());
        QVERIFY2(startProgram(), "the program did not start again");
        QStringList seen;
        E2E_WAIT(([&] {
                     const QString now = screen();
                     if (!now.isEmpty() && (seen.isEmpty() || seen.last() != now))
                         seen << now;
                     return now == QLatin1String("HomeScreen");
                 }()),
                 "the connected screen");
        for (const QString &s : seen)
            QVERIFY2(s == QLatin1String("SplashScreen") || s == QLatin1String("HomeScreen"), qPrintable(seen.join(u',')));
        E2E_WAIT(serviceLabel() == label,
                 "the same service");
        shot(QStringLiteral("reconnected"));
        // Started on the portal: one channel list for the start and for
        // opening Live TV, twice.
        static const QRegularExpression macPattern(QStringLiteral("([0-9A-F]{2}:){5}[0-9A-F]{2}"));
        const QString mac = macPattern.match(label).captured(0);
        if (mac.isEmpty())
            return;
        E2E_DO(openAllChannels());
        E2E_DO(backToHome());
        E2E_DO(openAllChannels());
        const QStringList calls = portalCalls(mac);
        const QList<int> lists = channelListsPerLogin(calls);
        QVERIFY2(!lists.isEmpty() && lists.last() == 1, qPrintable(calls.join(QLatin1Char(' '))));
    }
};

// The test itself needs no windows, only an event loop for its socket and children; the window
// under test belongs to the program's own process.
QTEST_GUILESS_MAIN(E2eFlows)
#include "e2e_flows.moc"
