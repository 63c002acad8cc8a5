/*
 * Picks where to resume by flattening the seasons into one run and finding the most recently
 * updated entry: an unfinished episode is returned itself, a finished one gives the next.
 */
#include "screens/series/next_episode.h"

std::optional<EpisodePlace> nextEpisodeToWatch(const QMap<qint64, QList<Episode>> &seasons, const EpisodeEntry &entry)
{
    // Every episode in order, seasons ascending.
    QList<EpisodePlace> order;
    std::optional<qsizetype> last;
    WatchEntry lastEntry;
    for (auto it = seasons.cbegin(); it != seasons.cend(); ++it) {
        for (int row = 0; row < it->size(); ++row) {
            order.append({it.key(), row});
            const std::optional<WatchEntry> e = entry ? entry(it->at(row)) : std::nullopt;
            // On equal times the earlier episode stays.
            if (e && (!last || e->updated > lastEntry.updated)) {
                last = order.size() - 1;
                lastEntry = *e;
            }
        }
    }
    if (!last)
        return std::nullopt;
    if (!lastEntry.watched)
        return order.at(*last);
    // After a season's final episode this is the first of the next season that has any.
    if (*last + 1 < order.size())
        return order.at(*last + 1);
    return std::nullopt;
}
