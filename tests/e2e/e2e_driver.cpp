/*
 * Starts and stops the two processes of an end-to-end run and drives the program from outside. The
 * demo server runs through the command-line tool, and its port, account and portal address are
 * read from what it prints. The program gets its folders and a probe socket through its
 * environment; keys and text then reach it through xdotool, while questions go over the socket,
 * one line out and one JSON line back. start() has to succeed before the rest is of use, since
 * ask() without a connection gives an empty object, which callers read as false or as empty text.
 */
#include "e2e/e2e_driver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace {

// True only when the tool ended by itself with code 0. A tool that cannot be started fails the
// first wait and takes the same way out as one that runs too long; out is then left untouched.
bool runTool(const QString &program, const QStringList &args, QByteArray *out = nullptr, int timeoutMs = 20'000)
{
    QProcess tool;
    tool.start(program, args);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    if (out)
        *out = tool.readAllStandardOutput();
    // After a crash the exit code means nothing, so the exit status is asked first.
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace

bool waitUntil(const std::function<bool()> &ready, int timeoutMs)
{
    // The condition is asked before the deadline, so it gets a look even with a limit of 0 and one
    // more after the last pause. A slow condition is not interrupted and can carry the wait past
    // its limit.
    QDeadlineTimer deadline(timeoutMs);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        // Lets the test's own sockets and children make progress between looks.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // processEvents() returns as soon as nothing is pending; this pause keeps the loop from
        // spinning.
        QTest::qWait(50);
    }
    return true;
}

void startChild(QProcess &process, const QString &program, const QStringList &args)
{
    // Runs in the child between fork and exec. The kernel then kills the child when the thread
    // that started it ends, so a crashed test leaves no process behind. That thread must live as
    // long as the child is needed.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process.start(program, args);
}

void stopChild(QProcess &process)
{
    // Makes a second stop, or one without a start, harmless.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // A process that ignores the polite request for 10 s is killed, and waited for again so that
    // it is gone on return.
    if (!process.waitForFinished(10'000)) {
        process.kill();
        process.waitForFinished(10'000);
    }
}

// ---- demo server ----

bool DemoServerProcess::start(quint16 port, const QString &password)
{
    // Old output would already contain "Stop with" and the former port, and a second start would
    // be taken as ready at once.
    m_output.clear();
    QStringList args{QStringLiteral("demo-server"), QStringLiteral("--port"), QString::number(port),
                     QStringLiteral("--media-dir"), m_mediaDir};
    // Without a password given, the option is left out; the one in force is read from the output
    // below either way.
    if (!password.isEmpty())
        args << QStringLiteral("--password") << password;
    args << m_extraArgs;
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    startChild(m_process, QStringLiteral(PELICORE_CLI_PATH), args);
    if (!m_process.waitForStarted(10'000))
        return false;
    // It prints its entries once it listens.
    const bool listening = waitUntil(
        [this] {
            // The output is gathered across looks, as a line may arrive in pieces. An exit also
            // ends the wait, so a failed start does not take the full minute; the check after it
            // tells the two apart.
            m_output += QString::fromUtf8(m_process.readAll());
            return m_output.contains(QLatin1String("Stop with")) || m_process.state() == QProcess::NotRunning;
        },
        60'000);
    if (!listening || !m_output.contains(QLatin1String("Stop with")))
        return false;
    // Read once, so these lines must be printed before "Stop with". "port 8080" gives 8080.
    const auto port_ = QRegularExpression(QStringLiteral("port (\\d+)")).match(m_output);
    const auto xtream = QRegularExpression(QStringLiteral("username (\\S+)\\s+password (\\S+)")).match(m_output);
    const auto portal = QRegularExpression(QStringLiteral("portal (\\S+)")).match(m_output);
    if (!port_.hasMatch() || !xtream.hasMatch() || !portal.hasMatch())
        return false;
    // The fields are set only when all three patterns matched, so none is taken from a half-read
    // output.
    m_port = quint16(port_.captured(1).toUInt());
    m_username = xtream.captured(1);
    m_password = xtream.captured(2);
    m_portal = portal.captured(1);
    return true;
}

void DemoServerProcess::stop()
{
    stopChild(m_process);
}

// ---- program ----

ProgramProcess::ProgramProcess(QString dataDir, QString downloadDir, QString logPath)
    : m_dataDir(std::move(dataDir))
    , m_downloadDir(std::move(downloadDir))
    , m_logPath(std::move(logPath))
{
}

bool ProgramProcess::start()
{
    if (!m_probeDir.isValid())
        return false;
    // QTemporaryDir makes the folder 0700, as the probe demands.
    const QString socketPath = m_probeDir.filePath(QStringLiteral("probe"));
    // Built on the test's own environment, so that DISPLAY and the like still reach the program.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELICORE_DATA_DIR"), m_dataDir);
    env.insert(QStringLiteral("PELICORE_DOWNLOAD_DIR"), m_downloadDir);
    env.insert(QStringLiteral("PELICORE_TEST_PROBE"), socketPath);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // No sound device here: libmpv would try one audio system after another
    // (JACK, SDL over D-Bus), and such a probe has hung the program under the
    // sanitizers. ALSA's own silent device ends the search at ALSA.
    const QString alsa = m_probeDir.filePath(QStringLiteral("asound.conf"));
    QFile alsaConfig(alsa);
    if (!alsaConfig.open(QIODevice::WriteOnly) || alsaConfig.write("pcm.!default {\n  type null\n}\n") < 0)
        return false;
    // Closing writes the text out before the program can read it.
    alsaConfig.close();
    env.insert(QStringLiteral("ALSA_CONFIG_PATH"), alsa);
    // Pictures are cached under the user's cache folder; keep them with the run.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dataDir + QStringLiteral("/cache"));
    m_process.setProcessEnvironment(env);
    // Appending keeps the output of the run before a restart, and leaves room for the stacks that
    // logStacks() adds.
    m_process.setStandardOutputFile(m_logPath, QIODevice::Append);
    m_process.setStandardErrorFile(m_logPath, QIODevice::Append);
    // The id belongs to the former process's window; emptied, it makes focusWindow() ask for the
    // new one.
    m_windowId.clear();
    startChild(m_process, QStringLiteral(PELICORE_APP_PATH), {});
    if (!m_process.waitForStarted(10'000))
        return false;
    // The probe listens once the window is shown.
    const bool connected = waitUntil(
        [&] {
            // A program that died ends the wait early; the socket's state below shows that it was
            // no success.
            if (m_process.state() == QProcess::NotRunning)
                return true;
            // Clears the failed attempt before, as a new connection can only be opened from an
            // unconnected socket.
            m_socket.abort();
            m_socket.connectToServer(socketPath);
            return m_socket.waitForConnected(200);
        },
        120'000);
    if (!connected || m_socket.state() != QLocalSocket::ConnectedState)
        return false;
    return focusWindow();
}

void ProgramProcess::stop()
{
    m_socket.abort();
    stopChild(m_process);
}

QJsonObject ProgramProcess::ask(const QByteArray &command)
{
    if (m_socket.state() != QLocalSocket::ConnectedState)
        return {};
    // The newline ends the command, so a command must not contain one.
    m_socket.write(command + '\n');
    m_socket.flush();
    QDeadlineTimer deadline(30'000);
    // Waits for a whole line, so that half a reply is never parsed.
    while (!m_socket.canReadLine()) {
        if (m_socket.state() != QLocalSocket::ConnectedState)
            return {};
        if (deadline.hasExpired()) {
            // Its event loop is stuck: end it, so every later wait fails at
            // once instead of each waiting out its own limit.
            qWarning("The program did not answer \"%s\" in 30 s; stopping it.", command.constData());
            // Has to come before stop(), as the debugger needs the process still running.
            logStacks();
            stop();
            return {};
        }
        m_socket.waitForReadyRead(100);
    }
    return QJsonDocument::fromJson(m_socket.readLine()).object();
}

bool ProgramProcess::focusWindow()
{
    if (m_windowId.isEmpty()) {
        const QJsonObject top = ask("window");
        m_windowId = top.value(QStringLiteral("id")).toString();
        if (m_windowId.isEmpty())
            return false;
    }
    // xdotool sends keys to the focused window when given none. The program is asked as well,
    // since it may notice the focus later than the X server sets it.
    if (!runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_windowId}))
        return false;
    return waitUntil([this] { return ask("window").value(QStringLiteral("active")).toBool(); }, 30'000);
}

bool ProgramProcess::keys(const QStringList &names)
{
    // --delay keeps distinct presses apart, as fingers would.
    return runTool(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                          QStringLiteral("60")} + names);
}

bool ProgramProcess::typeText(const QString &text)
{
    // The "--" lets a text that begins with a dash be typed instead of read as an option.
    return runTool(QStringLiteral("xdotool"),
                   {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("--"), text});
}

bool ProgramProcess::screenshot(const QString &path)
{
    return ask("shot " + path.toUtf8()).value(QStringLiteral("saved")).toBool();
}

void ProgramProcess::logStacks()
{
    // Where each thread of the stuck program is, for its log.
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty() || m_process.state() != QProcess::Running)
        return;
    QByteArray stacks;
    // In batch mode the debugger leaves by itself after printing up to 30 frames for each thread.
    // It gets two minutes, as loading symbols can be slow.
    runTool(gdb, {QStringLiteral("-p"), QString::number(m_process.processId()), QStringLiteral("-batch"),
                  QStringLiteral("-ex"), QStringLiteral("thread apply all bt 30")},
            &stacks, 120'000);
    QFile log(m_logPath);
    if (log.open(QIODevice::Append))
        log.write("\n---- stacks of the stuck program ----\n" + stacks);
}

QString ProgramProcess::logTail() const
{
    QFile log(m_logPath);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = log.readAll();
    // The last 4000 bytes, not characters, so the first character may be cut.
    return QString::fromUtf8(all.right(4000));
}
