/*
 * Decides when the full-screen controls are visible, from window changes, pointer hovering and
 * timed waits. Each wait carries a generation number, and raising the shared counter makes earlier
 * waits harmless when they wake, so only the latest one can hide the controls.
 */
#include "ui/window/window_overlay_controller.h"

#include "core/clock.h"
#include "core/desktop_window.h"

#include <QPointer>

WindowOverlayController::WindowOverlayController(QObject *parent)
    : QObject(parent)
    , m_full(DesktopWindow::instance().full())
{
    // DesktopWindow reports several kinds of change through one signal, so the handler filters for
    // full screen.
    connect(&DesktopWindow::instance(), &DesktopWindow::changed, this, &WindowOverlayController::onWindowChanged);
    if (m_full)
        reveal();
}

WindowOverlayController::~WindowOverlayController()
{
    // Raises the counter so that no pending wait counts as current any more.
    cancelTimer();
}

void WindowOverlayController::onWindowChanged()
{
    const bool full = DesktopWindow::instance().full();
    if (full == m_full)
        return;
    m_full = full;
    emit fullChanged();
    if (full) {
        reveal();
    } else {
        cancelTimer();
        setVisible(false);
    }
}

void WindowOverlayController::reveal()
{
    cancelTimer();
    setVisible(true);
    startTimer(kRevealTime);
}

void WindowOverlayController::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    cancelTimer();
    if (!hovering)
        startTimer(kHideDelay);
    else if (!m_visible)
        setVisible(true);
    emit hoveringChanged();
}

void WindowOverlayController::startTimer(std::chrono::milliseconds delay)
{
    // From generation 0, reveal() cancels to 1 and starts a wait with 2; leaving full screen
    // raises it to 3, so the wait holding 2 wakes and does nothing.
    hideAfter(delay, ++m_timerGeneration);
}

QCoro::Task<void> WindowOverlayController::hideAfter(std::chrono::milliseconds delay, quint64 generation)
{
    // Taken before the wait, because members may be read afterwards only if the controller still
    // exists.
    const auto alive = m_lifetime.guard();
    try {
        co_await Clock::current().sleep(delay);
    } catch (...) {
        co_return;
    }
    if (!alive || generation != m_timerGeneration)
        co_return;
    // A reveal that runs out under the pointer leaves the controls shown; the pointer's leaving
    // starts the next wait.
    if (!m_hovering)
        setVisible(false);
}

void WindowOverlayController::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit controlsVisibleChanged();
}
