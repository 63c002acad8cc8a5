/*
 * Watches for a position that stops moving, using one timer that progress does not restart.
 * Reports only note the time; when the timer fires, it either waits out the rest of the limit or
 * reports the stall.
 */
#include "screens/player/stall_watch.h"

#include "core/clock.h"

void StallWatch::arm(QObject *owner)
{
    m_owner = owner;
    m_armed = true;
    m_lastPosition = -1;
    m_lastProgressMs = Clock::current().monotonicMs();
    wait(m_limit);
}

void StallWatch::disarm()
{
    m_armed = false;
    m_timer.cancel();
}

bool StallWatch::progress(qint64 positionMs)
{
    if (!m_armed || positionMs == m_lastPosition)
        return false;
    // The first position after arming is where the stream stands, not progress.
    const bool first = m_lastPosition < 0;
    m_lastPosition = positionMs;
    if (first)
        return false;
    m_lastProgressMs = Clock::current().monotonicMs();
    return true;
}

void StallWatch::wait(std::chrono::milliseconds delay)
{
    if (!m_owner)
        return;
    m_timer.start(m_owner, delay, [this] { check(); });
}

void StallWatch::check()
{
    if (!m_armed)
        return;
    const qint64 quiet = Clock::current().monotonicMs() - m_lastProgressMs;
    if (quiet < m_limit.count()) {
        // With a limit of 8000 ms and the last movement 3000 ms ago, this waits another 5000 ms.
        wait(std::chrono::milliseconds(m_limit.count() - quiet));
        return;
    }
    // Cleared before the callback, which may arm the watch again.
    m_armed = false;
    if (m_onStall)
        m_onStall();
}
