#pragma once

#include "storage/storage.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The channels watched last, per service, newest first, in the store under
// "recent_channels/<service id>".
class RecentChannels : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static constexpr qsizetype kMax = 20;

    explicit RecentChannels(const Storage &storage, QObject *parent = nullptr);

    int revision() const { return m_revision; }
    // The channel started playing: it moves to the front. Throws StorageError
    // when the save fails (the new list holds either way).
    void note(const QString &serviceId, qint64 channelId);
    QList<qint64> ids(const QString &serviceId) const;
    void remove(const QString &serviceId, qint64 channelId);

signals:
    void changed();
    void revisionChanged();

private:
    QList<qint64> &bucket(const QString &serviceId) const;
    void save(const QString &serviceId);

    Storage m_storage;
    mutable QHash<QString, QList<qint64>> m_buckets;
    int m_revision = 0;
};
