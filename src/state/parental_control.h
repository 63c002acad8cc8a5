#pragma once

#include "domain/records.h"
#include "storage/storage.h"

#include <QObject>
#include <QString>

// The adult lock: whether it is on (kept in the store), whether it is
// unlocked for this session, and the PIN (kept in the store as a digest).
// Every operation that changes something ends with exactly one changed().
class ParentalControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool adultLock READ adultLock NOTIFY adultLockChanged)
    Q_PROPERTY(bool adultUnlocked READ adultUnlocked NOTIFY adultUnlockedChanged)

public:
    explicit ParentalControl(const Storage &storage, QObject *parent = nullptr);

    bool adultLock() const { return m_adultLock; }
    bool adultUnlocked() const { return m_adultUnlocked; }

    bool isLocked(const Category &category) const;
    Q_INVOKABLE bool unlockAdult(const QString &pin);
    Q_INVOKABLE bool checkPin(const QString &pin) const;
    Q_INVOKABLE void relockAdult();
    // Turning the lock on relocks at once. Throws StorageError when the save
    // fails; the new value holds and is announced either way.
    void setAdultLock(bool on);
    // Throws StorageError when the save fails.
    void setAdultPin(const QString &pin);

signals:
    void changed();
    void adultLockChanged();
    void adultUnlockedChanged();

private:
    friend class AppState;
    // Start-up and every login; AppState's operation ends with changed().
    void load();
    void relockQuietly();

    // The notifications of the values that differ from `lock` and `unlocked`.
    void announce(bool lock, bool unlocked);

    Storage m_storage;
    bool m_adultLock = true;
    bool m_adultUnlocked = false;
};
