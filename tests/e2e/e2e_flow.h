// What every end-to-end test shares: the program and the demo server it
// drives, what the screen shows through the test probe, waiting for a step,
// and a failure message with a screenshot and the program's log.
#pragma once

#include "e2e/e2e_driver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// Generous: under AddressSanitizer on a shared two-core machine a screen may
// take many seconds to appear.
constexpr int kWaitMs = 90'000;

inline QString compact(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

#define E2E_WAIT(condition, what)                                                                                       \
    do {                                                                                                                \
        if (!waitFor([&] { return bool(condition); }))                                                                  \
            QFAIL(qPrintable(failure(what)));                                                                           \
    } while (false)

// A check whose failure message (with a screenshot) is made only when it fails.
#define E2E_CHECK(condition, what)                                                                                      \
    do {                                                                                                                \
        if (!(condition))                                                                                               \
            QFAIL(qPrintable(failure(what)));                                                                           \
    } while (false)

// Runs a step helper and ends the test when it failed inside.
#define E2E_DO(call)                                                                                                    \
    do {                                                                                                                \
        call;                                                                                                           \
        if (QTest::currentTestFailed())                                                                                 \
            return;                                                                                                     \
    } while (false)

#define E2E_KEYS(...) E2E_CHECK(m_app->keys({__VA_ARGS__}), QStringLiteral("xdotool sending the keys"))

class E2eFlow : public QObject
{
protected:
    // `prefix` keeps one test's logs and screenshots apart from another's.
    explicit E2eFlow(QString prefix = {}) : m_prefix(std::move(prefix)) {}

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
        const QString log = QStringLiteral(PELICORE_E2E_DIR "/logs/%1%2-%3.log").arg(m_prefix, m_flow).arg(++m_runs);
        QDir().mkpath(QFileInfo(log).absolutePath());
        QFile::remove(log);
        m_app = std::make_unique<ProgramProcess>(dataDir(), downloadDir(), log);
        return m_app->start();
    }

    // ---- what the screen shows ----
    QJsonObject focus() { return m_app->ask("focus"); }
    QString focusName() { return focus().value(QStringLiteral("objectName")).toString(); }
    QString focusLabel() { return focus().value(QStringLiteral("name")).toString(); }
    QString focusType() { return focus().value(QStringLiteral("type")).toString(); }
    bool focusInside(const QString &objectName)
    {
        const QJsonObject f = focus();
        return f.value(QStringLiteral("objectName")).toString() == objectName
            || f.value(QStringLiteral("path")).toArray().contains(objectName);
    }
    QString screen() { return m_app->ask("top").value(QStringLiteral("screen")).toString(); }
    QString screenType() { return m_app->ask("top").value(QStringLiteral("type")).toString(); }
    QJsonValue screenValue(const QString &path) { return m_app->ask("top " + path.toUtf8()).value(QStringLiteral("value")); }
    QJsonValue value(const QString &object, const QString &path)
    {
        return m_app->ask("get " + object.toUtf8() + ' ' + path.toUtf8()).value(QStringLiteral("value"));
    }
    bool shown(const QString &object)
    {
        const QJsonObject answer = m_app->ask("get " + object.toUtf8() + " visible");
        return answer.value(QStringLiteral("found")).toBool() && answer.value(QStringLiteral("visible")).toBool();
    }
    int count(const QString &object) { return value(object, QStringLiteral("count")).toInt(-1); }
    bool onLanding() { return value(QStringLiteral("showcaseHome"), QStringLiteral("onLanding")).toBool(); }

    // ---- steps ----
    // False also when the program has ended.
    bool waitFor(const std::function<bool()> &ready, int timeoutMs = kWaitMs)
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
        const QString path = QStringLiteral(PELICORE_E2E_DIR "/shots/%1%2/%3-%4.png")
                                 .arg(m_prefix, m_flow)
                                 .arg(++m_step, 2, 10, QLatin1Char('0'))
                                 .arg(step);
        if (!m_app->screenshot(path))
            qWarning("No screenshot for %s", qPrintable(path));
    }
    // Presses `key` until the focus is where `arrived` says, at most `limit` times.
    // The demo service typed into the login form by keys, up to the home screen.
    void loginByKeys()
    {
        E2E_WAIT(screen() == QLatin1String("LoginScreen"), "the login screen");
        E2E_WAIT(focusLabel() == QLatin1String("Server URL"), "the focus on the server field");
        QVERIFY(m_app->typeText(m_demo->baseUrl()));
        E2E_KEYS(QStringLiteral("Down"));
        E2E_WAIT(focusLabel() == QLatin1String("Username"), "the focus on the username field");
        QVERIFY(m_app->typeText(m_demo->username()));
        E2E_KEYS(QStringLiteral("Down"));
        E2E_WAIT(focusLabel() == QLatin1String("Password"), "the focus on the password field");
        QVERIFY(m_app->typeText(m_demo->password()));
        E2E_KEYS(QStringLiteral("Return"));
        E2E_WAIT(screen() == QLatin1String("HomeScreen"), "the connected screen");
    }
    bool stepUntil(const QString &key, const std::function<bool()> &arrived, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            const QJsonObject before = focus();
            if (arrived())
                return true;
            if (!m_app->keys({key}))
                return false;
            // The focus moves on the program's own loop: wait for it to leave.
            waitFor([&] { return focus() != before; }, 5'000);
        }
        return arrived();
    }

private:
    QString m_prefix;
};
