/*
 * Starts the command-line program: it takes the global options off the front, answers version and
 * help requests at once, and routes the rest by its first argument. A registered service key leads
 * to the service commands, another word is looked up in a table. The chosen coroutine is started
 * from inside the event loop, and its result or exception becomes the exit status. Service kinds
 * must be registered before the usage is printed or a key is looked up, and the secret key is
 * prepared before a command runs.
 */
#include "cli/cli.h"

#include "core/secret_keyring.h"
#include "providers/service_kind.h"
#include "storage/storage.h"

#include "pelicore_version.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <exception>

// Each command group lives in its own file; the table below routes the first
// argument (after --data-dir) to it.
struct CliEntry
{
    // Compared with the whole argument, so "download" and "downloads" do not get in each other's
    // way, whatever their order. Null marks the closing entry.
    const char *first; // first argument that selects this group
    CliCommand run;
};

// Declared here because the table below needs their addresses. Each takes the context by
// reference, so the context must live until the task ends; runCli() sees to that.
QCoro::Task<int> runProxyCommand(CliContext &context);
QCoro::Task<int> runServiceCommand(CliContext &context);
QCoro::Task<int> runDownloadCommand(CliContext &context);
QCoro::Task<int> runDownloadsCommand(CliContext &context);
QCoro::Task<int> runDemoCommand(CliContext &context);
QCoro::Task<int> runRecordCommand(CliContext &context);

// None of these words begins with two dashes, so they cannot clash with a service key. The closing
// null entry is visited by the loop in main() as well, which therefore tests `first` before using
// it.
static const CliEntry kCommands[] = {
    {"proxy", runProxyCommand},
    {"download", runDownloadCommand},
    {"downloads", runDownloadsCommand},
    {"record", runRecordCommand},
    {"demo-server", runDemoCommand},
    {nullptr, nullptr},
};

static const char kUsageHead[] =
    "usage: pelicore-cli [--data-dir DIR] SERVICE COMMAND [ARGS]\n"
    "       pelicore-cli [--data-dir DIR] COMMAND [ARGS]\n"
    "\n"
    "Talks to an IPTV service the way the Pelicore program does and prints JSON.\n"
    "Failures print one sentence on standard error and exit with status 1.\n"
    "\n";

// Every kind of service gives its own line of the usage.
static QString serviceUsage()
{
    QString out;
    for (const ServiceKind *kind : serviceKinds()) {
        // The first line carries the label and later ones ten spaces, the label's width, so the
        // kinds line up in one column.
        out += out.isEmpty() ? QStringLiteral("SERVICE   ") : QStringLiteral("          ");
        out += QStringLiteral("--") + kind->key + QLatin1Char(' ') + kind->commandLine.usage + QLatin1Char('\n');
    }
    return out;
}

// Continues the columns of serviceUsage(). The limits stated here, 2 for short-epg and 42 for
// movies, repeat the fallbacks in runCommand() and have to be changed together with them.
static const char kUsage[] =
    "COMMAND   login                                   AccountInfo\n"
    "          live-categories | vod-categories | series-categories   [Category]\n"
    "          live-channels [--category ID]           [LiveChannel]\n"
    "          short-epg CHANNEL_ID [--limit N]        [EpgEntry]  (limit 2 when not given)\n"
    "          archive-epg CHANNEL_ID                  [EpgEntry]\n"
    "          movies [--category ID] [--offset N] [--limit N] [--search TEXT] [--sort MODE]\n"
    "                                                  {\"items\": [Movie], \"hasMore\", \"total\"}  (limit 42)\n"
    "          series [--category ID] [--search TEXT]  [Series]\n"
    "          episodes SERIES_ID                      {\"<season>\": [Episode]}\n"
    "          guide --from TIME --to TIME [--category ID]\n"
    "                                                  [{\"channel\": LiveChannel, \"programmes\": [EpgEntry]}]\n"
    "                                                  (TIME: 2027-01-02T18:00 in local time, or Unix seconds)\n"
    "          search WORDS...                         {\"channels\", \"movies\", \"series\"}  (names holding WORDS)\n"
    "          live-url CHANNEL_ID                     {\"url\", \"headers\"}\n"
    "          catchup-url CHANNEL_ID START            {\"url\", \"headers\"}  (START: start or startSeconds of archive-epg)\n"
    "          movie-url MOVIE_ID [--category ID]      {\"url\", \"headers\"}\n"
    "          episode-url SERIES_ID SEASON EPISODE    {\"url\", \"headers\"}  (EPISODE: number in the season, or id)\n"
    "MODE      defaultOrder channelNumber nameAsc nameDesc rating newest oldest\n"
    "Every command logs in first. Records print with their field names; dates as ISO-8601 text,\n"
    "absent values as null. Credentials in printed stream URLs are shown as ***; nothing is stored.\n"
    "\n"
    "  proxy [URL]   run the stream proxy until interrupted; prints its port and the proxy URL of URL\n"
    "  download URL --title TITLE [--subtitle S] [--header 'Name: value']... [--kind movie|episode] [--id ID] [--resume]\n"
    "                saves the title into the download folder (PELICORE_DOWNLOAD_DIR overrides it), records it\n"
    "                in the library and prints {\"phase\", \"finalPath\", \"bytes\", \"sourceKind\", \"extension\",\n"
    "                \"resolution\", \"runtimeSeconds\", \"log\"}; progress on stderr when it is a terminal; Ctrl-C cancels\n"
    "                (with --resume: continues the part an earlier run left, even a killed one; Ctrl-C keeps it)\n"
    "  downloads [--queue]  the saved downloads, newest first [DownloadEntry]; --queue: the program's\n"
    "                download queue, in order (id, title, state, final_path …)\n"
    "  record URL [--minutes N] [--title T] [--channel NAME]\n"
    "                records a live stream (HLS or plain) into the download folder until N minutes have\n"
    "                passed, the stream ends or Ctrl-C; reconnects with the link when the line drops (the\n"
    "                gap is logged) and saves it as a recording; prints {\"phase\", \"finalPath\", \"bytes\", ...}\n"
    "  demo-server [--port N] [--media-dir DIR] [--password P] [--seed] [--throttle KB_PER_S]\n"
    "                serve the built-in demo service (Xtream and Stalker) on 127.0.0.1 until interrupted; prints\n"
    "                its port and what to type to add it; media are made with ffmpeg into DIR at first use\n"
    "                (default ~/.cache/pelicore-demo); --seed saves both demo services in the data folder\n";

void cliPrintError(const QString &sentence)
{
    // The temporary stream writes out its buffer when it is destroyed at the end of the statement.
    QTextStream(stderr) << sentence << '\n';
}

void cliPrintJson(const QByteArray &json)
{
    // Written by length, byte for byte, without any conversion of the text. The flush hands it to
    // a pipe at once and not just when the program exits.
    fwrite(json.constData(), 1, size_t(json.size()), stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

// Takes the context by value, so that the copy lives in this coroutine's frame while the command
// holds a reference to it. Callers drop the returned task; the coroutine carries on without it and
// reports through the application's exit code.
static QCoro::Task<void> runCli(CliContext context, CliCommand command)
{
    int code = 1;
    try {
        code = co_await command(context);
    } catch (const std::exception &e) {
        // Decoded as UTF-8, the encoding CliFailure stores. Catching here is what turns a thrown
        // mistake into one sentence and status 1.
        cliPrintError(QString::fromUtf8(e.what()));
        code = 1;
    }
    // Ends the event loop that main() is running, and `code` becomes the return value of exec().
    QCoreApplication::exit(code);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Commands read saved services before they touch any kind.
    registerServiceKinds();
    QCoreApplication::setApplicationName(QStringLiteral("Pelicore"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pelicore"));

    CliContext context;
    // Drops the program's own name.
    QStringList args = app.arguments().mid(1);
    // Recognised in first place only, and only with a value behind it. "--data-dir /tmp/x
    // downloads --queue" sets dataDir to "/tmp/x" and leaves "downloads --queue".
    if (args.size() >= 2 && args.first() == QLatin1String("--data-dir")) {
        context.dataDir = args.at(1);
        args = args.mid(2);
    }
    if (args.size() == 1 && args.first() == QLatin1String("--version")) {
        std::fputs("pelicore-cli " PELICORE_VERSION "\n", stdout);
        return 0;
    }
    // The test for emptiness comes first because first() must not be called on an empty list; the
    // code further down relies on this return as well.
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        QTextStream(stdout) << kUsageHead << serviceUsage() << kUsage;
        // Asking for help is a success; giving no arguments prints the same text but counts as a
        // failure.
        return args.isEmpty() ? 1 : 0;
    }
    // The selecting word stays at the front: serviceProfileFromArgs() expects to take the service
    // key from there.
    context.args = args;
    // The key of stored secrets from the keyring, as the program finds it;
    // a command makes no key of its own (most store nothing).
    {
        auto prepare = platform::prepareSecretKey(context.dataDir.isEmpty() ? Storage::defaultDataDir()
                                                                             : context.dataDir, false);
        // Blocks until the key lookup is finished, so no command starts before it; no command
        // coroutine exists yet.
        QCoro::waitFor(prepare);
    }
    if (args.first().startsWith(QLatin1String("--")) && serviceKindByKey(args.first().mid(2))) {
        // Delayed until exec() is running: a command that finished without a real wait would
        // otherwise call exit() before the loop started, where it has no effect, and the program
        // would hang.
        QTimer::singleShot(0, [context]() { runCli(context, runServiceCommand); });
        return app.exec();
    }
    for (const CliEntry &entry : kCommands) {
        if (entry.first && args.first() == QLatin1String(entry.first)) {
            // The function is copied into the lambda along with the context, since `entry` is just
            // the loop's variable.
            QTimer::singleShot(0, [context, run = entry.run]() { runCli(context, run); });
            return app.exec();
        }
    }
    // An unregistered service key ends here too, so "--foo login" is reported as the unknown
    // command "--foo".
    cliPrintError(QStringLiteral("Unknown command \"%1\". Run pelicore-cli --help for the list.").arg(args.first()));
    return 1;
}
