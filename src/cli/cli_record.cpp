/*
 * Records one live stream to a file, adds it to the download library and prints the outcome as
 * JSON. The recording job runs on the event loop until its length is reached, the stream ends it
 * or a signal asks it to stop. Signals travel through a pipe to a notifier, which calls stop on
 * the job; the command then carries on after its await and saves the entry as usual.
 */
#include "cli/cli.h"

#include "core/clock.h"
#include "domain/ordered_json.h"
#include "downloads/download_library.h"
#include "downloads/recording_job.h"

#include <QJsonArray>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Read end, then write end. Global so that the signal handler can reach it.
int g_stopPipe[2] = {-1, -1};

// Does nothing but write a byte, as little else is allowed in a signal handler. The job is stopped
// later from the event loop.
void onStop(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_stopPipe[1], &c, 1);
}

const char kRecordUsage[] = "Usage: pelicore-cli record URL [--minutes N] [--title TITLE] [--channel NAME].";

} // namespace

// pelicore-cli record URL --minutes N: records a live stream (HLS or a plain
// stream) into the download folder and saves it as a recording. Ctrl-C ends
// the recording early and keeps what was recorded.
QCoro::Task<int> runRecordCommand(CliContext &context)
{
    const QStringList args = context.args.mid(1);
    QString url;
    QString title;
    QString channel;
    // Zero means that no length was given, and the job's length is then left unset. A user cannot
    // pass 0, as the check below starts at 1.
    int minutes = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--minutes") && hasValue) {
            bool ok = false;
            minutes = args.at(++i).toInt(&ok);
            // Text that is not a whole number is refused together with values outside one minute
            // to one day (24 * 60 = 1440).
            if (!ok || minutes < 1 || minutes > 24 * 60) {
                cliPrintError(QStringLiteral("The length is a number of minutes from 1 to 1440."));
                co_return 1;
            }
        } else if (a == QLatin1String("--title") && hasValue) {
            title = args.at(++i);
        } else if (a == QLatin1String("--channel") && hasValue) {
            channel = args.at(++i);
        } else if (!a.startsWith(QLatin1String("--")) && url.isEmpty()) {
            url = a;
        } else {
            cliPrintError(QString::fromLatin1(kRecordUsage));
            co_return 1;
        }
    }
    if (url.isEmpty()) {
        cliPrintError(QString::fromLatin1(kRecordUsage));
        co_return 1;
    }
    // Without a channel name the host of the URL takes its place in the title, the subtitle and
    // the id.
    if (channel.isEmpty())
        channel = QUrl(url).host();
    // Read once, so that the title, the subtitle and the id all name the same moment.
    const QDateTime startedAt = Clock::current().now();
    // The file name is made from this title, and the time is written with a dot instead of a
    // colon.
    if (title.isEmpty())
        title = channel + QStringLiteral(" ") + startedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH.mm"));

    DownloadLibrary::setSharedDataDir(context.dataDir);
    DownloadLibrary &library = DownloadLibrary::instance();
    library.setSweepOnLoad(false);
    co_await library.load();

    RecordingJob job(safeFileName(title), {}, [url]() -> QCoro::Task<StreamSource> { co_return StreamSource{url, {}}; });
    // Set before the job starts.
    if (minutes > 0)
        job.setLength(std::chrono::minutes(minutes));
    // Declared after the job, so it is destroyed before it.
    std::unique_ptr<QSocketNotifier> notifier;
    // If no pipe can be made the recording still runs, but a signal then has its default effect.
    if (::pipe(g_stopPipe) == 0) {
        ::fcntl(g_stopPipe[0], F_SETFL, O_NONBLOCK);
        ::fcntl(g_stopPipe[1], F_SETFL, O_NONBLOCK);
        notifier = std::make_unique<QSocketNotifier>(g_stopPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &job, [&job]() {
            char buffer[16];
            // Reads until the pipe is empty, which ends the loop only because the read end does
            // not block.
            while (::read(g_stopPipe[0], buffer, sizeof buffer) > 0) {
            }
            job.stop();
        });
        // Installed once the pipe and the notifier are in place to receive the byte.
        std::signal(SIGINT, onStop);
        std::signal(SIGTERM, onStop);
    }
    co_await job.start();
    // The job has ended, so signals get their default effect back before the entry is saved.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);

    if (job.phase() == RecordingJob::Phase::done && job.finalPath()) {
        DownloadEntry entry;
        // The start second sets recordings of one channel apart, for example
        // ":recording:News:1700000000".
        entry.id = QStringLiteral(":recording:") + channel + QLatin1Char(':') + QString::number(startedAt.toSecsSinceEpoch());
        entry.kind = DownloadKind::recording;
        entry.title = title;
        entry.subtitle = channel + QStringLiteral(" · ") + startedAt.toLocalTime().toString(QStringLiteral("d MMM yyyy, HH:mm"));
        entry.filePath = *job.finalPath();
        entry.bytes = job.bytesWritten();
        // The length recorded, which may be shorter than the minutes asked for.
        entry.duration = job.recordedSeconds();
        entry.sourceHost = QUrl(url).host();
        entry.savedAt = Clock::current().now().toLocalTime();
        co_await library.add(entry);
    }
    OrderedJson json;
    // Every phase other than done is reported as failed, and the path is then null.
    json.add(QStringLiteral("phase"), job.phase() == RecordingJob::Phase::done ? QStringLiteral("done") : QStringLiteral("failed"))
        .add(QStringLiteral("finalPath"), job.phase() == RecordingJob::Phase::done && job.finalPath() ? QJsonValue(*job.finalPath())
                                                                                                     : QJsonValue(QJsonValue::Null))
        .add(QStringLiteral("bytes"), job.bytesWritten())
        .add(QStringLiteral("parts"), job.partsWritten())
        .add(QStringLiteral("gaps"), job.gaps())
        .add(QStringLiteral("log"), QJsonArray::fromStringList(job.log()));
    cliPrintJson(json.toJsonText());
    // The JSON is printed in both cases; only a recording that is not done adds the status
    // sentence and returns 1.
    if (job.phase() == RecordingJob::Phase::done)
        co_return 0;
    cliPrintError(job.status());
    co_return 1;
}
