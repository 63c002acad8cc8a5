/*
 * Gives QML a singleton face over DesktopWindow::instance() and keeps no window state of its own.
 * Property reads and invokable calls go straight to that instance, while its two signals are
 * re-emitted here, so bindings follow changes made from C++ as well as those made from QML.
 */
#pragma once

#include "core/desktop_window.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// `DesktopWindow` in QML: the one window state and the window operations of
// DesktopWindow::instance().
class DesktopWindowQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DesktopWindow)
    QML_SINGLETON
    Q_PROPERTY(bool full READ full NOTIFY changed)
    Q_PROPERTY(bool max READ max NOTIFY changed)
public:
    explicit DesktopWindowQml(QObject *parent = nullptr)
        : QObject(parent)
    {
        // Both properties share this one notification, so a change of either makes QML read `full`
        // and `max` again. Without this relay the bindings would keep their first values.
        connect(&DesktopWindow::instance(), &DesktopWindow::changed, this, &DesktopWindowQml::changed);
        connect(&DesktopWindow::instance(), &DesktopWindow::quitQuestion, this, &DesktopWindowQml::quitQuestion);
    }

    bool full() const { return DesktopWindow::instance().full(); }
    bool max() const { return DesktopWindow::instance().max(); }

    Q_INVOKABLE void setFullscreen(bool on) { DesktopWindow::instance().setFullscreen(on); }
    Q_INVOKABLE void toggleFullscreen() { DesktopWindow::instance().toggleFullscreen(); }
    Q_INVOKABLE void minimizeWindow() { DesktopWindow::instance().minimizeWindow(); }
    Q_INVOKABLE void toggleMaximizeWindow() { DesktopWindow::instance().toggleMaximizeWindow(); }
    Q_INVOKABLE void quitApp() { DesktopWindow::instance().quitApp(); }
    // Quits without asking: the answer to quitQuestion.
    Q_INVOKABLE void quitNow() { DesktopWindow::instance().quitNow(); }
    // Meant to be called from a pointer handler while the button is down, since window systems tie
    // an interactive move to the current press.
    Q_INVOKABLE void startDrag() { DesktopWindow::instance().startDrag(); }
    Q_INVOKABLE void showSystemMenu(qreal x, qreal y) { DesktopWindow::instance().showSystemMenu(x, y); }

signals:
    void changed();
    // Closing needs the user's word first (a recording is due soon).
    void quitQuestion(const QString &question);
};
