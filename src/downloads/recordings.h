#pragma once

#include "core/connection_budget.h"
#include "core/lifetime.h"
#include "downloads/download_records.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class DownloadLibrary;
class RecordingJob;
class Storage;

// A programme to record later, as stored.
struct ScheduledRecording
{
    QString id;            // service id + ":recording:" + channel + ":" + start seconds
    QString serviceId;
    QString serviceName;
    QString channelName;
    QString programme;     // the programme's title
    QDateTime start;       // the programme's own times
    QDateTime stop;
    int marginBeforeMinutes = 2;
    int marginAfterMinutes = 5;
    // What the link resolver needs to ask the channel's link when it starts.
    QJsonObject source;

    QDateTime recordFrom() const { return start.addSecs(-60 * qint64(marginBeforeMinutes)); }
    QDateTime recordUntil() const { return stop.addSecs(60 * qint64(marginAfterMinutes)); }
    QJsonObject toJson() const;
    static std::optional<ScheduledRecording> fromJson(const QJsonObject &json);
};

// A recording that runs now, as the "In progress" list shows it.
struct RunningRecording
{
    QString id;
    QString title;
    QString channelName;
    qint64 bytes = 0;
    qint64 seconds = 0;
};

// The program's recordings of live channels: one now (until stopped or for a
// length) or a programme later with a margin before and after. Scheduled
// ones are kept in the store and fire while the program runs; every finished
// recording becomes a saved title of the kind "recording". What the guide's
// and the player's Record actions call.
class Recordings : public QObject
{
    Q_OBJECT
public:
    using LinkResolver = std::function<LinkProvider(const ScheduledRecording &)>;

    explicit Recordings(const QString &dataDir = QString(), DownloadLibrary *library = nullptr, QObject *parent = nullptr);
    ~Recordings() override;

    static Recordings &instance();
    static void setSharedDataDir(const QString &dataDir);

    void setLinkResolver(LinkResolver resolver) { m_resolver = std::move(resolver); }
    // Whose connections a recording takes a ticket from (the program's by default).
    void setBudget(ConnectionBudget *budget) { m_budget = budget; }
    // Reads the stored schedule once and arms what has not ended yet.
    void load();

    // Starts recording now; returns its id. `length` none: until stop().
    QString recordNow(const QString &channelName, const QString &programme, LinkProvider link,
                      std::optional<std::chrono::seconds> length, const QString &serviceId = QString());
    // Keeps a programme to record and arms it; false when it has ended or is scheduled already.
    bool schedule(ScheduledRecording recording);
    // Ends a running recording (what was recorded is kept) or drops a scheduled one.
    void stop(const QString &id);

    QList<ScheduledRecording> scheduled() const;
    bool isRecording(const QString &id) const;
    // The recordings that have started and not ended, oldest first.
    QList<RunningRecording> running() const;
    // Scheduled recordings that start within `within` from now: closing the
    // program then asks first.
    QList<ScheduledRecording> dueWithin(std::chrono::hours within) const;

Q_SIGNALS:
    void changed();
    // A running recording wrote more.
    void progressed(const QString &id);
    void saved(const DownloadEntry &entry);
    // A recording found the line full: the sentence to show. It waits for a
    // free connection until its end time.
    void refused(const QString &id, const QString &sentence);

private:
    struct Running;
    void arm(const ScheduledRecording &recording);
    QCoro::Task<void> run(QString id, ScheduledRecording recording, LinkProvider link);
    QCoro::Task<void> takeTicket(std::shared_ptr<Running> running, QDateTime until);
    void store();

    std::unique_ptr<Storage> m_storage;
    QPointer<DownloadLibrary> m_library;
    QPointer<ConnectionBudget> m_budget;
    QList<ScheduledRecording> m_scheduled;
    QList<std::shared_ptr<Running>> m_running;
    LinkResolver m_resolver;
    bool m_loaded = false;
    Lifetime m_lifetime;
};
