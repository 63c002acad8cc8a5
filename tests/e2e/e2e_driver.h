#pragma once

#include <QDir>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The pieces the end-to-end tests drive: the real demo server, the real
// program (with its test probe on), and the keys sent to its window through
// the X server, as a remote control's receiver would send them.

// Starts a child that dies with the test process, even when the test crashes.
void startChild(QProcess &process, const QString &program, const QStringList &args);
// Stops a child and waits for it: politely first, then by force.
void stopChild(QProcess &process);

// pelicore-cli demo-server on a free loopback port.
class DemoServerProcess
{
public:
    explicit DemoServerProcess(QString mediaDir) : m_mediaDir(std::move(mediaDir)) {}
    ~DemoServerProcess() { stop(); }
    // `port` 0 picks a free one; a restart passes the earlier port and password.
    bool start(quint16 port = 0, const QString &password = QString());
    // More options for demo-server (a throttle).
    void setExtraArgs(QStringList args) { m_extraArgs = std::move(args); }
    void stop();
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    quint16 port() const { return m_port; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QString portalUrl() const { return m_portal; }
    QString username() const { return m_username; }
    QString password() const { return m_password; }
    QString output() const { return m_output; }

private:
    QString m_mediaDir;
    QStringList m_extraArgs;
    QProcess m_process;
    QString m_output;
    quint16 m_port = 0;
    QString m_portal;
    QString m_username;
    QString m_password;
};

// The built program with a data folder of its own and the probe switched on.
class ProgramProcess
{
public:
    ProgramProcess(QString dataDir, QString downloadDir, QString logPath);
    ~ProgramProcess() { stop(); }
    bool start();
    void stop();
    bool running() const { return m_process.state() != QProcess::NotRunning; }

    // One probe command; an empty object when the program does not answer.
    QJsonObject ask(const QByteArray &command);
    // The window takes the keyboard focus (there is no window manager).
    bool focusWindow();
    // Sends X key names ("Return", "Escape", "Down", "F1", "a") one after the other.
    bool keys(const QStringList &names);
    bool typeText(const QString &text);
    bool screenshot(const QString &path);
    QString logTail() const;

private:
    void logStacks();

    QString m_dataDir;
    QString m_downloadDir;
    QString m_logPath;
    QTemporaryDir m_probeDir;
    QProcess m_process;
    QLocalSocket m_socket;
    QString m_windowId;
};

// Waits, running the event loop, until `ready` holds or the time is up.
bool waitUntil(const std::function<bool()> &ready, int timeoutMs);
