#pragma once

#include "core/clock.h"

#include <QPointer>
#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

// One restartable wait on the program's clock: start() replaces a running
// wait, cancel() forgets it. The action runs only while `owner` exists and the
// wait was neither restarted nor cancelled.
class ClockTimer
{
public:
    void start(QObject *owner, std::chrono::milliseconds delay, std::function<void()> action)
    {
        run(QPointer<QObject>(owner), delay, ++*m_generation, m_generation, std::move(action));
        m_active = true;
    }
    void cancel()
    {
        ++*m_generation;
        m_active = false;
    }
    // Started and neither fired nor cancelled since.
    bool isActive() const { return m_active && m_firedGeneration != *m_generation; }

private:
    QCoro::Task<void> run(QPointer<QObject> owner, std::chrono::milliseconds delay, quint64 generation,
                          std::shared_ptr<quint64> current, std::function<void()> action)
    {
        try {
            co_await Clock::current().sleep(delay);
        } catch (...) {
            co_return;
        }
        if (!owner || *current != generation)
            co_return;
        m_firedGeneration = generation;
        try {
            action();
        } catch (...) {
        }
    }

    std::shared_ptr<quint64> m_generation = std::make_shared<quint64>(0);
    quint64 m_firedGeneration = quint64(-1);
    bool m_active = false;
};
