/*
 * Keeps a cached full-screen and maximised state in step with the window behind WindowHost, and
 * works out window sizes and positions. Operations that change this state act on the host and then
 * read it back through refresh(), while window events either set one flag or trigger the same
 * read. Both paths end in store(), which signals only a real change. Without a host the window
 * operations return at once, but quitting still works.
 */
#include "core/desktop_window.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcDesktop, "pelicore.desktop")

WindowFit fitWindowTo(double width, double height)
{
    using namespace desktop;
    // Written as a negated comparison so that NaN also lands here, along with zero and negative
    // sizes.
    if (!(width > 0) || !(height > 0))
        return {kPreferredSize, kPreferredMinimum};
    const double availableWidth = width - kFitMargin;
    const double availableHeight = height - kFitMargin;
    QSize window = kPreferredSize;
    if (kPreferredSize.width() > availableWidth || availableHeight < kPreferredSize.height()) {
        // The smaller ratio keeps both sides inside. A 1024 by 600 display leaves 984 by 560; the
        // height ratio 0.8235 is below the width ratio 0.8339, so the width becomes 971.
        const double scale = std::min(availableWidth / kPreferredSize.width(), availableHeight / kPreferredSize.height());
        window = QSize(int(std::floor(kPreferredSize.width() * scale)), int(std::floor(kPreferredSize.height() * scale)));
    }
    // The minimum must not exceed the window itself, or a small display would force it larger
    // again.
    const QSize minimum(std::min(kPreferredMinimum.width(), window.width()),
                        std::min(kPreferredMinimum.height(), window.height()));
    return {window, minimum};
}

std::optional<QPoint> titleBarOnScreenPosition(const QRect &bounds, const QPoint &visibleTopLeft)
{
    // Only the offending coordinate changes: a window at (-20, 50) with the visible area starting
    // at (0, 30) moves to (0, 50). The right and bottom edges are not considered.
    if (bounds.top() < visibleTopLeft.y() || bounds.left() < visibleTopLeft.x())
        return QPoint(std::max(bounds.left(), visibleTopLeft.x()), std::max(bounds.top(), visibleTopLeft.y()));
    return std::nullopt;
}

DesktopWindow &DesktopWindow::instance()
{
    static DesktopWindow *window = new DesktopWindow; // lives as long as the process
    return *window;
}

void DesktopWindow::attach(WindowHost *host)
{
    m_host = host;
    m_attached = host != nullptr;
    if (host)
        refresh();
}

void DesktopWindow::store(bool full, bool max)
{
    if (full == m_full && max == m_max)
        return;
    // Both fields are set before the signal, so an observer reads a matching pair.
    m_full = full;
    m_max = max;
    emit changed();
}

void DesktopWindow::refresh()
{
    if (!m_host)
        return;
    store(m_host->isFullScreen(), m_host->isMaximized());
}

void DesktopWindow::onWindowEvent(WindowEvent event)
{
    switch (event) {
    case WindowEvent::EnterFullScreen:
        store(true, m_max);
        break;
    case WindowEvent::LeaveFullScreen:
        store(false, m_max);
        break;
    case WindowEvent::Maximize:
        store(m_full, true);
        break;
    case WindowEvent::Unmaximize:
        store(m_full, false);
        break;
    // These events do not say which state the window ended in, so the host is asked.
    case WindowEvent::Restore:
    case WindowEvent::Resize:
        refresh();
        break;
    }
}

void DesktopWindow::setFullscreen(bool on)
{
    if (!m_host)
        return;
    m_host->setFullScreen(on);
    refresh();
}

void DesktopWindow::toggleFullscreen()
{
    if (!m_host)
        return;
    // Asks the host and not the cached m_full, which may lag behind the window.
    setFullscreen(!m_host->isFullScreen());
}

void DesktopWindow::minimizeWindow()
{
    if (!m_host)
        return;
    if (m_host->isFullScreen()) {
        m_host->setFullScreen(false);
        refresh();
    }
    m_host->minimize();
}

void DesktopWindow::toggleMaximizeWindow()
{
    if (!m_host)
        return;
    // Full screen is left first, so the maximised state asked for next is that of the ordinary
    // window.
    if (m_host->isFullScreen())
        m_host->setFullScreen(false);
    if (m_host->isMaximized())
        m_host->unmaximize();
    else
        m_host->maximize();
    refresh();
}

void DesktopWindow::quitApp()
{
    const QString question = m_quitGuard ? m_quitGuard() : QString();
    if (!question.isEmpty()) {
        emit quitQuestion(question);
        return;
    }
    quitNow();
}

bool DesktopWindow::holdClose()
{
    const QString question = m_quitGuard ? m_quitGuard() : QString();
    if (question.isEmpty())
        return false;
    emit quitQuestion(question);
    return true;
}

void DesktopWindow::quitNow()
{
    if (m_host) {
        // An exception from the host must not keep the process from exiting.
        try {
            m_host->destroy();
        } catch (...) {
        }
    }
    if (m_exit)
        m_exit(0);
    else if (QCoreApplication::instance())
        QCoreApplication::exit(0); // main returns 0 after an orderly shutdown
    else
        std::exit(0);
}

void DesktopWindow::startDrag()
{
    if (m_host)
        m_host->startDrag();
}

void DesktopWindow::showSystemMenu(qreal x, qreal y)
{
    if (m_host)
        m_host->showSystemMenu(QPoint(int(x), int(y)));
}
