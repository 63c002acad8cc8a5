// End-to-end: a film stopped part way shows on the home's Continue watching
// rail, and opening it from there asks where to start and resumes where it
// stopped. The real program against the real demo server, keys sent through
// the X server.

#include "e2e/e2e_flow.h"

#include <QStandardPaths>
#include <QTest>

#include <cmath>

namespace {

// The demo's one film long enough to stop part way.
const QString kFilm = QStringLiteral("The Crimson Compass");
// Counted in milliseconds like controller.position. The test waits for a position at or past this,
// so the real stop lies a little later and the checks use the measured value.
constexpr double kStopAtMs = 30'000;

} // namespace

// One program and one demo server serve the whole run. The helpers build on each other: findFilm
// and openContinueRail go through openCard, which goes through backToHome, so each can start from
// whatever screen the step before left.
class E2eResume : public E2eFlow
{
    Q_OBJECT

public:
    E2eResume() : E2eFlow(QStringLiteral("resume-")) {}

private:
    // The screen's name alone is not enough, because an open tab is on HomeScreen too. Only
    // onLanding() tells the landing from a tab.
    bool atHome() { return screen() == QLatin1String("HomeScreen") && onLanding(); }
    void backToHome()
    {
        // One Escape may close just one level, so the press is repeated, up to eight times. A wait
        // that runs out is no failure yet; the check after the loop decides. At home already, no
        // key is sent.
        for (int i = 0; i < 8 && !atHome(); ++i) {
            m_app->keys({QStringLiteral("Escape")});
            waitFor([&] { return atHome(); }, 3'000);
        }
        E2E_CHECK(atHome(), QStringLiteral("back to home"));
        // The landing can be on show before the focus has reached a card, and openCard's first
        // arrow key needs a card to start from.
        E2E_WAIT(focusName().startsWith(QLatin1String("landingCard")), "the focus on the landing's cards");
    }
    void openCard(const QString &name)
    {
        E2E_DO(backToHome());
        // Going to the left end first gives the search to the right a known start. Without it, a
        // card to the left of the focus would be missed.
        E2E_CHECK(stepUntil(QStringLiteral("Left"), [&] { return focusName() == QLatin1String("landingCard0"); }, 6),
                  QStringLiteral("the first card"));
        E2E_CHECK(stepUntil(QStringLiteral("Right"), [&] { return focusLabel() == name; }, 6),
                  QStringLiteral("the card ") + name);
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(!onLanding(), QStringLiteral("the tab ") + name);
    }
    double playerPosition() { return screenValue(QStringLiteral("controller.position")).toDouble(); }
    // The film found by the Movies tab's search, focused.
    void findFilm()
    {
        E2E_DO(openCard(QStringLiteral("Movies")));
        // The focus may land on a category or on a tile, whose type is matched by its ending.
        // Focus elsewhere in the scaffold is accepted by the wait below, and Tab then moves it on.
        const auto inCatalogue = [&] {
            const QString type = focusType();
            return type == QLatin1String("CategoryRow") || type.endsWith(QLatin1String("Tile"));
        };
        E2E_WAIT(inCatalogue() || focusInside(QStringLiteral("catalogScaffold")), "the focus in the catalogue");
        E2E_CHECK(stepUntil(QStringLiteral("Tab"), inCatalogue, 6), QStringLiteral("the focus on the categories"));
        // With the focus on a tile there is no category to choose, so this step is left out.
        if (focusType() == QLatin1String("CategoryRow")) {
            E2E_CHECK(stepUntil(QStringLiteral("Up"), [&] { return focusLabel().startsWith(QLatin1String("All ")); }, 30),
                      QStringLiteral("the All category"));
            E2E_KEYS(QStringLiteral("Return"));
        }
        // A filled grid with the focus on a tile shows that the catalogue has loaded before F4
        // asks for the search.
        E2E_WAIT(count(QStringLiteral("catalogGrid")) > 0 && focusType().endsWith(QLatin1String("Tile")), "the grid");
        E2E_KEYS(QStringLiteral("F4"));
        E2E_WAIT(focusInside(QStringLiteral("searchField")), "the focus in the search field");
        QVERIFY(m_app->typeText(QStringLiteral("Crimson Compass")));
        // Waits for a single match and for the catalogue to report its grid, so that Down is not
        // sent while the list is still changing.
        E2E_WAIT(count(QStringLiteral("catalogGrid")) == 1
                     && value(QStringLiteral("catalogScaffold"), QStringLiteral("controller.itemsState")).toString()
                            == QLatin1String("Grid"),
                 "the search result");
        E2E_CHECK(stepUntil(QStringLiteral("Down"), [&] { return focusLabel() == kFilm; }, 4),
                  QStringLiteral("the focus on the film"));
    }
    // The Home tab's feed (the landing's first card), the focus on the rail's first title.
    void openContinueRail()
    {
        E2E_DO(openCard(QStringLiteral("Favorite Channels")));
        // Exactly one title is expected: the film stopped by this test is the only one started in
        // this run.
        E2E_WAIT(shown(QStringLiteral("continueRail")) && count(QStringLiteral("continueRail")) == 1,
                 "the Continue watching rail with one title");
        E2E_CHECK(stepUntil(QStringLiteral("Down"), [&] { return focusName() == QLatin1String("continueCard0"); }, 4),
                  QStringLiteral("the focus on the rail's title"));
        E2E_CHECK(focusLabel() == kFilm, QStringLiteral("the film on the rail (shows \"%1\")").arg(focusLabel()));
    }
    // The question belongs to the player screen and comes before the film starts. The focus is
    // part of the condition because the test answers with Return, which goes to the focused
    // button.
    bool questionAsked()
    {
        return screenType() == QLatin1String("PlayerScreen")
            && screenValue(QStringLiteral("controller.watch.asked")).toBool() && focusName() == QLatin1String("resumeButton");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        // Both requirements are checked before anything is started. A skip in initTestCase skips
        // the tests of the whole class.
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
    // This runs even when initTestCase skipped or failed, so either pointer may still be null. The
    // program stops before the server it talks to.
    void cleanupTestCase()
    {
        if (m_app)
            m_app->stop();
        if (m_demo)
            m_demo->stop();
    }

    // Play, stop at about 30 s, the rail shows it, Back at the question does
    // not open it, Resume opens it within 2 s of where it stopped.
    void stopThenResumeFromTheRail()
    {
        m_flow = QStringLiteral("stopThenResumeFromTheRail");
        E2E_DO(findFilm());
        shot(QStringLiteral("film-focused"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(screenType() == QLatin1String("PlayerScreen"), "the player");
        // A first opening asks nothing.
        E2E_CHECK(!screenValue(QStringLiteral("controller.watch.asked")).toBool(), QStringLiteral("no question at first"));
        // Waiting for the first half second separately lets a film that never starts fail here
        // with its own message, not at the long wait for 30 s.
        E2E_WAIT(screenValue(QStringLiteral("controller.playing")).toBool() && playerPosition() > 500, "the film playing");
        E2E_WAIT(playerPosition() >= kStopAtMs, "30 s of the film");
        // Read before Escape is sent. The film plays on until the key is handled, which is one
        // reason for the 2 s allowed later.
        const double stoppedAt = playerPosition();
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen"), "back from the player");
        shot(QStringLiteral("stopped"));

        E2E_DO(openContinueRail());
        shot(QStringLiteral("continue-rail"));

        // Back at the question: the film does not open.
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(questionAsked(), "the question, the focus on Resume");
        const QString label = value(QStringLiteral("resumeButton"), QStringLiteral("text")).toString();
        // Whole seconds, cut and not rounded: 30'480 ms gives 30 and the label "Resume from 0:30".
        // Seconds are padded to two digits, so 65 s would read 1:05.
        const qint64 seconds = qint64(stoppedAt) / 1000;
        const QString expected = QStringLiteral("Resume from %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
        E2E_CHECK(label == expected, QStringLiteral("\"%1\" on the button (shows \"%2\")").arg(expected, label));
        shot(QStringLiteral("question"));
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen") && focusName() == QLatin1String("continueCard0"),
                 "back on the rail without playing");

        // Resume: the picture stands where it stopped.
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(questionAsked(), "the question again");
        E2E_KEYS(QStringLiteral("Return"));
        // The position may still be near zero when the player starts, so the wait holds until it
        // comes within 2 s of the stop. It sets no upper limit; the check below does.
        E2E_WAIT(screenValue(QStringLiteral("controller.started")).toBool() && playerPosition() >= stoppedAt - 2'000,
                 "the film playing near where it stopped");
        // Kept in a variable so that the check and its message use the same number while the film
        // plays on. For a stop at 30'480 ms, 28'480 to 32'480 passes.
        const double resumedAt = playerPosition();
        E2E_CHECK(std::abs(resumedAt - stoppedAt) <= 2'000,
                  QStringLiteral("the position within 2 s of %1 ms (at %2 ms)").arg(stoppedAt).arg(resumedAt));
        shot(QStringLiteral("resumed"));
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen") && focusName() == QLatin1String("continueCard0"),
                 "back on the rail");

        // The menu key (Delete) offers to take it off; Back keeps it, OK takes it off.
        E2E_KEYS(QStringLiteral("Delete"));
        E2E_WAIT(focusName() == QLatin1String("continueRemove"), "the focus on \"Remove from Continue watching\"");
        shot(QStringLiteral("remove-menu"));
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(focusName() == QLatin1String("continueCard0") && count(QStringLiteral("continueRail")) == 1,
                 "the menu closed, the title kept");
        E2E_KEYS(QStringLiteral("Delete"));
        E2E_WAIT(focusName() == QLatin1String("continueRemove"), "the menu again");
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(!shown(QStringLiteral("continueRail")), "the rail gone with its only title");
        // The card that held the focus is gone with the rail. The focus must have moved to another
        // named control, or the arrow keys would have nowhere to start from.
        E2E_CHECK(!focusName().isEmpty() && focusName() != QLatin1String("continueCard0"),
                  QStringLiteral("the focus on a control on show (on %1)").arg(focusName()));
    }
};

QTEST_GUILESS_MAIN(E2eResume)
#include "e2e_resume.moc"
