/*
 * Keeps fake time as a start date plus elapsed milliseconds, and parks each sleeping coroutine in
 * a list until advance() or the destructor resumes it.
 */
#include "support/manual_clock.h"

#include <QCoreApplication>

#include <algorithm>

ManualClock::ManualClock()
    : m_start(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC))
{
    Clock::install(this);
}

ManualClock::~ManualClock()
{
    Clock::install(nullptr);
    while (!m_waiters.empty()) {
        // The entry is copied and removed before resuming, because the coroutine may sleep again
        // and so change the list.
        const Waiter w = m_waiters.front();
        m_waiters.erase(m_waiters.begin());
        w.handle.resume();
    }
}

QDateTime ManualClock::now() const
{
    return m_start.addMSecs(m_elapsedMs);
}

qint64 ManualClock::monotonicMs() const
{
    return m_elapsedMs;
}

QCoro::Task<void> ManualClock::sleep(std::chrono::milliseconds duration)
{
    sleeps.append(duration.count());
    co_await Awaiter{this, m_elapsedMs + duration.count()};
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = m_elapsedMs + ms;
    for (;;) {
        // The search restarts after each wake-up to catch new sleeps: under advance(100), a loop
        // sleeping 30 wakes at 30, 60 and 90.
        auto next = std::min_element(m_waiters.begin(), m_waiters.end(),
                                     [](const Waiter &a, const Waiter &b) { return a.due < b.due; });
        if (next == m_waiters.end() || next->due > target)
            break;
        const Waiter w = *next;
        m_waiters.erase(next);
        m_elapsedMs = std::max(m_elapsedMs, w.due);
        w.handle.resume();
        // Let what the wake-up started (queued calls) run before the next one.
        QCoreApplication::processEvents();
    }
    m_elapsedMs = target;
}
