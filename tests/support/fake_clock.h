#pragma once

#include "core/clock.h"

#include <QList>

// A clock for tests: every sleep is recorded and completes on the next turn of
// the event loop, advancing the fake time by the requested amount. Installed
// for the lifetime of the object.
class FakeClock : public Clock
{
public:
    FakeClock();
    ~FakeClock() override;

    QDateTime now() const override;
    qint64 monotonicMs() const override;
    QCoro::Task<void> sleep(std::chrono::milliseconds duration) override;

    void advance(qint64 ms) { m_elapsedMs += ms; }
    void setNow(const QDateTime &now) { m_start = now; m_elapsedMs = 0; }

    // Every sleep requested so far, in milliseconds, in order.
    QList<qint64> sleeps;

private:
    QDateTime m_start;
    qint64 m_elapsedMs = 0;
};
