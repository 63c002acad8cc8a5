#pragma once

#include "player/mpv_engine.h"

#include <QMutex>
#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

struct mpv_handle;

// Lets libmpv's update callback (any thread) reach the item only while it
// exists.
struct MpvUpdateRelay
{
    QMutex mutex;
    QObject *item = nullptr;
};

// The video surface of an engine: the picture drawn through libmpv's OpenGL
// render API into a framebuffer, scaled by `fit`, centred, on black.
//
// Threads: properties and the engine live on the UI thread. The renderer
// lives on the scene graph's render thread; it creates its own client handle
// of the engine's player (so the core outlives the render context) and the
// render context lazily there, and frees both there. libmpv's update callback
// only queues update() onto the UI thread.
class MpvVideoItem : public QQuickFramebufferObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VideoView)
    Q_PROPERTY(QObject *engine READ engineObject WRITE setEngineObject NOTIFY engineChanged)
    Q_PROPERTY(Fit fit READ fit WRITE setFit NOTIFY fitChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
public:
    enum Fit { Contain, Cover };
    Q_ENUM(Fit)

    explicit MpvVideoItem(QQuickItem *parent = nullptr);
    ~MpvVideoItem() override;

    Renderer *createRenderer() const override;

    VideoEngine *engine() const { return m_engine; }
    void setEngine(VideoEngine *engine);
    QObject *engineObject() const { return m_engine; }
    void setEngineObject(QObject *engine) { setEngine(qobject_cast<VideoEngine *>(engine)); }
    Fit fit() const { return m_fit; }
    void setFit(Fit fit);
    // True once a render context draws for the current engine.
    bool ready() const { return m_ready; }

    // Read by the renderer while the UI thread is blocked (synchronize).
    mpv_handle *handleForRenderer() const { return m_handle; }
    const std::shared_ptr<MpvUpdateRelay> &relay() const { return m_relay; }

    void markReady(quintptr handle);

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

signals:
    void engineChanged();
    void fitChanged();
    void readyChanged();

private:
    void applyFit();
    void updateAttachment();

    QPointer<MpvEngine> m_engine;
    mpv_handle *m_handle = nullptr;
    Fit m_fit = Contain;
    bool m_ready = false;
    bool m_attached = false;
    std::shared_ptr<MpvUpdateRelay> m_relay;
    QMetaObject::Connection m_disposeConnection;
    QMetaObject::Connection m_readyConnection;
};
