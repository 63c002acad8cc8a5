// A store that reads saved services with no kind of service registered stops
// the program with a message instead of reading an empty list, which the next
// save would write over the user's services. Linked without the providers; it
// runs itself as a child that does the reading.

#include "storage/storage.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const char kMessage[] = "A stored service was read before any kind of service was registered";

int readSavedServices(const QString &dataDir)
{
    const Storage storage(dataDir);
    storage.writeText(QStringLiteral("pelicore_services"),
                      QStringLiteral(R"([{"type":"xtream","host":"h","username":"u","password":"p"}])"));
    const qsizetype read = storage.loadServices().size();
    std::printf("read %lld saved services with no kind registered\n", static_cast<long long>(read));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() == 3 && app.arguments().at(1) == QLatin1String("--child"))
        return readSavedServices(app.arguments().at(2));

    QTemporaryDir dir;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), dir.path()});
    if (!child.waitForFinished(30000)) {
        std::fprintf(stderr, "FAIL: the child did not finish\n");
        return 1;
    }
    const QByteArray out = child.readAllStandardOutput();
    const QByteArray err = child.readAllStandardError();
    if (child.exitStatus() != QProcess::CrashExit || !err.contains(kMessage)) {
        std::fprintf(stderr, "FAIL: the child ended normally or without the message.\nstdout: %s\nstderr: %s\n",
                     out.constData(), err.constData());
        return 1;
    }
    std::printf("PASS: the child stopped with the message\n");
    return 0;
}
