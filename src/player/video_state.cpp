/*
 * Builds the next playback snapshot from the current one plus a set of optional replacements.
 */
#include "player/video_state.h"

VideoState VideoState::copyWith(const VideoStateChange &change) const
{
    VideoState next = *this;
    if (change.playing)
        next.playing = *change.playing;
    if (change.position)
        next.position = *change.position;
    if (change.duration)
        next.duration = *change.duration;
    if (change.hasVideo)
        next.hasVideo = *change.hasVideo;
    if (change.buffering)
        next.buffering = *change.buffering;
    // clearError wins over a new error when a change carries both.
    if (change.clearError)
        next.error.reset();
    else if (change.error)
        next.error = *change.error;
    return next;
}
