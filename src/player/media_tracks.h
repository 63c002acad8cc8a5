#pragma once

#include <QList>
#include <QString>

#include <optional>

// The kinds of track a stream carries, as the engine lists them.
enum class TrackKind { Audio, Subtitle, Video };

// One track of the open stream, as the engine reports it. The texts come from
// the stream and are drawn as plain text.
struct MediaTrack
{
    int id = 0;
    TrackKind kind = TrackKind::Audio;
    QString language; // as the container names it: "eng", "de", … or empty
    QString title;
    QString codec;
    bool selected = false;
    bool isDefault = false;

    bool operator==(const MediaTrack &other) const = default;
};

// A stream names its tracks; more than this many are not listed.
inline constexpr int kMaxTracks = 64;
// A track's language or title longer than this is cut.
inline constexpr int kMaxTrackText = 80;

// What the engine has received ahead of and behind the playing point, in the
// stream's own seconds. Empty until the engine reports its cache.
struct BufferRange
{
    double start = 0;   // the oldest point still kept
    double end = 0;     // the newest point received
    qint64 forwardBytes = 0;
    qint64 totalBytes = 0;
    bool valid = false;

    bool operator==(const BufferRange &other) const = default;
};

// What the engine may hold ahead of the playing point (a paused live stream
// goes on filling it) and behind it (what can be rewound to): 256 MiB in all.
inline constexpr qint64 kForwardCacheBytes = 128LL * 1024 * 1024;
inline constexpr qint64 kBackCacheBytes = 128LL * 1024 * 1024;

// The numbers of the stream-information overlay, from the engine's own
// properties; a value not known is 0 or empty.
struct StreamInfo
{
    int width = 0;
    int height = 0;
    double fps = 0;
    QString videoCodec;
    QString audioCodec;
    qint64 videoBitrate = 0; // bits per second
    qint64 audioBitrate = 0;
    qint64 droppedFrames = 0;
    double cacheSeconds = 0;
    qint64 cacheBytes = 0;
    QString hwdec;

    bool operator==(const StreamInfo &other) const = default;
};

// How the picture is shaped on its surface.
enum class PictureMode { Fit, Fill, Stretch, Wide, Classic };
