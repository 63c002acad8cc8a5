#pragma once

#include <QMetaType>
#include <QString>

#include <chrono>
#include <optional>

// The values a copyWith call replaces; everything left empty stays.
struct VideoStateChange
{
    std::optional<bool> playing;
    std::optional<std::chrono::milliseconds> position;
    std::optional<std::chrono::milliseconds> duration;
    std::optional<bool> hasVideo;
    std::optional<bool> buffering;
    std::optional<QString> error;
    bool clearError = false;
};

// An immutable snapshot of playback; replaced as a whole on every change.
struct VideoState
{
    bool playing = false;
    std::chrono::milliseconds position{0};
    std::chrono::milliseconds duration{0};
    bool hasVideo = false;
    bool buffering = false;
    std::optional<QString> error;

    [[nodiscard]] VideoState copyWith(const VideoStateChange &change) const;

    bool operator==(const VideoState &other) const = default;
};

Q_DECLARE_METATYPE(VideoState)
