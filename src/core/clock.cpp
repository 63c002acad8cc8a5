#include "core/clock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QCoro/QCoroTimer>

namespace {
Clock *g_installed = nullptr;

Clock &systemClock()
{
    static Clock clock;
    return clock;
}
} // namespace

QDateTime Clock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

qint64 Clock::monotonicMs() const
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

QCoro::Task<void> Clock::sleep(std::chrono::milliseconds duration)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

Clock &Clock::current()
{
    return g_installed ? *g_installed : systemClock();
}

void Clock::install(Clock *clock)
{
    g_installed = clock;
}
