#pragma once

#include "storage/storage.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// What a film, an episode or a saved download is, as the progress store
// keeps it: a key unique within its service, what the rail shows, and the
// record the program opens it from again.
struct WatchItem
{
    QString serviceId;
    QString key;      // "movie:<id>", "episode:<series>:<id>", "file:<download id>"
    QString title;
    QString subtitle;
    QString poster;
    QJsonObject source; // how it is opened again; empty: it cannot be
};

struct WatchEntry
{
    WatchItem item;
    qint64 positionMs = 0;
    qint64 durationMs = 0;
    qint64 updated = 0; // Unix seconds
    bool watched = false;

    double progress() const;
};

// Where films, episodes and saved downloads were stopped, per service, in the
// store under "watch/<service id>" (one statement per save, so a save is
// whole or not at all). A title stopped near its end counts as watched.
class WatchProgress : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    enum class Outcome { Nothing, Resume, Watched };

    // Titles kept for one service; the one stopped longest ago gives way.
    static constexpr qsizetype kMaxPerService = 200;
    // Below this there is nothing worth resuming.
    static constexpr qint64 kMinResumeMs = 10'000;
    // The last 5 % or the last two minutes count as the end.
    static constexpr double kEndShare = 0.05;
    static constexpr qint64 kEndMs = 120'000;
    static constexpr qsizetype kMaxText = 500;

    static Outcome judge(qint64 positionMs, qint64 durationMs);

    explicit WatchProgress(const Storage &storage, QObject *parent = nullptr);

    int revision() const { return m_revision; }
    // The service whose titles QML asks about (the one in use).
    void setActiveService(std::optional<QString> serviceId);
    const std::optional<QString> &activeService() const { return m_active; }

    // Notes where `item` stopped; returns what it counts as. Throws
    // StorageError when the save fails (the new state holds either way).
    Outcome record(const WatchItem &item, qint64 positionMs, qint64 durationMs, qint64 now);
    std::optional<WatchEntry> find(const QString &serviceId, const QString &key) const;
    // Where to resume; nullopt when there is nothing to resume.
    std::optional<qint64> resumePosition(const QString &serviceId, const QString &key) const;
    // Started and not finished, most recently stopped first.
    QList<WatchEntry> continueWatching(const QString &serviceId) const;
    // Every entry of a service, most recent first.
    QList<WatchEntry> entries(const QString &serviceId) const;
    void remove(const QString &serviceId, const QString &key);

    // For the service in use: 0..1 of a title begun, 1 when watched, 0 else.
    Q_INVOKABLE double progressOf(const QString &key) const;
    Q_INVOKABLE bool watchedOf(const QString &key) const;

    static QString movieKey(qint64 movieId);
    static QString episodeKey(const QString &seriesId, const QString &episodeId);
    static QString fileKey(const QString &downloadId);

signals:
    void changed();
    void revisionChanged();

private:
    QList<WatchEntry> &bucket(const QString &serviceId) const;
    void save(const QString &serviceId);

    Storage m_storage;
    std::optional<QString> m_active;
    // Read from the store at first use; most recent first.
    mutable QHash<QString, QList<WatchEntry>> m_buckets;
    int m_revision = 0;
};
