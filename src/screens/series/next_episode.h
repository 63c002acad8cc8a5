#pragma once

#include "domain/records.h"
#include "state/watch_progress.h"

#include <QList>
#include <QMap>

#include <functional>
#include <optional>

// Where a series page opens: the episode last stopped part way, else the one
// after the episode last watched to its end. None (the first episode) when
// nothing was watched, or when the last one watched is the last there is.
struct EpisodePlace
{
    qint64 season = 0;
    int row = 0;
    bool operator==(const EpisodePlace &) const = default;
};

using EpisodeEntry = std::function<std::optional<WatchEntry>(const Episode &)>;

std::optional<EpisodePlace> nextEpisodeToWatch(const QMap<qint64, QList<Episode>> &seasons, const EpisodeEntry &entry);
