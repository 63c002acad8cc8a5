// End-to-end flows: the real program against the real demo server, driven
// only by keys sent through the X server, checked through the test probe.
// Every step keeps a screenshot under shots/<flow>/ in the build tree.

#include "e2e/e2e_driver.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Generous: under AddressSanitizer on a shared two-core machine a screen may
// take many seconds to appear.
constexpr int kWaitMs = 90'000;
constexpr const char *kPin = "2468";

QString compact(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

#define E2E_WAIT(condition, what)                                                                                       \
    do {                                                                                                                \
        if (!waitFor([&] { return bool(condition); }, what))                                                            \
            QFAIL(qPrintable(failure(what)));                                                                           \
    } while (false)

#define E2E_KEYS(...) QVERIFY2(m_app->keys({__VA_ARGS__}), "xdotool could not send the keys")

class E2eFlows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    std::unique_ptr<DemoServerProcess> m_demo;
    std::unique_ptr<ProgramProcess> m_app;
    QString m_flow;
    int m_step = 0;
    int m_runs = 0;

    QString dataDir() const { return m_work.filePath(QStringLiteral("data")); }
    QString downloadDir() const { return m_work.filePath(QStringLiteral("videos")); }

    bool startProgram()
    {
        if (m_app)
            m_app->stop();
        const QString log = QStringLiteral(PELICORE_E2E_DIR "/logs/%1-%2.log").arg(m_flow).arg(++m_runs);
        QDir().mkpath(QFileInfo(log).absolutePath());
        QFile::remove(log);
        m_app = std::make_unique<ProgramProcess>(dataDir(), downloadDir(), log);
        return m_app->start();
    }

    // ---- what the screen shows ----
    QJsonObject focus() { return m_app->ask("focus"); }
    QString focusName() { return focus().value(QStringLiteral("objectName")).toString(); }
    QString focusLabel() { return focus().value(QStringLiteral("name")).toString(); }
    bool focusInside(const QString &objectName)
    {
        const QJsonObject f = focus();
        return f.value(QStringLiteral("objectName")).toString() == objectName
            || f.value(QStringLiteral("path")).toArray().contains(objectName);
    }
    QString screen() { return m_app->ask("top").value(QStringLiteral("screen")).toString(); }
    QJsonValue value(const QString &object, const QString &path)
    {
        const QJsonObject answer = m_app->ask("get " + object.toUtf8() + ' ' + path.toUtf8());
        return answer.value(QStringLiteral("value"));
    }
    bool shown(const QString &object)
    {
        const QJsonObject answer = m_app->ask("get " + object.toUtf8() + " visible");
        return answer.value(QStringLiteral("found")).toBool() && answer.value(QStringLiteral("visible")).toBool();
    }

    // ---- steps ----
    bool waitFor(const std::function<bool()> &ready, const QString &, int timeoutMs = kWaitMs)
    {
        return waitUntil([&] { return !m_app || !m_app->running() || ready(); }, timeoutMs) && m_app
            && m_app->running();
    }
    QString failure(const QString &what)
    {
        if (!m_app)
            return what;
        if (m_app->running())
            shot(QStringLiteral("FAILED"));
        return QStringLiteral("%1 did not happen. Focus: %2. Screen: %3. Program log tail:\n%4")
            .arg(what, compact(focus()), compact(m_app->ask("top")), m_app->logTail());
    }
    void shot(const QString &step)
    {
        const QString path = QStringLiteral(PELICORE_E2E_DIR "/shots/%1/%2-%3.png")
                                 .arg(m_flow)
                                 .arg(++m_step, 2, 10, QLatin1Char('0'))
                                 .arg(step);
        if (!m_app->screenshot(path))
            qWarning("No screenshot for %s", qPrintable(path));
    }

    // ---- the way to the home screen's parts (the only place that knows it) ----
    // The connected screen is on show with nothing over it.
    bool atHome() { return screen() == QLatin1String("HomeScreen") && !shown(QStringLiteral("pinContent")); }
    // Back until the connected screen is on top again.
    void backToHome()
    {
        for (int i = 0; i < 8 && !atHome(); ++i) {
            m_app->keys({QStringLiteral("Escape")});
            waitFor([&] { return atHome(); }, QStringLiteral("home"), 3'000);
        }
        QVERIFY2(atHome(), qPrintable(failure(QStringLiteral("back to home"))));
    }
    // Moves the focus to a control of the top bar by stepping through the
    // focus chain, then activates it.
    void activateBarControl(const QString &objectName)
    {
        for (int i = 0; i < 40 && focusName() != objectName; ++i)
            E2E_KEYS(QStringLiteral("Tab"));
        QCOMPARE(focusName(), objectName);
        E2E_KEYS(QStringLiteral("Return"));
    }
    void openTab(const QString &name)
    {
        activateBarControl(QStringLiteral("tab") + QString(name).remove(u' '));
    }
    void openDownloads() { activateBarControl(QStringLiteral("openDownloads")); }
    void openSwitcher() { activateBarControl(QStringLiteral("openSwitcher")); }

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
        qputenv("PELICORE_DEFAULT_PIN", kPin);
    }
    void init()
    {
        m_flow = QString::fromLatin1(QTest::currentTestFunction());
        m_step = 0;
        QDir(QStringLiteral(PELICORE_E2E_DIR "/shots/") + m_flow).removeRecursively();
    }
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
        QVERIFY2(startProgram(), "the program did not start");
        E2E_WAIT(screen() == QLatin1String("LoginScreen"), "the login screen");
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
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen"), "the connected screen");
        E2E_WAIT(value(QStringLiteral("placeholderService"), QStringLiteral("text")).toString().contains(
                     QStringLiteral("127.0.0.1")),
                 "the service's name on show");
        shot(QStringLiteral("connected"));
    }
};

QTEST_GUILESS_MAIN(E2eFlows)
#include "e2e_flows.moc"
