#pragma once

#include <QObject>
#include <QPointer>

class QLocalServer;
class QLocalSocket;
class QQuickWindow;

// A test-only window into the running program, for the end-to-end tests that
// drive it by keys from outside. Off unless PELICORE_TEST_PROBE names a socket
// path; the socket then lives in a folder only this user can enter.
//
// One command per line, one JSON answer per line:
//   focus                  the focused item: type, objectName, accessible name,
//                          text, and the objectNames of its ancestors
//   get NAME PATH          a property (PATH may be dotted: controller.loading)
//                          of the visible object named NAME
//   top [PATH]             the screen on show (the root's current screen),
//                          and a property of it when PATH is given
//   window                 the window's system id and whether it has the keys
//   shot FILE              saves a picture of the window to FILE
//   controls               the controls the keys can reach now (the open
//                          dialog's, else the window's): id, type, names;
//                          `focus` gives the focused item's id too
class TestProbe : public QObject
{
public:
    // Starts the probe when the variable is set; otherwise returns nullptr.
    static TestProbe *startFromEnvironment(QQuickWindow *window, QObject *parent);

    QByteArray answer(const QByteArray &line) const;

private:
    TestProbe(QQuickWindow *window, QObject *parent);
    bool listen(const QString &path);
    void serve(QLocalSocket *socket);

    QPointer<QQuickWindow> m_window;
    QLocalServer *m_server = nullptr;
};
