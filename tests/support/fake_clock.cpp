/*
 * Keeps fake time as a start date plus one elapsed count, so wall time and monotonic time advance
 * together, and makes itself the installed Clock from construction to destruction.
 */
#include "support/fake_clock.h"

#include <QTimeZone>
#include <QTimer>
#include <QCoro/QCoroTimer>

FakeClock::FakeClock()
    : m_start(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC))
{
    Clock::install(this);
}

FakeClock::~FakeClock()
{
    Clock::install(nullptr);
}

QDateTime FakeClock::now() const
{
    return m_start.addMSecs(m_elapsedMs);
}

qint64 FakeClock::monotonicMs() const
{
    return m_elapsedMs;
}

QCoro::Task<void> FakeClock::sleep(std::chrono::milliseconds duration)
{
    sleeps.append(duration.count());
    // Time moves before the wait, so other code that runs meanwhile already sees the later time.
    m_elapsedMs += duration.count();
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
}
