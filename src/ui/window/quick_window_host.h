#pragma once

#include "core/desktop_window.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <QQuickWindow>

// The desktop window facility over the program's one frameless QQuickWindow.
class QuickWindowHost : public QObject, public WindowHost
{
    Q_OBJECT
public:
    explicit QuickWindowHost(QQuickWindow *window, QObject *parent = nullptr);
    ~QuickWindowHost() override;

    bool isFullScreen() const override;
    bool isMaximized() const override;
    void setFullScreen(bool on) override;
    void maximize() override;
    void unmaximize() override;
    void minimize() override;
    QRect bounds() const override;
    void move(const QPoint &topLeft) override;
    void destroy() override;
    void startDrag() override;
    void showSystemMenu(const QPoint &at) override;

    QWindow *window() const { return m_window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A QWindow pointer: events still arrive while QQuickWindow is being destroyed.
    QPointer<QWindow> m_window;
    Qt::WindowStates m_lastStates;
    // Set while the program closes the window itself: that close is not asked about.
    bool m_closing = false;
};

// The window prepared by initDesktopWindow, or nullptr before.
QQuickWindow *desktopMainWindow();

// Sizes the program's window to the primary display's visible area, shows it
// (frameless, black, titled "Pelicore", centred), keeps its title bar on screen
// and binds DesktopWindow.instance to it. Falls back to the preferred sizes
// when the display cannot be read.
QQuickWindow *initDesktopWindow();
