#include "state/parental_control.h"

#include "domain/parental.h"
#include "state/save_then_announce.h"

ParentalControl::ParentalControl(const Storage &storage, QObject *parent) : QObject(parent), m_storage(storage) {}

void ParentalControl::announce(bool lock, bool unlocked)
{
    if (lock != m_adultLock)
        emit adultLockChanged();
    if (unlocked != m_adultUnlocked)
        emit adultUnlockedChanged();
}

void ParentalControl::load()
{
    const bool lock = m_adultLock;
    m_adultLock = m_storage.loadAdultLock();
    announce(lock, m_adultUnlocked);
}

void ParentalControl::relockQuietly()
{
    const bool unlocked = m_adultUnlocked;
    m_adultUnlocked = false;
    announce(m_adultLock, unlocked);
}

bool ParentalControl::isLocked(const Category &category) const
{
    return m_adultLock && !m_adultUnlocked && isAdultEntry(category.name, category.censored);
}

bool ParentalControl::unlockAdult(const QString &pin)
{
    if (!m_storage.checkAdultPin(pin))
        return false;
    const bool unlocked = m_adultUnlocked;
    m_adultUnlocked = true;
    announce(m_adultLock, unlocked);
    emit changed();
    return true;
}

bool ParentalControl::checkPin(const QString &pin) const
{
    return m_storage.checkAdultPin(pin);
}

void ParentalControl::relockAdult()
{
    if (!m_adultUnlocked)
        return;
    relockQuietly();
    emit changed();
}

void ParentalControl::setAdultLock(bool on)
{
    const bool lock = m_adultLock, unlocked = m_adultUnlocked;
    if (on)
        m_adultUnlocked = false;
    m_adultLock = on;
    saveThenAnnounce([&] { m_storage.saveAdultLock(on); }, [&] {
        announce(lock, unlocked);
        emit changed();
    });
}

void ParentalControl::setAdultPin(const QString &pin)
{
    m_storage.saveAdultPin(pin);
    emit changed();
}
