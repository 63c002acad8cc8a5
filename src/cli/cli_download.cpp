/*
 * Runs the two download commands of the command line tool. One turns its arguments into a request,
 * lets a download job fetch the stream on the event loop, and adds an entry to the download
 * library only once the job is done with a file. The other prints the library's entries or the
 * stored queue as JSON and starts nothing. While a job runs, signals reach it through a pipe that
 * the event loop watches, so pausing and cancelling happen in ordinary code and not in the signal
 * handler. The library's sweep setting has to be made before the library is loaded.
 */
#include "cli/cli.h"

#include "core/clock.h"
#include "downloads/download_records.h"
#include "domain/ordered_json.h"
#include "downloads/download_job.h"
#include "downloads/download_library.h"
#include "downloads/download_manager.h"
#include "storage/storage.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Read end first, write end second, and -1 while no pipe is open. It is global because a signal
// handler receives nothing but the signal number.
int g_signalPipe[2] = {-1, -1};

// The byte only wakes the event loop; its value is never looked at. The write end does not block,
// so a full pipe just makes the write fail, and a wake-up is pending by then anyway.
void onInterrupt(int)
{
    const char c = 1;
    // Only async-signal-safe work here; the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// Ctrl-C and SIGTERM cancel the job instead of killing the process, so the
// part file is removed.
class InterruptWatch
{
public:
    // With keepPart an interrupt pauses the job, otherwise it cancels it. The job must outlive
    // this object's use of it, so declare the watch after the job.
    explicit InterruptWatch(DownloadJob *job, bool keepPart)
    {
        // Without a pipe no handler is installed, so signals keep their former effect and the
        // destructor has nothing to undo.
        if (::pipe(g_signalPipe) != 0)
            return;
        ::fcntl(g_signalPipe[0], F_SETFL, O_NONBLOCK);
        ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
        m_notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, job, [job, keepPart]() {
            // Empties the pipe, since bytes left behind would activate the notifier again. With 20
            // bytes waiting the reads return 16, then 4, then -1. That last read ends the loop
            // only because the descriptor does not block; otherwise it would hang the event loop.
            char buffer[16];
            while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
            }
            if (keepPart)
                job->pause();
            else
                job->cancel();
        });
        // The handlers go in last, when the pipe and the notifier are ready to take what they
        // write.
        struct sigaction action = {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &m_oldInt);
        ::sigaction(SIGTERM, &action, &m_oldTerm);
        m_installed = true;
    }
    // Undoes the constructor in reverse. The old handlers return first, so no signal can write to
    // a descriptor that is already closed.
    ~InterruptWatch()
    {
        if (!m_installed)
            return;
        ::sigaction(SIGINT, &m_oldInt, nullptr);
        ::sigaction(SIGTERM, &m_oldTerm, nullptr);
        // The notifier has to go before the descriptor it watches is closed.
        m_notifier.reset();
        ::close(g_signalPipe[0]);
        ::close(g_signalPipe[1]);
        g_signalPipe[0] = g_signalPipe[1] = -1;
    }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    // The actions found at construction, put back by the destructor.
    struct sigaction m_oldInt = {};
    struct sigaction m_oldTerm = {};
    // True only when the constructor ran to its end, so the destructor never restores actions it
    // did not save.
    bool m_installed = false;
};

// Builds the one-line status from whatever the job knows so far; the total and the time left are
// dropped while unknown.
QString progressLine(const DownloadJob &job)
{
    const auto progress = job.progress();
    // The fraction is cut, not rounded, and padded to three places: 0.427 becomes " 42%" and 1.0
    // becomes "100%". The unknown form is four characters wide too, so the rest of the line does
    // not shift.
    QString line = progress ? QStringLiteral("%1%").arg(int(*progress * 100), 3) : QStringLiteral(" --%");
    line += QStringLiteral("  ") + formatBytes(double(job.bytesReceived()));
    if (job.totalBytes())
        line += QStringLiteral(" of ") + (job.totalIsEstimate() ? QStringLiteral("~") : QString())
                + formatBytes(double(*job.totalBytes()));
    line += QStringLiteral("  ") + formatBytes(job.speed()) + QStringLiteral("/s");
    // Under one second the text is a fixed 0:00 and formatRuntime is not called.
    if (job.timeLeftSeconds())
        line += QStringLiteral("  ") + (*job.timeLeftSeconds() >= 1 ? formatRuntime(*job.timeLeftSeconds())
                                                                    : QStringLiteral("0:00"))
                + QStringLiteral(" left");
    return line;
}

// The result printed for every outcome. A path appears only for a finished job; in any other phase
// finalPath is null, even if the job holds one.
QByteArray stateJson(const DownloadJob &job)
{
    OrderedJson json;
    json.add(QStringLiteral("phase"), downloadPhaseName(job.phase()))
        .add(QStringLiteral("finalPath"), job.phase() == DownloadPhase::done && job.finalPath()
                                              ? QJsonValue(*job.finalPath())
                                              : QJsonValue(QJsonValue::Null))
        .add(QStringLiteral("bytes"), job.bytesReceived())
        .add(QStringLiteral("sourceKind"), job.sourceKind())
        .add(QStringLiteral("extension"), job.extension())
        .add(QStringLiteral("resolution"), job.resolution())
        .add(QStringLiteral("runtimeSeconds"), job.runtimeSeconds())
        .add(QStringLiteral("log"), QJsonArray::fromStringList(job.log()));
    return json.toJsonText();
}

const char kDownloadUsage[] =
    "Usage: pelicore-cli download URL --title TITLE [--subtitle S] [--header 'Name: value']... "
    "[--kind movie|episode] [--id ID] [--resume].";

// The file a download of `stem` left unfinished in the folder (its part file
// and resume note are there), empty when none.
QString unfinishedFor(const QString &stem)
{
    // The note path made from an empty name serves as the suffix to look for.
    const QString noteSuffix = DownloadJob::resumeNotePath(QString());
    // Hidden files are included, and subfolders are not entered.
    QDirIterator it(DownloadLibrary::folderPath(), QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(noteSuffix))
            continue;
        QFile note(path);
        if (!note.open(QIODevice::ReadOnly))
            continue;
        // Reads at most 64 KiB. A note that is cut off or is not JSON parses to an empty object,
        // so the path comes out empty and the checks below turn it down for any stem that has
        // text.
        const QString final = QJsonDocument::fromJson(note.read(64 * 1024)).object().value(QStringLiteral("final")).toString();
        const QFileInfo info(final);
        // The note must name the wanted stem, lie in the same folder as the file it names, and be
        // the very note that belongs to that file. Only the last extension is cut for the stem, so
        // "A.B.mkv" gives "A.B". The first match in directory order wins.
        if (info.completeBaseName() == stem && info.absolutePath() == QFileInfo(path).absolutePath()
            && partPathFor(final) + noteSuffix == path)
            return final;
    }
    return QString();
}

} // namespace

// pelicore-cli download URL --title TITLE …: saves one title the way the
// program does and records it in the download library.
QCoro::Task<int> runDownloadCommand(CliContext &context)
{
    // Drops the command word itself.
    const QStringList args = context.args.mid(1);
    QString url;
    QString title;
    QString subtitle;
    QString id;
    // Kept apart from the text so that an empty title given on purpose counts as given.
    bool haveTitle = false;
    bool resume = false;
    DownloadKind kind = DownloadKind::movie;
    QMap<QString, QString> headers;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // An option that comes last without its value matches no branch below and ends in the
        // usage message. A value is taken as it is, even if it starts with two dashes.
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--title") && hasValue) {
            title = args.at(++i);
            haveTitle = true;
        } else if (a == QLatin1String("--resume")) {
            resume = true;
        } else if (a == QLatin1String("--subtitle") && hasValue) {
            subtitle = args.at(++i);
        } else if (a == QLatin1String("--id") && hasValue) {
            id = args.at(++i);
        } else if (a == QLatin1String("--kind") && hasValue) {
            const QString k = args.at(++i);
            if (k != QLatin1String("movie") && k != QLatin1String("episode")) {
                cliPrintError(QStringLiteral("The kind must be movie or episode."));
                co_return 1;
            }
            kind = k == QLatin1String("episode") ? DownloadKind::episode : DownloadKind::movie;
        } else if (a == QLatin1String("--header") && hasValue) {
            const QString h = args.at(++i);
            const qsizetype colon = h.indexOf(QLatin1Char(':'));
            // Covers a missing colon (-1) and a leading one (0). Only the first colon splits, so
            // "X-Time: 10:30" gives the name "X-Time" and the value "10:30".
            if (colon <= 0) {
                cliPrintError(QStringLiteral("A header must be written as 'Name: value'."));
                co_return 1;
            }
            // A repeated name replaces the earlier value.
            headers.insert(h.left(colon).trimmed(), h.mid(colon + 1).trimmed());
        } else if (!a.startsWith(QLatin1String("--")) && url.isEmpty()) {
            url = a;
        } else {
            // Reached by unknown options, options without a value and a second plain argument.
            cliPrintError(QString::fromLatin1(kDownloadUsage));
            co_return 1;
        }
    }
    if (url.isEmpty() || !haveTitle) {
        cliPrintError(QString::fromLatin1(kDownloadUsage));
        co_return 1;
    }

    DownloadRequest request;
    request.kind = kind;
    request.title = title;
    request.subtitle = subtitle;
    request.headers = headers;
    // Without a service there is no catalogue id; the title stands in for it.
    request.id = !id.isEmpty() ? id
                 : kind == DownloadKind::episode ? episodeDownloadId(QString(), title, subtitle)
                                                 : movieDownloadId(QString(), title);

    DownloadLibrary::setSharedDataDir(context.dataDir);
    DownloadLibrary &library = DownloadLibrary::instance();
    // The program (or another download) may be writing a part file right now.
    library.setSweepOnLoad(false);
    co_await library.load();

    // The job asks a callback for its source; this one gives back the same URL on each call. The
    // URL is captured by value, while the headers go to the job directly.
    DownloadJob job(request.fileStem(), request.headers, [url]() -> QCoro::Task<StreamSource> { co_return StreamSource{url, {}}; });
    // --resume: continues what an earlier run left (also one that was killed),
    // and an interrupt or a failure keeps the part for the next --resume.
    if (resume) {
        // Both settings are made before the job starts.
        job.setResumable(true);
        job.setTargetPath(unfinishedFor(request.fileStem()));
    }
    // Declared after the job, so it is destroyed first and its notifier never outlives the job.
    InterruptWatch interrupts(&job, resume);
    // Progress is drawn only on a terminal, which keeps control sequences out of a redirected
    // stderr.
    const bool terminal = ::isatty(STDERR_FILENO);
    if (terminal) {
        QObject::connect(&job, &DownloadJob::changed, &job, [&job]() {
            if (job.phase() != DownloadPhase::downloading)
                return;
            const QByteArray line = progressLine(job).toUtf8();
            // Goes back to the first column and erases to the end of the line, so a shorter text
            // leaves nothing of a longer one behind.
            fprintf(stderr, "\r\x1b[K%s", line.constData());
            fflush(stderr);
        });
    }
    // Resumes when the job's run is over; the phase read below tells how it ended.
    co_await job.start();
    if (terminal) {
        fputs("\r\x1b[K", stderr);
        fflush(stderr);
    }

    // A job that failed, was paused or was cancelled adds nothing to the library.
    if (job.phase() == DownloadPhase::done && job.finalPath()) {
        DownloadEntry entry;
        entry.id = request.id;
        entry.kind = request.kind;
        entry.title = request.title;
        entry.subtitle = request.subtitle;
        entry.filePath = *job.finalPath();
        entry.bytes = job.bytesReceived();
        entry.duration = job.runtimeSeconds();
        entry.resolution = job.resolution();
        entry.sourceHost = job.host();
        entry.savedAt = Clock::current().now().toLocalTime();
        co_await library.add(entry);
    }
    cliPrintJson(stateJson(job));
    if (job.phase() == DownloadPhase::done)
        co_return 0;
    if (job.phase() == DownloadPhase::failed)
        cliPrintError(job.failure());
    // 130 is the shell's convention for an end by Ctrl-C (128 + 2). It is returned for SIGTERM as
    // well, because both signals cancel the job in the same way. Other unfinished ends give 1.
    co_return job.phase() == DownloadPhase::cancelled ? 130 : 1;
}

// pelicore-cli downloads: the saved downloads, newest first, as stored.
QCoro::Task<int> runDownloadsCommand(CliContext &context)
{
    // The option counts only as the sole argument; anything else after the command word gives the
    // usage message.
    const bool queue = context.args.size() == 2 && context.args.at(1) == QLatin1String("--queue");
    if (context.args.size() > 1 && !queue) {
        cliPrintError(QStringLiteral("Usage: pelicore-cli downloads [--queue]."));
        co_return 1;
    }
    if (queue) {
        // Read as stored: nothing is started from here.
        QJsonArray out;
        const Storage storage(context.dataDir);
        // A missing or unreadable value becomes an empty array, so the command then prints [] and
        // still succeeds.
        const QJsonArray stored =
            QJsonDocument::fromJson(storage.readText(QStringLiteral("pelicore_download_queue")).value_or(QString()).toUtf8()).array();
        for (const QJsonValue &v : stored) {
            // Entries that cannot be read as a queued download are skipped.
            if (const auto d = QueuedDownload::fromJson(v.toObject())) {
                QJsonObject json = d->toJson();
                // Removed from the printed copy only; the stored queue is not written.
                json.remove(QStringLiteral("source"));
                out.append(json);
            }
        }
        cliPrintJson(QJsonDocument(out).toJson(QJsonDocument::Compact));
        co_return 0;
    }
    DownloadLibrary::setSharedDataDir(context.dataDir);
    DownloadLibrary &library = DownloadLibrary::instance();
    // The program (or another download) may be writing a part file right now.
    library.setSweepOnLoad(false);
    co_await library.load();
    cliPrintJson(DownloadEntry::encodeList(library.entries()).toUtf8());
    co_return 0;
}
