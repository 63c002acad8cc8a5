/*
 * Keeps the list of scheduled recordings, stored as JSON, and the list of jobs that wait or
 * record. load(), schedule() and recordNow() all lead to run(), which follows one RecordingJob to
 * its end, then clears its schedule entry and hands a finished file to the library. Before a job
 * opens anything it passes takeTicket(), which waits for a free connection. The id ties a schedule
 * entry, its job and the emitted signals together. The shared data directory has to be set before
 * the first call of instance(), and the resolver before load().
 */
#include "downloads/recordings.h"

#include "core/clock.h"
#include "core/connection_budget.h"
#include "downloads/download_exception.h"
#include "downloads/download_library.h"
#include "downloads/recording_job.h"
#include "storage/storage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRecordings, "pelicore.recordings")

namespace {

const QString kKey = QStringLiteral("pelicore_recordings");
constexpr int kMaxScheduled = 200;
QString sharedDataDir;

// A missing value or one that is not a string reads as empty, and long text is cut to 1024
// characters, so damaged storage cannot fill memory through a single field.
QString text(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    return v.isString() ? v.toString().left(1024) : QString();
}

} // namespace

// Times are written in UTC, so a schedule keeps its moments when the time zone of the computer
// changes. fromJson() reads the same names; a name changed in one place only would lose the field.
QJsonObject ScheduledRecording::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("service_id"), serviceId},
                       {QStringLiteral("service_name"), serviceName},
                       {QStringLiteral("channel"), channelName},
                       {QStringLiteral("programme"), programme},
                       {QStringLiteral("start"), start.toUTC().toString(Qt::ISODate)},
                       {QStringLiteral("stop"), stop.toUTC().toString(Qt::ISODate)},
                       {QStringLiteral("margin_before"), marginBeforeMinutes},
                       {QStringLiteral("margin_after"), marginAfterMinutes},
                       {QStringLiteral("source"), source}};
}

// Reads one stored entry and gives nothing when it cannot be used: no id, an unreadable time, or a
// stop not after the start.
std::optional<ScheduledRecording> ScheduledRecording::fromJson(const QJsonObject &json)
{
    ScheduledRecording r;
    r.id = text(json, "id");
    r.serviceId = text(json, "service_id");
    r.serviceName = text(json, "service_name");
    r.channelName = text(json, "channel");
    r.programme = text(json, "programme");
    r.start = QDateTime::fromString(text(json, "start"), Qt::ISODate);
    r.stop = QDateTime::fromString(text(json, "stop"), Qt::ISODate);
    // Missing margins become 2 minutes before and 5 after. Others are brought into range, so 300
    // before becomes 120 and a negative one 0.
    r.marginBeforeMinutes = std::clamp(json.value(QLatin1String("margin_before")).toInt(2), 0, 120);
    r.marginAfterMinutes = std::clamp(json.value(QLatin1String("margin_after")).toInt(5), 0, 240);
    r.source = json.value(QLatin1String("source")).toObject();
    // A programme of more than a day is no programme.
    if (r.id.isEmpty() || !r.start.isValid() || !r.stop.isValid() || r.stop <= r.start || r.start.secsTo(r.stop) > 86'400)
        return std::nullopt;
    return r;
}

// One job from its creation to its end, shared by m_running and the job's gate. It holds the job
// through a QPointer, which turns null when the job is deleted, so the two do not keep each other
// alive.
struct Recordings::Running
{
    QString id;
    QString title;
    QString channelName;
    QPointer<RecordingJob> job;
    // Holds the connection for as long as the recording lasts; empty while it still waits.
    ConnectionBudget::TicketPtr ticket;
};

Recordings::Recordings(const QString &dataDir, DownloadLibrary *library, QObject *parent)
    : QObject(parent), m_storage(std::make_unique<Storage>(dataDir)), m_library(library ? library : &DownloadLibrary::instance())
{
}

Recordings::~Recordings()
{
    // Ended first, so that a run() or takeTicket() resumed while the jobs, children of this
    // object, are deleted returns without touching members.
    m_lifetime.end();
}

Recordings &Recordings::instance()
{
    // Created on the first call with the directory known at that moment, and not deleted, so it
    // has no place in the order of destruction at exit.
    static Recordings *recordings = new Recordings(sharedDataDir);
    return *recordings;
}

void Recordings::setSharedDataDir(const QString &dataDir)
{
    sharedDataDir = dataDir;
}

void Recordings::load()
{
    if (m_loaded)
        return;
    // Set before the work, so a second call cannot append the stored entries twice.
    m_loaded = true;
    // Absent or unreadable storage gives an empty array and so an empty schedule, not an error.
    const QJsonArray array = QJsonDocument::fromJson(m_storage->readText(kKey).value_or(QString()).toUtf8()).array();
    const QDateTime now = Clock::current().now();
    bool dropped = false;
    for (const QJsonValue &v : array) {
        std::optional<ScheduledRecording> r = ScheduledRecording::fromJson(v.toObject());
        // Entries whose time ran out while the program was closed go here too. One whose end is
        // still ahead stays, even if its start has passed, and records what is left.
        if (!r || m_scheduled.size() >= kMaxScheduled || r->recordUntil() <= now) {
            dropped = true;
            continue;
        }
        m_scheduled.append(*r);
    }
    // Written back once after the loop, and only if something was left out.
    if (dropped)
        store();
    for (const ScheduledRecording &r : std::as_const(m_scheduled))
        arm(r);
    Q_EMIT changed();
}

QString Recordings::recordNow(const QString &channelName, const QString &programme, LinkProvider link,
                              std::optional<std::chrono::seconds> length, const QString &serviceId)
{
    ScheduledRecording r;
    r.start = Clock::current().now();
    // Without a length the stop is put one day ahead, since run() works out a length for every
    // job: such a recording ends after 86,400 s unless stopped before.
    r.stop = length ? r.start.addSecs(length->count()) : r.start.addSecs(86'400);
    r.marginBeforeMinutes = 0;
    r.marginAfterMinutes = 0;
    r.channelName = channelName;
    r.programme = programme;
    r.serviceId = serviceId;
    r.id = serviceId + QStringLiteral(":recording:") + channelName + QLatin1Char(':') + QString::number(r.start.toSecsSinceEpoch());
    // The task is not awaited. A QCoro task starts at once and goes on by itself, so this returns
    // when the coroutine first suspends, with the id that stop() takes.
    run(r.id, r, std::move(link));
    return r.id;
}

// Refuses a recording that is already over, one beyond the limit, and one whose id is listed
// already, as the id is what stop() and run() use to find the entry.
bool Recordings::schedule(ScheduledRecording recording)
{
    if (recording.recordUntil() <= Clock::current().now() || m_scheduled.size() >= kMaxScheduled)
        return false;
    for (const ScheduledRecording &r : std::as_const(m_scheduled)) {
        if (r.id == recording.id)
            return false;
    }
    // Listed and stored before it is armed, because run() looks for the entry in the list when the
    // job ends.
    m_scheduled.append(recording);
    store();
    arm(recording);
    Q_EMIT changed();
    return true;
}

void Recordings::arm(const ScheduledRecording &recording)
{
    // Without a resolver, or when it finds no channel, the entry stays in the schedule but no job
    // is made for it.
    LinkProvider link = m_resolver ? m_resolver(recording) : LinkProvider();
    if (!link) {
        qCWarning(lcRecordings) << "a scheduled recording has no way to its channel";
        return;
    }
    run(recording.id, recording, std::move(link));
}

// Takes its arguments by value: the callers do not wait for it, and references would point to
// objects gone after the first suspension.
QCoro::Task<void> Recordings::run(QString id, ScheduledRecording recording, LinkProvider link)
{
    const auto alive = m_lifetime.guard();
    const QString title = recording.programme.isEmpty() ? recording.channelName : recording.programme;
    auto *job = new RecordingJob(safeFileName(title), {}, std::move(link), this);
    const QDateTime now = Clock::current().now();
    // A start already past becomes now, and only the rest is recorded. With recordFrom() at 19:58
    // and recordUntil() at 21:05 the length is 4020 s; begun at 20:30 it is 2100 s. At least one
    // second is kept, so the length is never zero or negative.
    const QDateTime from = std::max(now, recording.recordFrom());
    if (from > now)
        job->setStartAt(from);
    job->setLength(std::chrono::seconds(std::max<qint64>(1, from.secsTo(recording.recordUntil()))));
    auto running = std::make_shared<Running>();
    running->id = id;
    running->title = title;
    running->channelName = recording.channelName;
    running->job = job;
    m_running.append(running);
    // Its start (the end of a wait) changes what runs; every write is progress.
    connect(job, &RecordingJob::changed, this, [this, id, job, waiting = true]() mutable {
        if (waiting && job->phase() != RecordingJob::Phase::waiting) {
            waiting = false;
            Q_EMIT changed();
        }
        Q_EMIT progressed(id);
    });
    const QDateTime until = recording.recordUntil();
    // Set before start(), which awaits it. The lambda only calls takeTicket(), whose arguments are
    // copied into its own frame, and holding running here keeps the ticket's place valid during
    // the wait.
    job->setGate([this, running, until] { return takeTicket(running, until); });
    Q_EMIT changed();

    co_await job->start();
    if (!alive)
        co_return;
    // Given back by hand, since the job's gate still holds running until the job is deleted. Doing
    // it before the library is awaited lets a waiting recording take the connection sooner.
    running->ticket.reset();
    m_running.removeAll(running);
    // The entry goes only now, whether the job succeeded or failed. While it recorded it stayed in
    // storage, so after a restart load() arms it again if its end is still ahead. A recording from
    // recordNow(), or one dropped by stop(), is not found here.
    for (qsizetype i = 0; i < m_scheduled.size(); ++i) {
        if (m_scheduled.at(i).id == id) {
            m_scheduled.removeAt(i);
            store();
            break;
        }
    }
    if (job->phase() == RecordingJob::Phase::done && job->finalPath()) {
        DownloadEntry entry;
        entry.id = id;
        entry.kind = DownloadKind::recording;
        entry.title = title;
        // Shows the planned start, which can be earlier than the first byte when the job had to
        // wait for a connection.
        entry.subtitle = recording.channelName + QStringLiteral(" · ")
                         + from.toLocalTime().toString(QStringLiteral("d MMM yyyy, HH:mm"));
        entry.serviceId = recording.serviceId;
        entry.serviceName = recording.serviceName;
        entry.filePath = *job->finalPath();
        entry.bytes = job->bytesWritten();
        entry.duration = job->recordedSeconds();
        entry.savedAt = Clock::current().now().toLocalTime();
        // Everything needed has been copied into the entry, so the job can go before the library
        // is awaited.
        job->deleteLater();
        if (m_library) {
            try {
                co_await m_library->add(entry);
            } catch (...) {
                // The file is already under its final name, so a failure here only costs the
                // library entry; saved is still emitted.
                qCWarning(lcRecordings) << "a recording could not be put in the library";
            }
            if (!alive)
                co_return;
        }
        Q_EMIT saved(entry);
    } else {
        job->deleteLater();
    }
    Q_EMIT changed();
}

// Tries once a second to get a connection for the job. It returns with a ticket, returns without
// one when the job was stopped or deleted, or throws the refusal when the end time comes first,
// which makes the job fail with that sentence in its log.
QCoro::Task<void> Recordings::takeTicket(std::shared_ptr<Running> running, QDateTime until)
{
    const auto alive = m_lifetime.guard();
    bool told = false;
    for (;;) {
        // Leaving without a ticket opens nothing, because the job checks for a stop right after
        // its gate.
        if (!running->job || running->job->stopping())
            co_return;
        ConnectionBudget &budget = m_budget ? *m_budget : ConnectionBudget::instance();
        running->ticket = budget.tryAcquire(ConnectionUse::recording);
        if (running->ticket) {
            // Whatever the wait took comes off the length: it still ends on time.
            if (running->job && told)
                running->job->setLength(std::chrono::seconds(std::max<qint64>(1, Clock::current().now().secsTo(until))));
            co_return;
        }
        const QString sentence = budget.refusal(ConnectionUse::recording);
        // The refusal is told once for each wait, not on every try.
        if (!told) {
            told = true;
            qCInfo(lcRecordings) << "a recording waits for a free connection";
            Q_EMIT refused(running->id, sentence);
        }
        // Checked after the try, so a connection that comes free at the last moment is still
        // taken.
        if (Clock::current().now() >= until)
            throw DownloadException(sentence);
        co_await Clock::current().sleep(std::chrono::seconds(1));
        if (!alive)
            co_return;
    }
}

// A snapshot of the jobs past their wait. One that still waits for a connection in its gate has
// the waiting phase too and is left out.
QList<RunningRecording> Recordings::running() const
{
    QList<RunningRecording> out;
    for (const auto &r : std::as_const(m_running)) {
        // A scheduled one waiting for its start is not running yet.
        if (!r->job || r->job->phase() == RecordingJob::Phase::waiting)
            continue;
        out.append({r->id, r->title, r->channelName, r->job->bytesWritten(), r->job->recordedSeconds()});
    }
    return out;
}

// Stops the job and takes the entry out of the schedule, each if there is one. The job stays in
// m_running until its coroutine has unwound, and what it recorded is still saved by run().
void Recordings::stop(const QString &id)
{
    for (const auto &r : std::as_const(m_running)) {
        if (r->id == id && r->job)
            r->job->stop();
    }
    // A scheduled one is dropped at once, not when its wait next wakes.
    for (qsizetype i = 0; i < m_scheduled.size(); ++i) {
        if (m_scheduled.at(i).id == id) {
            m_scheduled.removeAt(i);
            store();
            Q_EMIT changed();
            break;
        }
    }
}

QList<ScheduledRecording> Recordings::scheduled() const
{
    return m_scheduled;
}

// True only in the recording phase, so it turns false while a job reconnects, although running()
// goes on listing it.
bool Recordings::isRecording(const QString &id) const
{
    for (const auto &r : m_running) {
        if (r->id == id && r->job && r->job->phase() == RecordingJob::Phase::recording)
            return true;
    }
    return false;
}

QList<ScheduledRecording> Recordings::dueWithin(std::chrono::hours within) const
{
    const QDateTime now = Clock::current().now();
    const QDateTime limit = now.addSecs(qint64(within.count()) * 3600);
    QList<ScheduledRecording> out;
    for (const ScheduledRecording &r : m_scheduled) {
        // Overlap with the span from now to the limit is what counts, so a recording already under
        // way is included until its end. For 2 hours the limit is 7200 s ahead.
        if (r.recordFrom() <= limit && r.recordUntil() > now)
            out.append(r);
    }
    return out;
}

// Writes the whole list each time. A failed write is only logged: the schedule in memory goes on
// working, and the next change writes it in full again.
void Recordings::store()
{
    QJsonArray array;
    for (const ScheduledRecording &r : std::as_const(m_scheduled))
        array.append(r.toJson());
    try {
        m_storage->writeText(kKey, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
    } catch (const std::exception &) {
        qCWarning(lcRecordings) << "the recording schedule could not be stored";
    }
}
