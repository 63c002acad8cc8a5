/*
 * Draws an engine's video into a Qt Quick framebuffer and tells the engine whether a view can show
 * it. The item keeps the engine's handle on the UI thread; synchronize() copies it to the
 * renderer, and render() rebinds when it differs from the bound one. Once a render context exists,
 * a queued markReady() brings the news back to the item. libmpv's callback travels through the
 * shared relay and queues update(), which leads to the next frame.
 */
#include "ui/video/mpv_video_item.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFramebufferObject>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>

#include <mpv/client.h>
#include <mpv/render_gl.h>

namespace {

// libmpv looks up its OpenGL functions through this; it needs a current context, which the thread
// calling render() has.
void *getProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(QByteArray(name))) : nullptr;
}

// Runs on a libmpv thread.
void onMpvUpdate(void *ctx)
{
    auto *relay = static_cast<MpvUpdateRelay *>(ctx);
    // Held while the call is queued, so the item's destructor can't finish in between. The call is
    // queued rather than direct because update() belongs to the UI thread.
    QMutexLocker lock(&relay->mutex);
    if (relay->item)
        QMetaObject::invokeMethod(relay->item, "update", Qt::QueuedConnection);
}

class MpvRenderer : public QQuickFramebufferObject::Renderer
{
public:
    ~MpvRenderer() override { release(); } // render thread, context current

    // The UI thread runs again during render(), so what that needs from the item is copied here.
    void synchronize(QQuickFramebufferObject *item) override
    {
        auto *video = static_cast<MpvVideoItem *>(item);
        m_item = video;
        m_relay = video->relay();
        m_wanted = video->handleForRenderer();
    }

    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override
    {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
        return new QOpenGLFramebufferObject(size, format);
    }

    void render() override
    {
        if (m_wanted != m_bound)
            rebind();
        QOpenGLFramebufferObject *fbo = framebufferObject();
        // Also reached when rebind() failed, so a failed binding shows black instead of stale
        // contents.
        if (!m_context) {
            // No player: plain black.
            fbo->bind();
            QOpenGLContext::currentContext()->functions()->glClearColor(0, 0, 0, 1);
            QOpenGLContext::currentContext()->functions()->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        mpv_opengl_fbo target{static_cast<int>(fbo->handle()), fbo->width(), fbo->height(), 0};
        int flipY = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_render(m_context, params);
        // libmpv changes OpenGL state that the scene graph relies on, so it is reset before Qt
        // draws on.
        QQuickOpenGLUtils::resetOpenGLState();
    }

private:
    // Drops the old context and client, then builds new ones for m_wanted. m_bound is set after
    // release(), which clears it, and stays set on failure, so a handle that failed is not tried
    // again on every frame.
    void rebind()
    {
        release();
        m_bound = m_wanted;
        if (!m_bound)
            return;
        // Our own client keeps the core alive until the context is gone.
        m_client = mpv_create_client(m_bound, "video-view");
        if (!m_client)
            return;
        mpv_opengl_init_params glInit{&getProcAddress, nullptr};
        int advanced = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
                                     {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_create(&m_context, m_client, params) < 0) {
            m_context = nullptr;
            mpv_destroy(m_client);
            m_client = nullptr;
            return;
        }
        // The callback gets a raw pointer. m_relay keeps the relay alive, and release() frees the
        // context before this object's members are destroyed.
        mpv_render_context_set_update_callback(m_context, &onMpvUpdate, m_relay.get());
        if (MpvVideoItem *item = m_item) {
            // The handle travels as a plain number: it serves only for comparison in markReady(),
            // and the player may be gone by then.
            const auto bound = reinterpret_cast<quintptr>(m_bound);
            // Runs on the UI thread; dropped when the item is gone by then.
            QMetaObject::invokeMethod(item, [item, bound] { item->markReady(bound); }, Qt::QueuedConnection);
        }
    }

    void release()
    {
        if (m_context) {
            // The context must go before its client, since the client is what keeps the player
            // core alive for it.
            mpv_render_context_free(m_context);
            m_context = nullptr;
        }
        if (m_client) {
            mpv_destroy(m_client);
            m_client = nullptr;
        }
        m_bound = nullptr;
    }

    QPointer<MpvVideoItem> m_item;
    std::shared_ptr<MpvUpdateRelay> m_relay; // outlives the context's callbacks
    mpv_handle *m_wanted = nullptr;
    mpv_handle *m_bound = nullptr;
    mpv_handle *m_client = nullptr;
    mpv_render_context *m_context = nullptr;
};

} // namespace

MpvVideoItem::MpvVideoItem(QQuickItem *parent)
    : QQuickFramebufferObject(parent)
    , m_relay(std::make_shared<MpvUpdateRelay>())
{
    m_relay->item = this;
}

MpvVideoItem::~MpvVideoItem()
{
    if (m_engine && m_attached && !m_engine->disposed())
        m_engine->setViewAttached(false);
    // Waits for a callback that is using the item; later callbacks find null and do nothing. The
    // relay itself may live on in the renderer.
    QMutexLocker lock(&m_relay->mutex);
    m_relay->item = nullptr;
}

QQuickFramebufferObject::Renderer *MpvVideoItem::createRenderer() const
{
    return new MpvRenderer;
}

void MpvVideoItem::setEngine(VideoEngine *engine)
{
    // An engine of another kind becomes null here and is treated as no engine.
    auto *mpv = qobject_cast<MpvEngine *>(engine);
    if (mpv == m_engine)
        return;
    disconnect(m_disposeConnection);
    disconnect(m_readyConnection);
    if (m_engine && m_attached && !m_engine->disposed())
        m_engine->setViewAttached(false);
    // Cleared so that updateAttachment() below sees a change. Without this, a visible item that
    // swaps engines would compare true with true and never tell the new engine that it has a view.
    m_attached = false;
    m_engine = mpv;
    m_handle = mpv ? mpv->mpvHandle() : nullptr;
    if (m_ready) {
        m_ready = false;
        emit readyChanged();
    }
    if (mpv) {
        // The handle is dropped here, and update() lets the renderer pick up the null and release
        // its client and context.
        m_disposeConnection = connect(mpv, &MpvEngine::disposing, this, [this] {
            m_handle = nullptr;
            m_attached = false;
            update();
        });
        // libmpv may still be loading: the handle comes when it is there.
        m_readyConnection = connect(mpv, &MpvEngine::playerReady, this, [this] {
            m_handle = m_engine ? m_engine->mpvHandle() : nullptr;
            updateAttachment();
            update();
        });
        // setFit() skips unchanged values, so a new engine has to be given the current fit here.
        applyFit();
    }
    updateAttachment();
    emit engineChanged();
    update();
}

void MpvVideoItem::setFit(Fit fit)
{
    if (fit == m_fit)
        return;
    m_fit = fit;
    applyFit();
    emit fitChanged();
}

void MpvVideoItem::applyFit()
{
    if (m_engine)
        m_engine->setFit(m_fit == Cover ? VideoFit::Cover : VideoFit::Contain);
}

void MpvVideoItem::markReady(quintptr handle)
{
    // The call was queued on the render thread and may concern an earlier engine; a handle that is
    // no longer current is ignored.
    if (m_ready || !m_handle || handle != reinterpret_cast<quintptr>(m_handle))
        return;
    m_ready = true;
    // When the item is not attached yet, m_ready keeps the news and updateAttachment() passes it
    // on later.
    if (m_engine && m_attached)
        m_engine->setViewReady();
    emit readyChanged();
}

// Opens wait for the picture only while this item can actually draw it.
void MpvVideoItem::updateAttachment()
{
    const bool attached = m_engine && m_handle && window() && isVisible();
    if (attached == m_attached)
        return;
    m_attached = attached;
    if (!m_engine || m_engine->disposed())
        return;
    m_engine->setViewAttached(attached);
    // Covers a context that was ready before the item was attached, for example one hidden and
    // then shown again; markReady() won't report it a second time.
    if (attached && m_ready)
        m_engine->setViewReady();
}

void MpvVideoItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickFramebufferObject::itemChange(change, value);
    // These are the changes that alter window() and isVisible(), on which the attachment depends.
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        updateAttachment();
}
