/*
 * Tests how a second start of the program finds the first one and passes its arguments over a
 * local socket. The listening side lives on the test's thread and answers from its event loop,
 * while the blocking sender runs on a helper thread. Tests that open sockets use a temporary
 * folder each, so they cannot meet one another or a running program.
 */
#include "app/single_instance.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A later start runs in another process and blocks while it waits for the
// answer; a thread stands in for it so this event loop can answer.
bool handOverFromThread(const QString &path, const QStringList &args)
{
    std::atomic<bool> result = false;
    // Capturing by reference works because this function does not return before the thread has
    // finished.
    QThread *thread = QThread::create([&] { result = SingleInstance(path).handOver(args, 5000); });
    thread->start();
    // Waits in 5 ms slices and handles events in between. A plain wait() would keep the listener
    // from answering, and the hand-over would run into its 5000 ms limit.
    while (!thread->wait(5))
        QCoreApplication::processEvents();
    delete thread;
    return result;
}

// A socket file as a crashed program leaves it: bound once, nobody listening.
bool makeStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The name must be strictly shorter than the address field: the structure was zeroed, so at
    // least one zero byte is left to end the path.
    if (fd < 0 || name.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    memcpy(address.sun_path, name.constData(), name.size());
    // Binding creates the file, and closing the descriptor does not remove it, which leaves a path
    // that exists but refuses connections.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound && QFileInfo::exists(path);
}

} // namespace

// The listener is always created in the test's own thread, since its signals depend on that
// thread's event loop.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void laterStartHandsOverItsArguments();
    void noRunningProgramMeansNoHandOver();
    void secondListenerStandsBack();
    void staleSocketDoesNotBlockStarting();
    void oversizedOrBrokenMessagesAreDropped();
    void socketDependsOnTheDataFolder();
};

void TestSingleInstance::laterStartHandsOverItsArguments()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.socket");
    SingleInstance running(path);
    QVERIFY(running.listen());
    QSignalSpy activated(&running, &SingleInstance::activated);

    QVERIFY(handOverFromThread(path, {"--play-channel", "7", "--fullscreen"}));
    // Retries while running the event loop, because the sender may get its answer before the
    // signal has been counted.
    QTRY_COMPARE(activated.size(), 1);
    QCOMPARE(activated.at(0).at(0).toStringList(), (QStringList{"--play-channel", "7", "--fullscreen"}));

    // A plain second start only asks for the window.
    QVERIFY(handOverFromThread(path, {}));
    QTRY_COMPARE(activated.size(), 2);
    QVERIFY(activated.at(1).at(0).toStringList().isEmpty());
    // Only the user may open the socket.
    QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0);
}

void TestSingleInstance::noRunningProgramMeansNoHandOver()
{
    QTemporaryDir dir;
    // With no socket file there is nobody to ask, so the call must report failure and let the
    // caller start normally.
    QVERIFY(!SingleInstance(dir.filePath("none.socket")).handOver({"--play", "x"}, 500));
}

void TestSingleInstance::secondListenerStandsBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.socket");
    SingleInstance first(path);
    QVERIFY(first.listen());
    SingleInstance second(path);
    // The second listener must fail without removing or taking over the first one's socket, which
    // the hand-over below proves.
    QVERIFY(!second.listen());
    QVERIFY(first.isListening());
    // The first still answers.
    QSignalSpy activated(&first, &SingleInstance::activated);
    QVERIFY(handOverFromThread(path, {"--fullscreen"}));
    QTRY_COMPARE(activated.size(), 1);
}

void TestSingleInstance::staleSocketDoesNotBlockStarting()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.socket");
    QVERIFY(makeStaleSocket(path));
    // The file exists but nobody accepts, so finding the path is not enough to count as a running
    // program.
    QVERIFY(!SingleInstance(path).handOver({}, 500));
    SingleInstance starting(path);
    // Listening must succeed over the leftover file, and the hand-over afterwards shows that the
    // new socket really is reachable.
    QVERIFY(starting.listen());
    QSignalSpy activated(&starting, &SingleInstance::activated);
    QVERIFY(handOverFromThread(path, {"--play", "http://127.0.0.1/a.ts"}));
    QTRY_COMPARE(activated.size(), 1);
}

void TestSingleInstance::oversizedOrBrokenMessagesAreDropped()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.socket");
    SingleInstance running(path);
    QVERIFY(running.listen());
    QSignalSpy activated(&running, &SingleInstance::activated);

    // The first message is complete, valid JSON of the wrong shape; the second is 10 bytes over
    // the limit and has no line end, so the listener must give up by size instead of waiting for
    // more.
    for (const QByteArray &message : {QByteArray("{\"not\": \"a list\"}\n"),
                                      QByteArray(SingleInstance::kMaxMessageBytes + 10, 'x')}) {
        QLocalSocket socket;
        socket.connectToServer(path);
        QVERIFY(socket.waitForConnected(2000));
        socket.write(message);
        // The listener is expected to hang up. The retry runs the event loop that both ends share
        // here, so the data can be sent, read and rejected.
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    }
    QCOMPARE(activated.size(), 0);
    // Still listening for a proper one.
    QVERIFY(handOverFromThread(path, {}));
    QTRY_COMPARE(activated.size(), 1);
}

void TestSingleInstance::socketDependsOnTheDataFolder()
{
    // Both starts work out the path on their own, so the same folder must give the same path each
    // time, or they would never meet.
    QCOMPARE(SingleInstance::socketPathFor("/a"), SingleInstance::socketPathFor("/a"));
    // Different data folders may run side by side, and the default folder must not share a socket
    // with a named one.
    QVERIFY(SingleInstance::socketPathFor("/a") != SingleInstance::socketPathFor("/b"));
    QVERIFY(SingleInstance::socketPathFor(QString()) != SingleInstance::socketPathFor("/a"));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
