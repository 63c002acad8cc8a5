/*
 * Pure arithmetic on a buffer span and a position, keeping nothing between calls. Bounds in
 * seconds become milliseconds, view measures the position against them, skipTarget builds on view,
 * and edgeTarget needs no position.
 */
#include "screens/player/live_buffer.h"

#include <algorithm>
#include <cmath>

namespace live_buffer {

namespace {

qint64 ms(double seconds)
{
    return std::isfinite(seconds) ? qint64(std::llround(seconds * 1000.0)) : 0;
}

} // namespace

View view(const BufferRange &buffer, qint64 positionMs)
{
    View v;
    if (!buffer.valid)
        return v;
    const qint64 start = ms(buffer.start);
    const qint64 end = ms(buffer.end);
    // A position outside the span (a seek in flight, a new stream) says nothing yet.
    if (end <= start || positionMs < start - 1000 || positionMs > end + 1000)
        return v;
    v.known = true;
    // A buffer of 100 s to 160 s at position 130 000 gives spanMs 60 000, behindMs 30 000 and
    // share 0.5.
    v.spanMs = end - start;
    v.behindMs = std::max<qint64>(0, end - positionMs);
    v.atEdge = v.behindMs <= kEdgeSlackMs;
    v.share = std::clamp(double(positionMs - start) / double(v.spanMs), 0.0, 1.0);
    return v;
}

qint64 skipTarget(const BufferRange &buffer, qint64 positionMs, int seconds)
{
    const qint64 wanted = positionMs + qint64(seconds) * 1000;
    const View v = view(buffer, positionMs);
    if (!v.known)
        return std::max<qint64>(0, wanted);
    // In a span under 3 s the landing point falls before the start; the inner max then keeps the
    // upper bound from dropping below the lower, as std::clamp requires.
    return std::clamp(wanted, ms(buffer.start), std::max(ms(buffer.start), ms(buffer.end) - kEdgeLandingMs));
}

std::optional<qint64> edgeTarget(const BufferRange &buffer, qint64 forwardCapBytes)
{
    if (!buffer.valid || buffer.end <= buffer.start)
        return std::nullopt;
    if (forwardCapBytes > 0 && double(buffer.forwardBytes) >= kFullShare * double(forwardCapBytes))
        return std::nullopt;
    return std::max(ms(buffer.start), ms(buffer.end) - kEdgeLandingMs);
}

} // namespace live_buffer
