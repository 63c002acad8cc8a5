#pragma once

#include "storage/storage.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// A programme the user wants to be told of when it starts.
struct Reminder
{
    qint64 channelId = 0;
    QString channelName;
    QString title;
    qint64 start = 0; // Unix seconds
    qint64 stop = 0;

    bool operator==(const Reminder &o) const { return channelId == o.channelId && start == o.start; }
};

// The reminders of the service in use, kept in the store per service.
// Nothing happens while no service is in use. Every change ends with exactly
// one changed().
class Reminders : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    // Reminders kept for one service; a programme long over is dropped.
    static constexpr qsizetype kMax = 500;
    static constexpr qint64 kKeepAfterStart = 3600;

    explicit Reminders(const Storage &storage, QObject *parent = nullptr);

    const QList<Reminder> &list() const { return m_list; }
    int revision() const { return m_revision; }
    bool has(qint64 channelId, qint64 start) const;
    // Adds or removes; returns whether it is set now. Throws StorageError
    // when the save fails (the new list holds either way).
    bool toggle(const Reminder &reminder);
    void remove(qint64 channelId, qint64 start);
    // The earliest reminder starting at or after `from`, if any.
    std::optional<Reminder> next(qint64 from) const;
    // The reminders starting in [from, to).
    QList<Reminder> startingIn(qint64 from, qint64 to) const;

    // The list of the service now in use (none: empty); read from the store,
    // dropping those long over.
    void adopt(std::optional<QString> serviceId, qint64 now);

signals:
    void changed();
    void revisionChanged();

private:
    void save();
    QString key() const;

    Storage m_storage;
    std::optional<QString> m_serviceId;
    QList<Reminder> m_list; // sorted by start
    int m_revision = 0;
};
