#pragma once

#include "core/clock_timer.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <iterator>

// Tells when a stream that should be playing stopped bringing pictures: the
// engine's position is reported with every change of its state; when it has
// not moved for `limit`, `onStall` runs once and the watch disarms. One
// timer at a time, on the injectable clock.
class StallWatch
{
public:
    StallWatch(std::chrono::milliseconds limit, std::function<void()> onStall)
        : m_limit(limit), m_onStall(std::move(onStall))
    {
    }

    // Watches from now on (again): `owner` ends the timer with itself.
    void arm(QObject *owner);
    void disarm();
    bool armed() const { return m_armed; }
    // The position now; true when it counts as progress (it moved since the
    // last report after arming).
    bool progress(qint64 positionMs);

private:
    void wait(std::chrono::milliseconds delay);
    void check();

    std::chrono::milliseconds m_limit;
    std::function<void()> m_onStall;
    QPointer<QObject> m_owner;
    ClockTimer m_timer;
    bool m_armed = false;
    qint64 m_lastPosition = -1;
    qint64 m_lastProgressMs = 0;
};

// How a stalled live stream is brought back: this many attempts, each after
// its pause, then one sentence with Retry.
namespace stall {
inline constexpr std::chrono::milliseconds kLimit{8000};
// Long enough together (17 s plus the opens) for a stream server that restarts.
inline constexpr std::chrono::milliseconds kPauses[] = {std::chrono::milliseconds(0), std::chrono::milliseconds(2000),
                                                        std::chrono::milliseconds(5000), std::chrono::milliseconds(10000)};
inline constexpr int kAttempts = int(std::size(kPauses));
} // namespace stall
