#include "core/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTimer>

#include <coroutine>
#include <memory>

namespace {
Clock *g_installed = nullptr;

// A wait on a timer that the application's end cuts short. A coroutine left
// suspended when the program ends is never freed; so when the application
// object goes, every wait still running completes at once and the waiting
// code (which checks its owner after every wait) finishes. Waits started
// after that stay suspended rather than risk looping for ever. UI thread only.
class TimerSleep
{
public:
    explicit TimerSleep(std::chrono::milliseconds duration) : m_duration(duration) {}

    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_handle = handle;
        m_timer = std::make_shared<QTimer>();
        m_timer->setSingleShot(true);
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { wake(); });
        if (!s_ending) {
            pending().insert(this);
            wakeAllAtExit();
        }
        m_timer->start(m_duration);
    }
    void await_resume() const {}

private:
    static QSet<TimerSleep *> &pending()
    {
        static QSet<TimerSleep *> sleeps;
        return sleeps;
    }
    static void wakeAllAtExit()
    {
        static bool installed = false;
        if (installed || !QCoreApplication::instance())
            return;
        installed = true;
        qAddPostRoutine([] {
            s_ending = true;
            while (!pending().isEmpty())
                (*pending().begin())->wake();
        });
    }
    void wake()
    {
        pending().remove(this);
        m_timer->stop();
        m_handle.resume(); // may end the frame that holds this object
    }

    static inline bool s_ending = false;
    std::chrono::milliseconds m_duration;
    std::coroutine_handle<> m_handle;
    std::shared_ptr<QTimer> m_timer;
};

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
    TimerSleep wait(duration);
    co_await wait;
}

Clock &Clock::current()
{
    return g_installed ? *g_installed : systemClock();
}

void Clock::install(Clock *clock)
{
    g_installed = clock;
}
