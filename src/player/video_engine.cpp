/*
 * Publishes playback state to listeners and makes the engine a screen uses, an MpvEngine in either
 * mode.
 */
#include "player/video_engine.h"

#include "player/mpv_engine.h"

VideoEngine::VideoEngine(QObject *parent)
    : QObject(parent)
{
}

VideoEngine::~VideoEngine() = default;

void VideoEngine::setState(const VideoState &state)
{
    // An equal state emits nothing, so repeated identical updates cost bindings no work.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

VideoEngine *createVideoEngine(bool libmpvMode, std::function<QString(const QString &)> wrapUrl,
                               QObject *parent)
{
    Q_UNUSED(libmpvMode);
    auto *engine = new MpvEngine(parent);
    engine->setUrlWrapper(std::move(wrapUrl));
    return engine;
}
