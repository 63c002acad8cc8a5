/*
 * Manages the application's life around one AppState and one QML frame. start() builds the frame,
 * puts it in the window and then begins the reconnection; prepareFrame() can run earlier to take
 * the QML loading out of that step. The first swap that holds the frame is timed on the render
 * thread and reported on the UI thread. shutdown() takes things down in reverse and also runs from
 * the destructor, so it tolerates repeated calls.
 */
#include "shell/pelicore_app.h"

#include "core/desktop_window.h"
#include "state/app_state.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcApp, "pelicore.app")

namespace {
QPointer<PelicoreApp> g_current;

// Nobody awaits this task, so failures have to end here as log lines. The pointer is taken by
// value to live in the coroutine's frame.
QCoro::Task<void> autoLogin(QPointer<AppState> state)
{
    try {
        if (state)
            co_await state->tryAutoLogin();
    } catch (const std::exception &e) {
        qCWarning(lcApp) << "reconnecting the saved service failed:" << e.what();
    } catch (...) {
        qCWarning(lcApp) << "reconnecting the saved service failed";
    }
}
} // namespace

bool isFullScreenKey(const QEvent *event)
{
    // The type test must precede the cast, since only key events are QKeyEvent objects.
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_F11 && !key->isAutoRepeat();
}

PelicoreApp::PelicoreApp(const QString &dataDir, QObject *parent)
    : QObject(parent)
    , m_dataDir(dataDir)
{
    g_current = this;
}

PelicoreApp::~PelicoreApp()
{
    shutdown();
    // A later instance may have registered itself meanwhile and must stay registered.
    if (g_current == this)
        g_current = nullptr;
}

PelicoreApp *PelicoreApp::current()
{
    return g_current;
}

PelicoreApp *PelicoreApp::create(QQmlEngine *, QJSEngine *)
{
    // The application object owns itself; QML only borrows it. Without one
    // (tests of single screens) a detached instance has no state.
    PelicoreApp *app = g_current;
    if (!app) {
        // The constructor registers the new object in g_current, so later calls return this same
        // instance.
        app = new PelicoreApp(QString(), QCoreApplication::instance());
        app->m_detached = true; // never opens the user's store
    }
    QQmlEngine::setObjectOwnership(app, QQmlEngine::CppOwnership);
    return app;
}

AppState &PelicoreApp::state()
{
    if (!m_state) {
        m_state = new AppState(m_dataDir, {}, this);
    }
    return *m_state;
}

AppState *PelicoreApp::stateObject()
{
    // Must not go through state() when detached, because that call would create the AppState.
    return m_detached ? nullptr : &state();
}

AppState::AuthStatus PelicoreApp::status()
{
    return m_detached ? AppState::AuthStatus::Unknown : state().status();
}

bool PelicoreApp::start(QQuickWindow *window)
{
    if (!showFrame(window))
        return false;
    beginAutoLogin();
    return true;
}

void PelicoreApp::beginAutoLogin()
{
    autoLogin(&state());
}

bool PelicoreApp::prepareFrame()
{
    if (m_frame)
        return true;
    state();

    m_engine = new QQmlEngine(this);
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/Pelicore/Shell/AppFrame.qml")));
    QObject *object = component.create();
    // The cast gives null both when loading failed and when the root is not an item. In the second
    // case the object exists and has to be deleted.
    m_frame = qobject_cast<QQuickItem *>(object);
    if (!m_frame) {
        qCCritical(lcApp).noquote() << component.errorString();
        delete object;
        return false;
    }
    return true;
}

bool PelicoreApp::showFrame(QQuickWindow *window)
{
    if (!prepareFrame())
        return false;

    // Sees every key before the focused control, text fields included.
    QCoreApplication::instance()->installEventFilter(this);
    m_filterInstalled = true;

    // This sets the visual parent only. Ownership stays here, and shutdown() deletes the frame.
    m_frame->setParentItem(window->contentItem());
    m_frame->setSize(window->contentItem()->size());
    // With m_frame as the context object, the size connections end when the frame is deleted.
    connect(window->contentItem(), &QQuickItem::widthChanged, m_frame,
            [this, window] { m_frame->setWidth(window->contentItem()->width()); });
    connect(window->contentItem(), &QQuickItem::heightChanged, m_frame,
            [this, window] { m_frame->setHeight(window->contentItem()->height()); });
    m_frame->forceActiveFocus();

    // Both signals come on the render thread while this thread is not inside
    // the window's code. A frame synchronised before this point (the empty
    // window) may still be swapped after it; only a frame synchronised from
    // now on holds the splash. Note the time there, tell the UI thread.
    auto synced = std::make_shared<std::atomic<bool>>(false);
    // Shared because the handlers outlive this call and run later on the render thread.
    auto swapped = std::make_shared<std::atomic<bool>>(false);
    m_firstFrameConnections = {
        connect(window, &QQuickWindow::afterSynchronizing, this, [synced] { synced->store(true); },
                Qt::DirectConnection),
        connect(window, &QQuickWindow::frameSwapped, this, [this, synced, swapped] {
            // The order of the tests matters. A swap of the older empty frame finds synced false
            // and returns without setting swapped; the next one sets it and passes; later ones
            // find it set and return.
            if (!synced->load() || swapped->exchange(true))
                return;
            m_firstFrameAt = QDateTime::currentMSecsSinceEpoch();
            // Queued, so the disconnecting and the signal happen on this object's thread, not the
            // render thread.
            QMetaObject::invokeMethod(this, [this] {
                for (const auto &connection : std::as_const(m_firstFrameConnections))
                    disconnect(connection);
                emit splashShown();
            }, Qt::QueuedConnection);
        }, Qt::DirectConnection),
    };
    return true;
}

void PelicoreApp::shutdown()
{
    if (m_filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_filterInstalled = false;
    // The frame goes before the state, because its QML may still refer to the state while it
    // exists.
    if (m_frame) {
        delete m_frame;
        m_frame = nullptr;
    }
    if (m_state) {
        delete m_state; // disposes its service client
        m_state = nullptr;
    }
}

bool PelicoreApp::eventFilter(QObject *watched, QEvent *event)
{
    // An application-wide filter sees the same key press again as it is delivered to items.
    // Accepting it only at the window toggles once per press.
    if (isFullScreenKey(event) && qobject_cast<QWindow *>(watched)) {
        DesktopWindow::instance().toggleFullscreen();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
