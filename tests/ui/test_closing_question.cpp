/*
 * Drives the one DesktopWindow of the process through its ways of closing and checks when a
 * question comes first. A quit guard supplies the question as text, and an empty text means there
 * is nothing to ask. With a question, quitApp() or a close event only emits quitQuestion and the
 * program stays open until quitNow() is called; without one it closes at once. An exit function
 * that records codes replaces the real exit, so the test process survives. The last test takes its
 * text from real recordings under a fixed clock. Guard, exit function and host belong to the
 * shared window, so each test sets what it needs before it closes anything.
 */
#include "core/desktop_window.h"
#include "downloads/download_library.h"
#include "downloads/recordings.h"
#include "ui/download_sources.h"
#include "ui/window/desktop_window_qml.h"
#include "ui/window/quick_window_host.h"

#include "support/fake_clock.h"
#include "support/wait_for.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QCloseEvent>
#include <QQuickWindow>
#include <QTest>

// Closing the program with a scheduled recording due within 12 hours asks
// first (recordings only fire while the program runs); later ones do not.
class TestClosingQuestion : public QObject
{
    Q_OBJECT
private:
    // The programme name is part of the id, so recordings with different names stay distinct. The
    // margin of 2 minutes matters to the question, which names the time recording begins, not the
    // programme's start.
    static ScheduledRecording planned(const QString &programme, const QDateTime &start)
    {
        ScheduledRecording r;
        r.id = QStringLiteral("svc:recording:One:") + programme;
        r.serviceId = QStringLiteral("svc");
        r.channelName = QStringLiteral("Channel One");
        r.programme = programme;
        r.start = start;
        r.stop = start.addSecs(3600);
        r.marginBeforeMinutes = 2;
        return r;
    }

private slots:
    // The window's QML face carries the question to the dialog and its answer
    // back; without it closing with a recording due did nothing at all.
    void theQmlFaceAsksAndAnswers()
    {
        DesktopWindow &window = DesktopWindow::instance();
        QList<int> exits;
        window.setExitFunction([&exits](int code) { exits << code; });
        window.setQuitGuard([] { return QStringLiteral("Close anyway?"); });
        DesktopWindowQml face;
        QSignalSpy asked(&face, &DesktopWindowQml::quitQuestion);
        face.quitApp();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).at(0).toString(), QStringLiteral("Close anyway?"));
        QVERIFY(exits.isEmpty());
        // This is the answer "Close": it goes straight to the exit function with code 0, although
        // the guard would still return a question.
        face.quitNow();
        QCOMPARE(exits, QList<int>{0});
        window.setQuitGuard({});
    }
    // The window manager's close (the close button of its frame, WM_DELETE)
    // asks the same question and leaves the window open until the answer;
    // without a question it closes as before, and the answer's own close is
    // not asked about again.
    void theWindowManagersCloseAsksFirst_data()
    {
        QTest::addColumn<QString>("question");
        QTest::newRow("recording due") << QStringLiteral("Close anyway?");
        QTest::newRow("nothing due") << QString();
    }
    void theWindowManagersCloseAsksFirst()
    {
        QFETCH(QString, question);
        DesktopWindow &state = DesktopWindow::instance();
        QList<int> exits;
        state.setExitFunction([&exits](int code) { exits << code; });
        state.setQuitGuard([question] { return question; });
        QQuickWindow window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The host connects the real window to the shared state; the close event is sent only
        // after attach(), so that the state can hold it.
        QuickWindowHost host(&window);
        state.attach(&host);
        QSignalSpy asked(&state, &DesktopWindow::quitQuestion);

        // A QCloseEvent starts out accepted, so finding it not accepted means that it was actively
        // held. sendEvent delivers it directly, and the outcome can be read on the next line.
        QCloseEvent close;
        QCoreApplication::sendEvent(&window, &close);
        if (question.isEmpty()) {
            QVERIFY(close.isAccepted());
            QCOMPARE(asked.size(), 0);
        } else {
            QVERIFY(!close.isAccepted());
            QVERIFY(window.isVisible());
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked.at(0).at(0).toString(), question);
            // The platform's close is held as well.
            QVERIFY(!window.close());
            QVERIFY(window.isVisible());
            // The second attempt asks again: an unanswered question does not let the next close
            // through.
            QCOMPARE(asked.size(), 2);
            QVERIFY(exits.isEmpty());
            // "Close": the program's own close goes through without asking again.
            state.quitNow();
            // Still 2, so the close that quitNow() makes passed the guard without a third
            // question.
            QCOMPARE(asked.size(), 2);
            QVERIFY(!window.isVisible());
            QCOMPARE(exits, QList<int>{0});
        }
        // The host and the window are locals, while the shared state lives on, so it must let go
        // of the host before this function returns.
        state.attach(nullptr);
        state.setQuitGuard({});
        state.setExitFunction({});
    }
    void asksOnlyWhenARecordingIsDueSoon_data()
    {
        QTest::addColumn<QList<int>>("startsInMinutes");
        QTest::addColumn<QString>("programmeAsked");
        QTest::addColumn<int>("count");
        QTest::newRow("none") << QList<int>{} << QString() << 0;
        QTest::newRow("one in three hours") << QList<int>{180} << QStringLiteral("P180") << 1;
        // 13 hours is 780 minutes, past the limit of 720, so nothing is asked.
        QTest::newRow("one in thirteen hours") << QList<int>{13 * 60} << QString() << 0;
        // 600 and 90 minutes fall within the 720, 900 does not, which gives a count of 2. The
        // earliest is listed second, so the question cannot simply name the first one scheduled.
        QTest::newRow("two soon, the earlier named") << QList<int>{600, 90, 15 * 60} << QStringLiteral("P90") << 2;
    }
    void asksOnlyWhenARecordingIsDueSoon()
    {
        QFETCH(QList<int>, startsInMinutes);
        QFETCH(QString, programmeAsked);
        QFETCH(int, count);
        // The clock is fixed at 08:00 UTC, so the 12 hour limit and the expected times do not
        // depend on when the test runs.
        FakeClock clock;
        const QDateTime now = QDateTime(QDate(2027, 1, 2), QTime(8, 0), Qt::UTC);
        clock.setNow(now);
        QTemporaryDir data;
        DownloadLibrary library(data.path());
        library.setSweepOnLoad(false);
        waitFor(library.load(), 10'000);
        // Recordings keeps working with the library it is given, so the library is loaded first
        // and declared first, which also makes it the last of the two to be destroyed.
        Recordings recordings(data.path(), &library);
        recordings.load();
        // The name carries the offset, as in "P90" for 90 minutes, and the expected time is worked
        // out from it again below.
        for (const int minutes : startsInMinutes)
            QVERIFY(recordings.schedule(planned(QStringLiteral("P%1").arg(minutes), now.addSecs(60 * minutes))));

        const QString question = download_sources::closingQuestion(recordings);
        DesktopWindow &window = DesktopWindow::instance();
        QList<int> exits;
        window.setExitFunction([&exits](int code) { exits << code; });
        // The guard asks the recordings anew at each quit, while the text fetched above serves as
        // the value to compare with.
        window.setQuitGuard([&recordings] { return download_sources::closingQuestion(recordings); });
        QSignalSpy asked(&window, &DesktopWindow::quitQuestion);
        window.quitApp();
        if (programmeAsked.isEmpty()) {
            QVERIFY(question.isEmpty());
            QCOMPARE(asked.size(), 0);
            QCOMPARE(exits, QList<int>{0});
        } else {
            // "P180" gives 180, and less the margin of 2 minutes the recording begins 178 minutes
            // after 08:00 UTC, at 10:58 UTC, then turned into local time.
            const int minutes = programmeAsked.mid(1).toInt();
            // As the guide shows times: the locale's short form, the day when not today.
            const QDateTime from = now.addSecs(60 * (minutes - 2)).toLocalTime();
            const QString clock = QLocale().toString(from.time(), QLocale::ShortFormat);
            // Both days are compared in local time. In a zone 14 hours ahead, 08:00 UTC is 22:00
            // and 10:58 UTC is 00:58 the next day, so the date is then expected in front.
            const QString at = from.date() == now.toLocalTime().date()
                ? clock
                : QLocale().toString(from.date(), QStringLiteral("d MMM")) + QStringLiteral(", ") + clock;
            // In the longer sentence arg(count) fills %1 and the call with two arguments fills %2
            // and %3 together.
            const QString lead = count == 1
                ? QStringLiteral("\"%1\" is scheduled to record at %2.").arg(programmeAsked, at)
                : QStringLiteral("%1 recordings are scheduled in the next 12 hours, the first \"%2\" at %3.")
                      .arg(count)
                      .arg(programmeAsked, at);
            QCOMPARE(question, lead + QStringLiteral(" Recordings only run while Pelicore is open. Close anyway?"));
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked.at(0).at(0).toString(), question);
            QVERIFY(exits.isEmpty());
            // The answer "Close".
            window.quitNow();
            QCOMPARE(exits, QList<int>{0});
        }
        // Both functions hold references to locals of this test, the recordings and the list of
        // exits, so they are removed before those go.
        window.setQuitGuard({});
        window.setExitFunction({});
    }
};

QTEST_MAIN(TestClosingQuestion)
#include "test_closing_question.moc"
