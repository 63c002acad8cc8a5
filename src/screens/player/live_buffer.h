#pragma once

#include "player/media_tracks.h"

#include <QtGlobal>

#include <chrono>
#include <optional>

// Where a live channel plays within what the engine has kept of it: how far
// behind the newest received point, whether that is the live edge, where −10 s
// lands and whether GO LIVE can seek or must reopen. All in milliseconds of
// the stream's own time, as the engine reports position and buffer.
namespace live_buffer {

// Playing this close to the newest received point counts as live: the
// engine reads a few seconds ahead of what it shows even at the edge.
inline constexpr qint64 kEdgeSlackMs = 10'000;
// GO LIVE lands this far before the newest point, so playing goes on at once.
inline constexpr qint64 kEdgeLandingMs = 3'000;
// A forward buffer this full has stopped receiving: its end is no longer live.
inline constexpr double kFullShare = 0.9;

struct View
{
    bool known = false;     // the engine reported a buffer that holds the position
    qint64 behindMs = 0;    // newest received point − position, ≥ 0
    bool atEdge = true;
    double share = 1.0;     // the position's place in the kept span, 0..1
    qint64 spanMs = 0;      // oldest to newest kept point
};

View view(const BufferRange &buffer, qint64 positionMs);

// Where a skip of `seconds` from `positionMs` lands: inside the kept span
// when the engine reports one, else plainly (never before 0).
qint64 skipTarget(const BufferRange &buffer, qint64 positionMs, int seconds);

// Where GO LIVE seeks to, or nothing when the buffer cannot reach the live
// edge (not known, or full so reading stopped): then the stream reopens.
std::optional<qint64> edgeTarget(const BufferRange &buffer, qint64 forwardCapBytes);

} // namespace live_buffer
