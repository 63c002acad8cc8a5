/*
 * Creates the program's main window and connects it with DesktopWindow in both directions.
 * Commands from DesktopWindow arrive as calls on the host, which changes the window's state flags
 * or geometry; events from the window pass through the host's event filter and are reported back
 * as window events. The window is sized, shown and moved into view before the host is attached,
 * and its destruction detaches and deletes the host. The host watches the window through a guarded
 * pointer, so its methods do nothing, or return an empty result, once the window is gone.
 */
#include "ui/window/quick_window_host.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QScreen>
#include <QWindowStateChangeEvent>


namespace {
// A guarded pointer: desktopMainWindow() returns nullptr again after the window has been deleted.
QPointer<QQuickWindow> g_mainWindow;
}

// Takes the window's current states as the starting point, so the first state event is compared
// with what the window really was and not with an assumed normal state.
QuickWindowHost::QuickWindowHost(QQuickWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_lastStates(window ? window->windowStates() : Qt::WindowNoState)
{
    if (window)
        window->installEventFilter(this);
}

bool QuickWindowHost::isFullScreen() const
{
    return m_window && (m_window->windowStates() & Qt::WindowFullScreen);
}

bool QuickWindowHost::isMaximized() const
{
    return m_window && (m_window->windowStates() & Qt::WindowMaximized);
}

void QuickWindowHost::setFullScreen(bool on)
{
    if (!m_window)
        return;
    // Edits a copy of the current flags rather than replacing them, so a maximized window keeps
    // its maximized flag through full screen. The minimized flag is cleared because a minimized
    // window would not show the change.
    Qt::WindowStates states = m_window->windowStates();
    states.setFlag(Qt::WindowFullScreen, on);
    states.setFlag(Qt::WindowMinimized, false);
    m_window->setWindowStates(states);
    // Setting states does not show a hidden window, so that is done separately.
    if (!m_window->isVisible())
        m_window->setVisible(true);
}

void QuickWindowHost::maximize()
{
    if (m_window)
        m_window->setWindowStates((m_window->windowStates() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void QuickWindowHost::unmaximize()
{
    // Clears both flags at once and leaves full screen as it is: Maximized | FullScreen becomes
    // FullScreen.
    if (m_window)
        m_window->setWindowStates(m_window->windowStates() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
}

void QuickWindowHost::minimize()
{
    if (m_window)
        m_window->showMinimized();
}

QRect QuickWindowHost::bounds() const
{
    return m_window ? m_window->frameGeometry() : QRect();
}

void QuickWindowHost::move(const QPoint &topLeft)
{
    if (m_window)
        m_window->setPosition(topLeft);
}

void QuickWindowHost::destroy()
{
    if (m_window) {
        // Must be set before close(), which delivers its Close event to eventFilter at once;
        // otherwise the program's own closing could be held back by holdClose().
        m_closing = true;
        m_window->close();
        // Closing only hides the window here; destroy() also releases its native resources. The
        // C++ object stays until its owner deletes it.
        m_window->destroy();
    }
}

void QuickWindowHost::startDrag()
{
    if (m_window)
        m_window->startSystemMove();
}

void QuickWindowHost::showSystemMenu(const QPoint &at)
{
    // X11 and Wayland have no system window menu we can open from here.
    Q_UNUSED(at);
}

QuickWindowHost::~QuickWindowHost()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

bool QuickWindowHost::eventFilter(QObject *watched, QEvent *event)
{
    if (m_window && watched == m_window.data()) {
        auto &state = DesktopWindow::instance();
        if (event->type() == QEvent::WindowStateChange) {
            const Qt::WindowStates now = m_window->windowStates();
            const Qt::WindowStates before = m_lastStates;
            // Remembered before anything is reported, so a handler that changes the window again
            // is compared with the newest states.
            m_lastStates = now;
            // Only flags that flipped are reported. From Maximized to Maximized | FullScreen
            // yields EnterFullScreen alone; from FullScreen to no state yields LeaveFullScreen and
            // then Restore.
            if ((now & Qt::WindowFullScreen) && !(before & Qt::WindowFullScreen))
                state.onWindowEvent(DesktopWindow::WindowEvent::EnterFullScreen);
            else if (!(now & Qt::WindowFullScreen) && (before & Qt::WindowFullScreen))
                state.onWindowEvent(DesktopWindow::WindowEvent::LeaveFullScreen);
            if ((now & Qt::WindowMaximized) && !(before & Qt::WindowMaximized))
                state.onWindowEvent(DesktopWindow::WindowEvent::Maximize);
            else if (!(now & Qt::WindowMaximized) && (before & Qt::WindowMaximized))
                state.onWindowEvent(DesktopWindow::WindowEvent::Unmaximize);
            // Tested on its own, not as an edge, so coming back from minimized to normal reports
            // Restore although neither flag above changed.
            if (now == Qt::WindowNoState)
                state.onWindowEvent(DesktopWindow::WindowEvent::Restore);
        } else if (event->type() == QEvent::Resize) {
            state.onWindowEvent(DesktopWindow::WindowEvent::Resize);
        } else if (event->type() == QEvent::Close && !m_closing && state.host() == this && state.holdClose()) {
            // The window manager's close asks first, as the program's own Close does.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QQuickWindow *desktopMainWindow()
{
    return g_mainWindow;
}

QQuickWindow *initDesktopWindow()
{
    // The preferred sizes hold unless a screen with a usable area is found below.
    WindowFit fit{desktop::kPreferredSize, desktop::kPreferredMinimum};
    std::optional<QRect> visible;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out panels and docks; if it is reported empty, the whole
        // screen measured from the origin is used.
        QRect area = screen->availableGeometry();
        if (area.isEmpty())
            area = QRect(QPoint(0, 0), screen->size());
        if (!area.isEmpty()) {
            fit = fitWindowTo(area.size());
            visible = area;
        }
    }

    auto *window = new QQuickWindow;
    window->setTitle(QStringLiteral("Pelicore"));
    window->setColor(Qt::black);
    window->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint);
    window->setMinimumSize(fit.minimum);
    window->resize(fit.window);
    // A 1920x1080 area at the origin has its integer centre at (959, 539), so a 1280x720 window is
    // placed at (319, 179).
    if (visible)
        window->setPosition(visible->center() - QPoint(fit.window.width() / 2, fit.window.height() / 2));
    window->show();
    window->requestActivate();

    // Not a child of the window: QQuickWindow deletes its children before the
    // last window events of its destruction arrive.
    auto *host = new QuickWindowHost(window);
    // Moves the window only when the check returns a corrected position; no value means that it
    // can stay where it is.
    if (const auto moveTo = titleBarOnScreenPosition(host->bounds(), visible ? visible->topLeft() : QPoint(0, 0)))
        host->move(*moveTo);

    DesktopWindow::instance().attach(host);
    // The guarded pointer is already empty when destroyed is emitted, so the host's destructor
    // does not touch the dying window. The comparison keeps a host attached later from being
    // detached by mistake.
    QObject::connect(window, &QObject::destroyed, [host] {
        if (DesktopWindow::instance().host() == host)
            DesktopWindow::instance().attach(nullptr);
        delete host;
    });
    g_mainWindow = window;
    return window;
}
