#pragma once

#include <QDateTime>
#include <QPointer>
#include <QCoro/QCoroTask>

#include <chrono>

// The one source of time and of fixed waits. Everything that waits for a fixed
// time (retry pauses, link waits, debounces) calls Clock::current().sleep(), so
// tests can install a fake clock, assert the exact waits and never sleep.
class Clock
{
public:
    virtual ~Clock() = default;

    // Wall-clock time (UTC based QDateTime).
    virtual QDateTime now() const;
    // Milliseconds on a monotonic scale; only differences mean something.
    virtual qint64 monotonicMs() const;
    // Completes after the given time; never throws.
    virtual QCoro::Task<void> sleep(std::chrono::milliseconds duration);

    // The clock in use; the system clock unless a test installed another.
    static Clock &current();
    // Installs a clock (nullptr restores the system clock). The caller keeps ownership.
    static void install(Clock *clock);
};
