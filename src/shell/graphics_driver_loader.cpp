/*
 * Creates a throwaway OpenGL context on a worker thread and joins that thread in wait(); m_loaded
 * carries the result across.
 */
#include "shell/graphics_driver_loader.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSurfaceFormat>

void GraphicsDriverLoader::start()
{
    if (m_thread.joinable() || !QGuiApplication::instance()
        || QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return;
    m_thread = std::thread([this] {
        // Local to the worker, so it is destroyed before the join completes.
        QOpenGLContext context;
        context.setFormat(QSurfaceFormat::defaultFormat());
        m_loaded = context.create();
    });
}

void GraphicsDriverLoader::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
