#pragma once

#include "core/clock.h"

#include <QList>

#include <coroutine>
#include <vector>

// A clock for tests that decide when time passes: every sleep is recorded and
// waits until advance() moves the fake time past its end. Sleeps still
// waiting when the clock goes are completed then, so no coroutine is left
// suspended. Installed for the lifetime of the object.
class ManualClock : public Clock
{
public:
    ManualClock();
    ~ManualClock() override;

    QDateTime now() const override;
    qint64 monotonicMs() const override;
    QCoro::Task<void> sleep(std::chrono::milliseconds duration) override;

    // Moves time forward by `ms`, completing the sleeps that end within it in
    // the order of their ends (each at its own time).
    void advance(qint64 ms);
    void setNow(const QDateTime &now) { m_start = now; }
    // Sleeps still waiting.
    int pending() const { return int(m_waiters.size()); }

    // Every sleep requested so far, in milliseconds, in order.
    QList<qint64> sleeps;

private:
    struct Waiter
    {
        qint64 due;
        std::coroutine_handle<> handle;
    };
    struct Awaiter
    {
        ManualClock *clock;
        qint64 due;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { clock->m_waiters.push_back({due, h}); }
        void await_resume() const noexcept {}
    };

    QDateTime m_start;
    qint64 m_elapsedMs = 0;
    std::vector<Waiter> m_waiters;
};
