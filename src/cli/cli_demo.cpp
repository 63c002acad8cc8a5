// pelicore-cli demo-server: the built-in demo service, until interrupted.

#include "cli/cli.h"

#include "demo/demo_catalogue.h"
#include "demo/demo_media.h"
#include "demo/demo_server.h"
#include "providers/stalker/stalker_profile.h"
#include "providers/xtream/xtream_profile.h"
#include "storage/storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTextStream>

#include <QCoro/QCoroSignal>

#include <memory>

namespace {

// A demo service saved by an earlier run, perhaps on another port.
bool isDemoEntry(const ServiceProfile &profile)
{
    // The port may be any number, since an earlier run can have used another. One pattern serves
    // both kinds: the bare address and the one with the portal path match, a lone trailing slash
    // does not.
    static const QRegularExpression local(QStringLiteral("^http://127\\.0\\.0\\.1:\\d+(/stalker_portal/c/)?$"));
    // The pattern also accepts the portal address, so the ending is checked to keep an Xtream
    // entry apart from it. The user name must match too, so another local service stays.
    if (const auto *x = dynamic_cast<const XtreamProfile *>(&profile))
        return x->username == DemoServer::username() && local.match(x->host).hasMatch()
            && !x->host.endsWith(QLatin1String("/c/"));
    if (const auto *s = dynamic_cast<const StalkerProfile *>(&profile))
        return s->normalisedMac() == DemoServer::demoMac() && local.match(s->portal).hasMatch()
            && s->portal.endsWith(QLatin1String("/stalker_portal/c/"));
    return false;
}

// Saves the two demo services in the data folder, the Xtream one as the
// service to reconnect, through the same store the program reads.
void seed(const QString &dataDir, const DemoServer &server)
{
    auto xtream = std::make_shared<XtreamProfile>();
    xtream->host = server.baseUrl();
    xtream->username = DemoServer::username();
    xtream->password = server.password();
    auto stalker = std::make_shared<StalkerProfile>();
    stalker->portal = server.portalUrl();
    stalker->mac = DemoServer::demoMac();

    const Storage storage(dataDir);
    QList<ServiceProfilePtr> services;
    // Earlier demo entries are dropped and replaced by the two new ones, so seeding on port 8080
    // and later on 9090 leaves one pair, not two. Other services keep their order in front.
    for (const ServiceProfilePtr &kept : storage.loadServices()) {
        if (!isDemoEntry(*kept))
            services.append(kept);
    }
    services.append(xtream);
    services.append(stalker);
    storage.saveServices(services);
    // Xtream is marked after Stalker, so the last mark is on the service to reconnect; swapping
    // the lines would reverse that.
    storage.markConnected(stalker->id());
    storage.markConnected(xtream->id());
    storage.saveProfile(*xtream);
}

} // namespace

// Reads all options first, then checks ffmpeg and the folder, and starts the server last. A
// refusal prints one sentence and returns 1 before anything is seeded.
QCoro::Task<int> runDemoCommand(CliContext &context)
{
    QStringList args = context.args.mid(1);
    quint16 port = 0;
    QString mediaDir = DemoMedia::defaultFolder();
    QString password;
    bool seedData = false;
    int throttle = 0;
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--seed")) {
            seedData = true;
            continue;
        }
        if (args.isEmpty()) {
            cliPrintError(QStringLiteral("%1 needs a value. Run pelicore-cli --help for the usage.").arg(option));
            co_return 1;
        }
        // Takes the next argument as it stands, even one with dashes: `--password --seed` sets the
        // password to `--seed`.
        const QString value = args.takeFirst();
        if (option == QLatin1String("--port")) {
            bool ok = false;
            const uint n = value.toUInt(&ok);
            // The range is tested before the cast to 16 bits, which would turn 65536 into 0.
            if (!ok || n > 65535) {
                cliPrintError(QStringLiteral("The port must be a number from 0 to 65535."));
                co_return 1;
            }
            port = quint16(n);
        } else if (option == QLatin1String("--media-dir")) {
            mediaDir = QDir(value).absolutePath();
        } else if (option == QLatin1String("--password")) {
            password = value;
        } else if (option == QLatin1String("--throttle")) {
            bool ok = false;
            throttle = value.toInt(&ok);
            // toInt() gives 0 for text that is no number, so `ok` is needed to tell it from a real
            // 0.
            if (!ok || throttle < 0 || throttle > 10'000'000) {
                cliPrintError(QStringLiteral("The throttle is a number of kilobytes a second."));
                co_return 1;
            }
        } else {
            cliPrintError(QStringLiteral("Unknown option \"%1\". Run pelicore-cli --help for the usage.").arg(option));
            co_return 1;
        }
    }
    if (!DemoMedia::haveFfmpeg()) {
        cliPrintError(QStringLiteral("The demo server needs ffmpeg, which was not found; install it (apt install ffmpeg)."));
        co_return 1;
    }
    if (!QDir().mkpath(mediaDir)) {
        cliPrintError(QStringLiteral("The media folder %1 cannot be created.").arg(mediaDir));
        co_return 1;
    }

    const DemoCatalogue catalogue;
    auto *media = new DemoMedia(mediaDir, catalogue.channelLabels(), qApp);
    auto *server = new DemoServer(media, password, qApp);
    server->setThrottle(throttle);
    QString error;
    // Listening comes before seeding, because the saved addresses carry the server's port, and a
    // failed start then leaves the saved services untouched.
    if (!server->listen(port, &error)) {
        cliPrintError(error);
        co_return 1;
    }
    if (seedData)
        seed(context.dataDir, *server);

    QTextStream out(stdout);
    out << "Demo server listening on 127.0.0.1 port " << server->port() << '\n'
        << "Xtream:  server " << server->baseUrl() << "  username " << DemoServer::username() << "  password "
        << server->password() << '\n'
        << "Stalker: portal " << server->portalUrl() << "  MAC " << DemoServer::demoMac()
        << " (any MAC starting 00:1A:79)\n"
        << "Media folder: " << mediaDir << '\n'
        << "Stop with Ctrl-C.\n";
    // The stream buffers and stays alive while the coroutine waits below, so without this the
    // addresses might not appear until the server stops.
    out.flush();
    // Serves until the process is interrupted.
    co_await qCoro(qApp, &QCoreApplication::aboutToQuit);
    co_return 0;
}
