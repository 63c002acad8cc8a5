#include "player/video_engine.h"

#include "player/mpv_engine.h"

VideoEngine::VideoEngine(QObject *parent)
    : QObject(parent)
{
}

VideoEngine::~VideoEngine() = default;

void VideoEngine::setState(const VideoState &state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

VideoEngine *createVideoEngine(bool libmpvMode, QObject *parent)
{
    Q_UNUSED(libmpvMode);
    return new MpvEngine(parent);
}
