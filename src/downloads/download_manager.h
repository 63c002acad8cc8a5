#pragma once

#include "core/connection_budget.h"
#include "core/lifetime.h"
#include "downloads/download_job.h"
#include "downloads/download_records.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DownloadLibrary;
class Storage;

// Where a download in the queue stands.
enum class QueuedState { queued, running, paused, failed };

QString queuedStateName(QueuedState state);

// One title in the download queue, as stored (the link itself never is: it
// is asked afresh on every run).
struct QueuedDownload
{
    DownloadRequest request;   // its linkProvider is empty after a restart
    // What the link resolver needs to ask the service again after a restart
    // (the title's record); opaque here.
    QJsonObject source;
    // The file the job writes (its part file sits beside it), once chosen.
    QString finalPath;
    QueuedState state = QueuedState::queued;
    // The last failure in words, for a failed download.
    QString message;
    // The share of the file already kept (0–1) when it stopped; -1 unknown.
    double keptFraction = -1;

    QJsonObject toJson() const;
    static std::optional<QueuedDownload> fromJson(const QJsonObject &json);
};

// The program-wide download queue: runs at most maxRunning() downloads at
// once (and no more than the connection budget allows), pauses, resumes and
// cancels them, keeps the queue in the store so that it continues after a
// restart (each job resumes from its part file), and records every finished
// file in the library. Owned by the downloads layer, not by any screen.
class DownloadManager : public QObject
{
    Q_OBJECT
public:
    // Makes the link provider of a download whose own one is gone (after a
    // restart), from its stored source; an empty function when the service
    // it came from is not the one in use.
    using LinkResolver = std::function<LinkProvider(const QueuedDownload &)>;

    // `dataDir` as for Storage; `library` receives finished files (the shared one when null).
    explicit DownloadManager(const QString &dataDir = QString(), DownloadLibrary *library = nullptr,
                             QObject *parent = nullptr);
    ~DownloadManager() override;

    static DownloadManager &instance();
    // Chooses the data folder of the shared manager; call before instance() is first used.
    static void setSharedDataDir(const QString &dataDir);

    void setLinkResolver(LinkResolver resolver) { m_resolver = std::move(resolver); }
    // Downloads running at once (1 by default).
    void setMaxRunning(int count);
    int maxRunning() const { return m_maxRunning; }
    // The budget every download takes a ticket from (the shared one by default).
    void setBudget(ConnectionBudget *budget);
    // Tick period of the jobs (tests).
    void setTickInterval(std::chrono::milliseconds interval) { m_tick = interval; }

    // Reads the stored queue once; what was running or queued starts again
    // (resuming from its part file), what was paused or failed waits.
    void load();
    bool isLoaded() const { return m_loaded; }

    // Adds a title at the end of the queue; false when it is queued already.
    // `finalPath`: a part file already written for it (a download handed over
    // by the progress screen), continued instead of starting over.
    bool enqueue(DownloadRequest request, QJsonObject source = {}, QString finalPath = {});
    bool contains(const QString &id) const;

    void pause(const QString &id);
    void resume(const QString &id);
    // Stops the download and throws its part file away.
    void cancel(const QString &id);
    // Pauses the download started last, to free its connection for watching;
    // false when no download is running.
    bool pauseOneForRoom();

    // Every title not yet saved, in queue order.
    QList<QueuedDownload> items() const;
    int count() const { return int(m_items.size()); }
    int runningCount() const;
    // The running job of a title, null when it does not run.
    DownloadJob *job(const QString &id) const;
    // Why a queued title waits ("Waiting for a free connection."), empty otherwise.
    QString waitingReason(const QString &id) const;

Q_SIGNALS:
    // The queue changed (added, removed, state).
    void changed();
    // A running job moved on (progress, speed); many per second.
    void progressed(const QString &id);
    // A title was saved and recorded in the library.
    void saved(const DownloadEntry &entry);

private:
    struct Item;
    Item *find(const QString &id) const;
    void pump();
    QCoro::Task<void> runItem(QString id);
    void store();
    void removeItem(const QString &id);

    std::unique_ptr<Storage> m_storage;
    QPointer<DownloadLibrary> m_library;
    QPointer<ConnectionBudget> m_budget;
    QList<std::shared_ptr<Item>> m_items;
    LinkResolver m_resolver;
    int m_maxRunning = 1;
    bool m_loaded = false;
    bool m_pumping = false;
    bool m_yielding = false;
    std::chrono::milliseconds m_tick{500};
    Lifetime m_lifetime;
};
