#pragma once

#include "domain/records.h"

#include <QList>
#include <QSet>
#include <QString>

class AppState;

// What the adult lock hides from a catalogue, and so which favourite channels
// stay visible under it. A value: copying it shares the id set.
class ContentFilter
{
public:
    // Hides nothing.
    ContentFilter() = default;
    ContentFilter(bool adultHidden, QSet<QString> adultCategoryIds);
    // The filter of a catalogue with these categories.
    ContentFilter(bool adultHidden, const QList<Category> &categories);
    // The lock is on and not opened with the PIN.
    static bool adultHiddenIn(const AppState *state);

    bool adultHidden() const { return m_adultHidden; }
    bool hidesChannel(const LiveChannel &channel) const;
    // A movie or series: flagged, in an adult category, or uncategorised
    // with an adult name.
    bool hidesEntry(bool censored, const QString &categoryId, const QString &name) const;
    // The channels of `channels` that `category` shows: an adult category
    // shows all of its own.
    QList<LiveChannel> channelsIn(const Category &category, const QList<LiveChannel> &channels) const;
    // The channels of `all` (in that order) that are favourites and not hidden.
    QList<LiveChannel> favoriteChannels(const QList<LiveChannel> &all, const QList<qint64> &favoriteIds) const;

private:
    bool m_adultHidden = false;
    QSet<QString> m_adultIds;
};
