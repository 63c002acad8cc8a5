/*
 * Runs the download queue: picks the items that may start, drives one DownloadJob for each and
 * stores the queue as JSON so that it survives a restart. pump() walks m_items in order and hands
 * what may start to runItem(), a coroutine that follows the job to its end, passes a finished file
 * to the library or writes the outcome back into the item, and then calls pump() again. An item
 * counts as running while its `job` is set; pause() and cancel() only ask that job to stop and
 * leave the bookkeeping to runItem(). load() comes first: pump() starts nothing before it, and
 * store() writes the whole list from memory.
 */
#include "downloads/download_manager.h"

#include "core/clock.h"
#include "downloads/download_library.h"
#include "storage/storage.h"

#include <algorithm>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcManager, "pelicore.downloads.queue")

namespace {

const QString kKey = QStringLiteral("pelicore_download_queue");
// A season is well below this; a stored queue above it is not ours.
constexpr int kMaxQueued = 1000;
// A function and not a constant, so that the text is translated when it is needed, with the
// translator installed by then.
QString kNoLink() { return QCoreApplication::translate("Downloads", "Connect to the service this title came from to continue it."); }

QString sharedDataDir;

QueuedState stateFromName(const QString &name)
{
    if (name == QLatin1String("paused"))
        return QueuedState::paused;
    // What was running when the program ended runs again, and so does what
    // had stopped on a failure (a network loss): a new start is a new try.
    return QueuedState::queued;
}

// Reads untrusted text leniently: a missing key or a value of another type gives an empty string,
// and a long one is cut to 4096 UTF-16 units.
QString text(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    return v.isString() ? v.toString().left(4096) : QString();
}

} // namespace

QString queuedStateName(QueuedState state)
{
    switch (state) {
    case QueuedState::queued: return QStringLiteral("queued");
    case QueuedState::running: return QStringLiteral("running");
    case QueuedState::paused: return QStringLiteral("paused");
    case QueuedState::failed: return QStringLiteral("failed");
    }
    // Reached only by a value outside the enum; without a `default`, compilers can warn when a new
    // state lacks its name.
    return QString();
}

// The link provider is a function and cannot be written, so after a restart runItem() gets a new
// one from m_resolver.
QJsonObject QueuedDownload::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("id"), request.id);
    json.insert(QStringLiteral("kind"), downloadKindName(request.kind));
    json.insert(QStringLiteral("title"), request.title);
    json.insert(QStringLiteral("subtitle"), request.subtitle);
    json.insert(QStringLiteral("poster"), request.poster.value_or(QString()));
    json.insert(QStringLiteral("service_id"), request.serviceId);
    json.insert(QStringLiteral("service_name"), request.serviceName);
    json.insert(QStringLiteral("source"), source);
    json.insert(QStringLiteral("final_path"), finalPath);
    json.insert(QStringLiteral("state"), queuedStateName(state));
    json.insert(QStringLiteral("message"), message);
    // A negative fraction means unknown and is left out; fromJson() reads the missing key back as
    // -1.
    if (keptFraction >= 0)
        json.insert(QStringLiteral("kept_fraction"), keptFraction);
    return json;
}

// Only a missing id rejects the item, since everything else finds it by id; other fields fall back
// to a default.
std::optional<QueuedDownload> QueuedDownload::fromJson(const QJsonObject &json)
{
    QueuedDownload d;
    d.request.id = text(json, "id");
    if (d.request.id.isEmpty())
        return std::nullopt;
    d.request.kind = downloadKindFromName(text(json, "kind"));
    d.request.title = text(json, "title");
    if (d.request.title.isEmpty())
        d.request.title = QStringLiteral("Untitled");
    d.request.subtitle = text(json, "subtitle");
    const QString poster = text(json, "poster");
    if (!poster.isEmpty())
        d.request.poster = poster;
    d.request.serviceId = text(json, "service_id");
    d.request.serviceName = text(json, "service_name");
    d.source = json.value(QLatin1String("source")).toObject();
    d.finalPath = text(json, "final_path");
    // Only a file in the download folder is ever continued: a stored path
    // elsewhere is not ours to write.
    if (!d.finalPath.isEmpty() && !d.finalPath.startsWith(DownloadLibrary::folderPath() + QLatin1Char('/')))
        d.finalPath.clear();
    d.state = stateFromName(text(json, "state"));
    d.message = text(json, "message");
    const double kept = json.value(QLatin1String("kept_fraction")).toDouble(-1);
    // A value outside 0 to 1 counts as unknown: 0.4 stays, 1.7 becomes -1.
    d.keptFraction = kept >= 0 && kept <= 1 ? kept : -1;
    return d;
}

// Shared pointers in m_items hold the items, so an Item keeps its address when the list grows.
// `job` turns null by itself when the job is deleted. `ticket` holds the item's place in the
// connection budget until it is reset, and `cancelRequested` outlives the call to cancel() until
// runItem() sees how the job ended.
struct DownloadManager::Item
{
    QueuedDownload data;
    QPointer<DownloadJob> job;
    ConnectionBudget::TicketPtr ticket;
    QString waiting;
    bool cancelRequested = false;
};

DownloadManager::DownloadManager(const QString &dataDir, DownloadLibrary *library, QObject *parent)
    : QObject(parent)
    , m_storage(std::make_unique<Storage>(dataDir))
    , m_library(library ? library : &DownloadLibrary::instance())
{
    setBudget(&ConnectionBudget::instance());
}

DownloadManager::~DownloadManager()
{
    // Ended before the jobs are deleted, so that a runItem() waiting on one of them finds `alive`
    // false and returns without touching the manager.
    m_lifetime.end();
    // Running jobs are resumable: their part files stay for the next start,
    // and the stored queue still lists them.
    for (const auto &item : std::as_const(m_items)) {
        if (item->job)
            delete item->job.data();
    }
}

DownloadManager &DownloadManager::instance()
{
    static DownloadManager *manager = new DownloadManager(sharedDataDir);
    return *manager;
}

void DownloadManager::setSharedDataDir(const QString &dataDir)
{
    sharedDataDir = dataDir;
}

void DownloadManager::setMaxRunning(int count)
{
    count = std::clamp(count, 1, 8);
    if (count == m_maxRunning)
        return;
    m_maxRunning = count;
    pump();
}

// Without a budget, only m_maxRunning limits the number of jobs. The old budget is disconnected so
// that it no longer triggers pump().
void DownloadManager::setBudget(ConnectionBudget *budget)
{
    if (m_budget)
        disconnect(m_budget, nullptr, this, nullptr);
    m_budget = budget;
    // Put off to the event loop because the signal can come while pump() is taking a ticket; a
    // direct call would then be swallowed by m_pumping.
    if (m_budget)
        connect(m_budget, &ConnectionBudget::changed, this, [this]() { QTimer::singleShot(0, this, &DownloadManager::pump); });
}

void DownloadManager::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // Missing or broken text gives an empty array, so the queue simply starts empty.
    const QJsonArray array = QJsonDocument::fromJson(m_storage->readText(kKey).value_or(QString()).toUtf8()).array();
    for (const QJsonValue &value : array) {
        if (m_items.size() >= kMaxQueued)
            break;
        if (!value.isObject())
            continue;
        std::optional<QueuedDownload> d = QueuedDownload::fromJson(value.toObject());
        // Ids must be unique because find() returns the first match; of two stored items with one
        // id, the earlier is kept.
        if (!d || contains(d->request.id))
            continue;
        auto item = std::make_shared<Item>();
        item->data = std::move(*d);
        m_items.append(item);
    }
    Q_EMIT changed();
    pump();
}

// Refuses an empty id, one already queued and a full queue. The item is stored before pump() runs,
// and its job may already have started when this returns.
bool DownloadManager::enqueue(DownloadRequest request, QJsonObject source, QString finalPath)
{
    if (request.id.isEmpty() || contains(request.id) || m_items.size() >= kMaxQueued)
        return false;
    auto item = std::make_shared<Item>();
    item->data.request = std::move(request);
    item->data.source = std::move(source);
    item->data.finalPath = std::move(finalPath);
    m_items.append(item);
    store();
    Q_EMIT changed();
    pump();
    return true;
}

bool DownloadManager::contains(const QString &id) const
{
    return find(id) != nullptr;
}

DownloadManager::Item *DownloadManager::find(const QString &id) const
{
    for (const auto &item : m_items) {
        if (item->data.request.id == id)
            return item.get();
    }
    return nullptr;
}

void DownloadManager::pause(const QString &id)
{
    Item *item = find(id);
    if (!item)
        return;
    if (item->job) {
        // Only a request: the state becomes `paused` and the queue is stored when runItem()
        // resumes after the job has ended.
        item->job->pause();
        return;
    }
    if (item->data.state == QueuedState::queued) {
        item->data.state = QueuedState::paused;
        store();
        Q_EMIT changed();
    }
}

void DownloadManager::resume(const QString &id)
{
    Item *item = find(id);
    // A failed item may be resumed as well as a paused one; while a job is still attached, even
    // one that is stopping, nothing happens.
    if (!item || item->job || (item->data.state != QueuedState::paused && item->data.state != QueuedState::failed))
        return;
    item->data.state = QueuedState::queued;
    item->data.message.clear();
    store();
    Q_EMIT changed();
    pump();
}

void DownloadManager::cancel(const QString &id)
{
    Item *item = find(id);
    if (!item)
        return;
    if (item->job) {
        // Remembered apart from the job's phase: if the job fails or pauses before the cancel
        // takes hold, runItem() still removes the item. A job that reached `done` is still saved.
        item->cancelRequested = true;
        item->job->cancel();
        return;
    }
    // Not running: its part file (if any) goes now.
    if (!item->data.finalPath.isEmpty()) {
        const QString part = partPathFor(item->data.finalPath);
        QFile::remove(part);
        QFile::remove(DownloadJob::resumeNotePath(part));
    }
    removeItem(id);
}

bool DownloadManager::pauseOneForRoom()
{
    // Searched from the back, so the items that came first keep running: with A and B running and
    // C queued, B is paused.
    for (auto it = m_items.crbegin(); it != m_items.crend(); ++it) {
        if ((*it)->job) {
            // The room it leaves is for the caller: nothing queued starts in
            // it before the caller has taken its ticket (a later turn).
            m_yielding = true;
            (*it)->job->pause();
            QTimer::singleShot(0, this, [this]() {
                m_yielding = false;
                pump();
            });
            return true;
        }
    }
    return false;
}

QList<QueuedDownload> DownloadManager::items() const
{
    QList<QueuedDownload> out;
    out.reserve(m_items.size());
    for (const auto &item : m_items)
        out.append(item->data);
    return out;
}

int DownloadManager::runningCount() const
{
    int n = 0;
    for (const auto &item : m_items)
        n += item->job ? 1 : 0;
    return n;
}

DownloadJob *DownloadManager::job(const QString &id) const
{
    Item *item = find(id);
    return item ? item->job.data() : nullptr;
}

QString DownloadManager::waitingReason(const QString &id) const
{
    Item *item = find(id);
    return item && item->data.state == QueuedState::queued && !item->job ? item->waiting : QString();
}

// Starts queued items from the front until the limit or the budget stops it, and notes for the
// rest why they wait. With a limit of 2, one job running and three items queued, the first gets a
// ticket and the other two wait for their turn. runItem() runs at once up to its first wait and
// emits signals on the way, so m_pumping keeps a slot from starting a second walk inside this one.
void DownloadManager::pump()
{
    if (m_pumping || !m_loaded || m_yielding)
        return;
    m_pumping = true;
    int running = runningCount();
    bool changedWaiting = false;
    for (const auto &item : std::as_const(m_items)) {
        if (item->data.state != QueuedState::queued || item->job)
            continue;
        QString waiting;
        if (running >= m_maxRunning) {
            waiting = QCoreApplication::translate("Downloads", "Waiting for its turn.");
        } else {
            ConnectionBudget::TicketPtr ticket = m_budget ? m_budget->tryAcquire(ConnectionUse::download) : nullptr;
            // A refusal does not end the loop: the items behind also get their reason.
            if (m_budget && !ticket) {
                waiting = m_budget->refusal(ConnectionUse::download);
            } else {
                item->ticket = std::move(ticket);
                ++running;
                runItem(item->data.request.id);
            }
        }
        if (item->waiting != waiting) {
            item->waiting = waiting;
            changedWaiting = true;
        }
    }
    // Cleared before changed(), so that a slot may cause another pass.
    m_pumping = false;
    if (changedWaiting)
        Q_EMIT changed();
}

// `id` is taken by value because the coroutine outlives the caller's string. Whatever is reached
// through `this` after a wait needs the check of `alive` first.
QCoro::Task<void> DownloadManager::runItem(QString id)
{
    const auto alive = m_lifetime.guard();
    Item *item = find(id);
    if (!item)
        co_return;
    LinkProvider provider = item->data.request.linkProvider;
    if (!provider && m_resolver)
        provider = m_resolver(item->data);
    if (!provider) {
        // The place taken by pump() is given back, since no job will use it.
        item->ticket.reset();
        item->data.state = QueuedState::failed;
        item->data.message = kNoLink();
        store();
        Q_EMIT changed();
        co_return;
    }
    auto *job = new DownloadJob(item->data.request.fileStem(), item->data.request.headers, provider, this);
    job->setResumable(true);
    job->setTargetPath(item->data.finalPath);
    job->setTickInterval(m_tick);
    item->job = job;
    item->waiting.clear();
    item->data.state = QueuedState::running;
    item->data.message.clear();
    store();
    Q_EMIT changed();
    connect(job, &DownloadJob::changed, this, [this, id, job]() {
        // Looked up at each signal because the item may have been removed, or given another job,
        // since the connection was made.
        Item *current = find(id);
        if (!current || current->job != job)
            return;
        // The name is kept as soon as it is chosen, so a restart finds the part file.
        if (job->finalPath() && *job->finalPath() != current->data.finalPath) {
            current->data.finalPath = *job->finalPath();
            store();
        }
        Q_EMIT progressed(id);
    });

    co_await job->start();
    if (!alive)
        co_return;
    // Looked up again: the item may have left the list during the wait, and the old pointer would
    // then dangle.
    item = find(id);
    // The outcome is read before dispose() shuts the job down.
    const DownloadPhase phase = job->phase();
    const bool paused = job->wasPaused();
    const QString failure = job->failure();
    const std::optional<double> kept = job->progress();
    job->dispose();
    // The job is freed only back in the event loop, so the entry below can still be filled from
    // it; nothing may read it after the next co_await.
    job->deleteLater();
    if (!item)
        co_return;
    item->job = nullptr;
    item->ticket.reset();

    if (phase == DownloadPhase::done) {
        DownloadEntry entry;
        entry.id = item->data.request.id;
        entry.kind = item->data.request.kind;
        entry.title = item->data.request.title;
        entry.subtitle = item->data.request.subtitle;
        entry.poster = item->data.request.poster;
        entry.serviceId = item->data.request.serviceId;
        entry.serviceName = item->data.request.serviceName;
        entry.filePath = job->finalPath().value_or(QString());
        entry.bytes = job->bytesReceived();
        entry.duration = job->runtimeSeconds();
        entry.resolution = job->resolution();
        entry.sourceHost = job->host();
        entry.savedAt = Clock::current().now().toLocalTime();
        // `item` must not be used from here on, as the list no longer holds it; `entry` has copies
        // of all that is needed.
        removeItem(id);
        if (m_library) {
            try {
                co_await m_library->add(entry);
            } catch (...) {
                // The video itself is on disk, so a list that could not be stored does not keep
                // saved() from being emitted.
                qCWarning(lcManager) << "a saved download could not be recorded";
            }
            // Checked again because the manager may have been destroyed while the library was
            // working.
            if (!alive)
                co_return;
        }
        Q_EMIT saved(entry);
    } else if (item->cancelRequested || (phase == DownloadPhase::cancelled && !paused)) {
        removeItem(id);
    } else {
        item->data.state = paused ? QueuedState::paused : QueuedState::failed;
        // Held within 0 to 1 so that fromJson() accepts it after a restart: a progress of 1.03 is
        // kept as 1, an unknown one as -1.
        item->data.keptFraction = kept ? std::clamp(*kept, 0.0, 1.0) : -1;
        item->data.message = paused ? QString() : failure;
        store();
        Q_EMIT changed();
    }
    // The place this item left can now go to the next one; while pauseOneForRoom() is yielding,
    // the call does nothing and its timer pumps later.
    pump();
}

void DownloadManager::removeItem(const QString &id)
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i)->data.request.id == id) {
            m_items.removeAt(i);
            break;
        }
    }
    store();
    Q_EMIT changed();
}

// Writes the whole queue in list order, which is also the order in which items start after a
// restart.
void DownloadManager::store()
{
    QJsonArray array;
    for (const auto &item : std::as_const(m_items))
        array.append(item->data.toJson());
    try {
        m_storage->writeText(kKey, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
    } catch (const std::exception &) {
        // The queue still runs; it is only not kept for the next start.
        qCWarning(lcManager) << "the download queue could not be stored";
    }
}
