#pragma once

#include "state/app_state.h"

#include <atomic>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class QQuickItem;
class QQuickWindow;

// The application object: creates the one AppState, installs the program-wide
// F11 handler, shows the frame with the root screen in the window, starts the
// silent reconnection, and disposes the state on shutdown. Reached from QML as
// the singleton `App`.
class PelicoreApp : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    // The one state; null in a detached instance (tests of single screens).
    Q_PROPERTY(AppState *state READ stateObject CONSTANT)
public:
    // Not default-constructible, so QML takes the running instance from create().
    explicit PelicoreApp(const QString &dataDir, QObject *parent = nullptr);
    ~PelicoreApp() override;

    // The running application object, if any.
    static PelicoreApp *current();
    static PelicoreApp *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Created on first use.
    AppState &state();
    AppState *stateObject();
    // The state's status; Unknown for a detached instance.
    AppState::AuthStatus status();

    // Registers the key handler, shows the frame in `window` and calls
    // tryAutoLogin without waiting for it. False when the frame cannot load.
    bool start(QQuickWindow *window);
    // Builds the frame with the root screen from QML, not yet in a window:
    // the splash then needs only to be drawn. Creates the AppState. False
    // when the frame cannot load. Called by showFrame() if not before.
    bool prepareFrame();
    // The two halves of start(), in this order.
    bool showFrame(QQuickWindow *window);
    void beginAutoLogin();
    // Removes the key handler and disposes the application state.
    void shutdown();

    QQmlEngine *qmlEngine() const { return m_engine; }
    // When the first frame with the splash was swapped onto the screen (ms
    // since the epoch, taken on the render thread); 0 until then.
    qint64 firstFrameAt() const { return m_firstFrameAt; }

signals:
    // The first frame after the splash was put on screen.
    void splashShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_dataDir;
    AppState *m_state = nullptr;
    QQmlEngine *m_engine = nullptr;
    QQuickItem *m_frame = nullptr;
    bool m_filterInstalled = false;
    bool m_detached = false;
    std::atomic<qint64> m_firstFrameAt{0};
    QList<QMetaObject::Connection> m_firstFrameConnections;
};

// The program-wide key handler's rule: true when the event is a key-down of
// F11 (not a repeat), which toggles full screen and is consumed.
bool isFullScreenKey(const QEvent *event);
