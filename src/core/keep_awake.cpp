/*
 * Turns a set of named holders into one display switch. hold and release edit the set and then
 * call apply, which switches on at once but switches off only after a delayed coroutine reports
 * back. A generation number ties each wait to the release that started it, so a wait overtaken by
 * a new holder changes nothing.
 */
#include "core/keep_awake.h"

#include "core/clock.h"
#include "core/platform.h"

#include <QCoro/QCoroTask>

namespace {

QCoro::Task<void> releaseLater(quint64 generation)
{
    try {
        co_await Clock::current().sleep(std::chrono::milliseconds(KeepAwake::kReleaseDelayMs));
        KeepAwake::instance().releaseTimerFired(generation);
    } catch (...) {
    }
}

} // namespace

KeepAwake &KeepAwake::instance()
{
    static KeepAwake keepAwake;
    return keepAwake;
}

void KeepAwake::hold(const QString &name)
{
    // Holds are not counted: a name held twice is gone after one release.
    if (m_holders.contains(name))
        return;
    m_holders.insert(name);
    apply();
}

void KeepAwake::release(const QString &name)
{
    if (!m_holders.remove(name))
        return;
    apply();
}

void KeepAwake::apply()
{
    if (!m_holders.isEmpty()) {
        if (m_pendingRelease) {
            m_pendingRelease = false;
            ++m_timerGeneration; // the running wait no longer counts
        }
        switchTo(true);
        return;
    }
    if (m_on && !m_pendingRelease) {
        m_pendingRelease = true;
        releaseLater(++m_timerGeneration);
    }
}

void KeepAwake::releaseTimerFired(quint64 generation)
{
    // From a fresh start, a release begins wait 1 and a hold one second later raises the number to
    // 2, so wait 1 is ignored.
    if (generation != m_timerGeneration || !m_pendingRelease)
        return;
    m_pendingRelease = false;
    if (m_holders.isEmpty())
        switchTo(false);
}

void KeepAwake::switchTo(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    try {
        if (m_switch)
            m_switch(on);
        else
            platform::setDisplayKeepAwake(on);
    } catch (...) {
    }
}

void KeepAwake::setSwitchForTesting(std::function<void(bool)> sw)
{
    m_switch = std::move(sw);
}

void KeepAwake::resetForTesting()
{
    m_holders.clear();
    m_on = false;
    m_pendingRelease = false;
    ++m_timerGeneration;
}
