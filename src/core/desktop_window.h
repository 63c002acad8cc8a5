#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

// Window size and minimum size for a display area.
struct WindowFit
{
    QSize window;
    QSize minimum;
    bool operator==(const WindowFit &) const = default;
};

namespace desktop {
inline constexpr QSize kPreferredSize{1180, 680};
inline constexpr QSize kPreferredMinimum{800, 520};
inline constexpr int kFitMargin = 40;
inline constexpr int kTitleBarHeight = 36;
} // namespace desktop

// The window size that fits a display's visible area with 40 pixels to
// spare, keeping the 1180 : 680 proportion, and the minimum size for it.
WindowFit fitWindowTo(double width, double height);
inline WindowFit fitWindowTo(QSize visible) { return fitWindowTo(visible.width(), visible.height()); }

// Where the window must move so that its title bar is not above or left of the
// visible area; nothing when it is already inside.
std::optional<QPoint> titleBarOnScreenPosition(const QRect &bounds, const QPoint &visibleTopLeft);

// The window manager facility the desktop window works through. The program's
// implementation drives the real top-level window; tests use a fake.
class WindowHost
{
public:
    virtual ~WindowHost() = default;
    virtual bool isFullScreen() const = 0;
    virtual bool isMaximized() const = 0;
    virtual void setFullScreen(bool on) = 0;
    virtual void maximize() = 0;
    virtual void unmaximize() = 0;
    virtual void minimize() = 0;
    virtual QRect bounds() const = 0;
    virtual void move(const QPoint &topLeft) = 0;
    virtual void destroy() = 0;
    virtual void startDrag() = 0;
    virtual void showSystemMenu(const QPoint &at) = 0;
};

// The one observable window state: full screen and maximised. Observers are
// notified only when one of them actually changes.
class DesktopWindow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool full READ full NOTIFY changed)
    Q_PROPERTY(bool max READ max NOTIFY changed)
public:
    enum class WindowEvent { EnterFullScreen, LeaveFullScreen, Maximize, Unmaximize, Restore, Resize };

    static DesktopWindow &instance();

    bool full() const { return m_full; }
    bool max() const { return m_max; }
    bool attached() const { return m_attached; }

    // Binds the window (done once by start-up; tests bind a fake). A null
    // host detaches.
    void attach(WindowHost *host);
    WindowHost *host() const { return m_host; }

    // Reads full screen and maximised from the window manager.
    void refresh();
    void onWindowEvent(WindowEvent event);

    // The window operations; each leaves `full` and `max` right afterwards.
    Q_INVOKABLE void setFullscreen(bool on);
    Q_INVOKABLE void toggleFullscreen();
    Q_INVOKABLE void minimizeWindow();
    Q_INVOKABLE void toggleMaximizeWindow();
    // Quits, unless the quit guard has a question: then quitQuestion is
    // signalled and the view answers with quitNow().
    Q_INVOKABLE void quitApp();
    // Quits without asking.
    Q_INVOKABLE void quitNow();
    // A close from the window manager: true when it must wait for the answer
    // to quitQuestion (signalled here), false when the window may close.
    bool holdClose();
    Q_INVOKABLE void startDrag();
    Q_INVOKABLE void showSystemMenu(qreal x, qreal y);

    // What quitApp does after closing the window (tests replace it).
    void setExitFunction(std::function<void(int)> exit) { m_exit = std::move(exit); }
    // What closing should ask first ("" for nothing), e.g. a recording due soon.
    void setQuitGuard(std::function<QString()> guard) { m_quitGuard = std::move(guard); }

signals:
    void changed();
    // Closing asks `question` first; the answer "yes" calls quitNow().
    void quitQuestion(const QString &question);

private:
    void store(bool full, bool max);

    WindowHost *m_host = nullptr;
    std::function<QString()> m_quitGuard;
    bool m_full = false;
    bool m_max = false;
    bool m_attached = false;
    std::function<void(int)> m_exit;
};
