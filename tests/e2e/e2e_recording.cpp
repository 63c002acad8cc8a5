// End to end, recording from the guide and the closing question: the demo
// service added by keys; in the guide, Record on the programme on air
// ("Until I stop it"), Record again stops it; the recording is saved in
// Downloads and plays with the demo service stopped. A programme ahead is
// set to record; the window manager's close then asks first, and "Keep
// open" or Back keeps the program running; "Close" ends it.

#include "e2e/e2e_flow.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// What a window manager sends when its close button is pressed: a
// WM_DELETE_WINDOW client message to the window.
bool sendWindowManagerClose(quint32 window)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return false;
    }
    const auto atom = [c](const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    };
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    const bool ok = event.type != XCB_ATOM_NONE && event.data.data32[0] != XCB_ATOM_NONE;
    if (ok) {
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        // A round trip: the server has handled the message before we go.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    xcb_disconnect(c);
    return ok;
}

} // namespace

class E2eRecording : public E2eFlow
{
    Q_OBJECT

    QString text(const QString &object) { return value(object, QStringLiteral("text")).toString(); }
    QString recordHint() { return text(QStringLiteral("recordHintText")); }
    // A popup is no item: its own properties say whether it is open.
    bool questionOpen() { return value(QStringLiteral("quitDialog"), QStringLiteral("opened")).toBool(); }
    bool questionGone() { return !value(QStringLiteral("quitDialog"), QStringLiteral("visible")).toBool(); }
    QStringList files(bool parts)
    {
        QStringList out;
        for (QDirIterator it(downloadDir(), QDir::Files); it.hasNext();) {
            const QString path = it.next();
            if (path.endsWith(QLatin1String(".pelicore.part")) == parts)
                out << path;
        }
        return out;
    }
    qint64 partBytes()
    {
        qint64 n = 0;
        for (const QString &p : files(true))
            n += QFileInfo(p).size();
        return n;
    }
    bool closeFromTheWindowManager()
    {
        bool ok = false;
        const quint32 id = m_app->ask("window").value(QStringLiteral("id")).toString().toUInt(&ok);
        return ok && sendWindowManagerClose(id);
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
    }
    void cleanupTestCase()
    {
        if (m_app)
            m_app->stop();
        if (m_demo)
            m_demo->stop();
    }

    void recordFromTheGuideThenCloseAsks()
    {
        m_flow = QString::fromLatin1(QTest::currentTestFunction());
        QDir(QStringLiteral(PELICORE_E2E_DIR "/shots/") + m_flow).removeRecursively();
        QVERIFY2(startProgram(), "the program did not start");
        E2E_DO(loginByKeys());

        // The guide at now: the header says what Record does here.
        E2E_KEYS(QStringLiteral("g"));
        E2E_WAIT(screenType() == QLatin1String("GuideScreen"), "the guide");
        E2E_WAIT(focusName() == QLatin1String("guideGrid"), "the focus on the grid");
        E2E_WAIT(text(QStringLiteral("focusedHint")) == QLatin1String("OK: watch live"), "the programme on air focused");
        E2E_WAIT(recordHint() == QLatin1String("R: record"), "the Record hint");
        // The row's programmes have come (a stretch still loading has no end to record to).
        E2E_WAIT(!text(QStringLiteral("focusedDescription")).isEmpty(), "the programme's guide");
        const QString programme = text(QStringLiteral("focusedTitle"));

        // Record: the choice owns the keys; Back closes it alone.
        E2E_KEYS(QStringLiteral("r"));
        E2E_WAIT(focusName() == QLatin1String("guideRecord_end"), "the Record choice");
        E2E_CHECK(text(QStringLiteral("guideRecordProgramme")) == programme, QStringLiteral("the programme in the choice"));
        shot(QStringLiteral("record-choice"));
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(focusName() == QLatin1String("guideGrid") && !shown(QStringLiteral("guideRecordChoice")),
                 "the choice closed, back on the grid");
        E2E_CHECK(screenType() == QLatin1String("GuideScreen"), QStringLiteral("still the guide"));
        E2E_CHECK(files(true).isEmpty(), QStringLiteral("nothing recorded"));

        // "Until I stop it", then Record again: Stop recording.
        E2E_KEYS(QStringLiteral("r"));
        E2E_WAIT(focusName() == QLatin1String("guideRecord_end"), "the Record choice again");
        E2E_KEYS(QStringLiteral("Down"));
        E2E_WAIT(focusName() == QLatin1String("guideRecord_0"), "Until I stop it");
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(focusName() == QLatin1String("guideGrid"), "back on the grid");
        E2E_WAIT(recordHint() == QLatin1String("R: stop recording"), "the hint to stop");
        E2E_WAIT(shown(QStringLiteral("recordMark")), "the mark on the block");
        E2E_WAIT(partBytes() > 200'000, "the recording writing");
        shot(QStringLiteral("recording"));
        E2E_KEYS(QStringLiteral("r"));
        E2E_WAIT(focusName() == QLatin1String("guideRecord_stop"), "Stop recording offered");
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(files(true).isEmpty() && files(false).size() == 1, "the recording saved");
        E2E_WAIT(recordHint() == QLatin1String("R: record"), "the hint back to Record");
        const QString saved = files(false).first();
        E2E_CHECK(QFileInfo(saved).size() > 200'000, QStringLiteral("a recording of some size"));

        // A programme ahead, set to record with its margins.
        E2E_KEYS(QStringLiteral("Right"));
        E2E_WAIT(text(QStringLiteral("focusedHint")) == QLatin1String("OK: remind me when it starts"), "a programme ahead");
        const QString ahead = text(QStringLiteral("focusedTitle"));
        E2E_KEYS(QStringLiteral("r"));
        E2E_WAIT(focusName() == QLatin1String("guideRecord_schedule"), "Record it offered");
        shot(QStringLiteral("record-choice-ahead"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(recordHint() == QStringLiteral("Set to record · R: cancel it"), "the programme set to record");
        E2E_WAIT(focusName() == QLatin1String("guideGrid"), "back on the grid");

        // The window manager's close asks first; Keep open keeps it running.
        E2E_CHECK(closeFromTheWindowManager(), QStringLiteral("the close sent"));
        E2E_WAIT(questionOpen() && focusName() == QLatin1String("confirmNo"), "the closing question");
        E2E_CHECK(text(QStringLiteral("confirmText")).contains(ahead) && text(QStringLiteral("confirmText")).contains(
                      QStringLiteral("Recordings only run while Pelicore is open. Close anyway?")),
                  QStringLiteral("the question naming the programme"));
        shot(QStringLiteral("closing-question"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(questionGone() && focusName() == QLatin1String("guideGrid"), "the question gone, the focus back");
        QTest::qWait(1000);
        E2E_CHECK(m_app->running() && screenType() == QLatin1String("GuideScreen"), QStringLiteral("the program kept open"));
        // Back closes the question only.
        E2E_CHECK(closeFromTheWindowManager(), QStringLiteral("the close sent again"));
        E2E_WAIT(questionOpen(), "the closing question again");
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(questionGone() && focusName() == QLatin1String("guideGrid"), "the question closed by Back");
        E2E_CHECK(screenType() == QLatin1String("GuideScreen"), QStringLiteral("the guide still open"));

        // Offline: the demo service is stopped; the recording plays from Downloads.
        m_demo->stop();
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen") && screenType() != QLatin1String("GuideScreen"), "the home");
        E2E_CHECK(stepUntil(QStringLiteral("Left"), [&] { return focusName() == QLatin1String("landingCard0"); }, 6),
                  QStringLiteral("the first card"));
        E2E_CHECK(stepUntil(QStringLiteral("Right"), [&] { return focusLabel() == QLatin1String("Downloads"); }, 6),
                  QStringLiteral("the Downloads card"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(screenType() == QLatin1String("DownloadsScreen") && count(QStringLiteral("downloadsGrid")) == 1,
                 "the recording among the saved titles");
        E2E_WAIT(focusType() == QLatin1String("DownloadCard"), "the focus on the saved recording");
        E2E_CHECK(focusLabel().contains(programme), QStringLiteral("the card named after the programme (") + focusLabel() + QLatin1Char(')'));
        shot(QStringLiteral("recording-saved"));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(screenType() == QLatin1String("PlayerScreen"), "the player");
        E2E_WAIT(screenValue(QStringLiteral("controller.playing")).toBool()
                     && screenValue(QStringLiteral("controller.position")).toDouble() > 0.5,
                 "the recording playing offline");
        E2E_CHECK(screenValue(QStringLiteral("controller.error")).toString().isEmpty(), QStringLiteral("no error"));
        shot(QStringLiteral("recording-plays"));
        E2E_KEYS(QStringLiteral("Escape"));
        E2E_WAIT(screenType() == QLatin1String("DownloadsScreen"), "back on Downloads");

        // "Close" ends the program.
        E2E_CHECK(closeFromTheWindowManager(), QStringLiteral("the close sent at last"));
        E2E_WAIT(questionOpen() && focusName() == QLatin1String("confirmNo"), "the closing question at last");
        E2E_KEYS(QStringLiteral("Right"));
        E2E_WAIT(focusName() == QLatin1String("confirmYes"), "the focus on Close");
        E2E_KEYS(QStringLiteral("Return"));
        QVERIFY2(waitUntil([&] { return !m_app->running(); }, kWaitMs), "the program did not end after Close");
    }
};

QTEST_GUILESS_MAIN(E2eRecording)
#include "e2e_recording.moc"
