/*
 * Decides which channels, movies and series disappear while the adult lock is closed. A filter
 * fixes the hidden flag and the adult category ids when it is built, so it is a snapshot: after a
 * lock or unlock a new one has to be made from adultHiddenIn. Both list methods rest on
 * hidesChannel.
 */
#include "content_filter.h"

#include "domain/parental.h"
#include "state/app_state.h"

ContentFilter::ContentFilter(bool adultHidden, QSet<QString> adultCategoryIds)
    : m_adultHidden(adultHidden), m_adultIds(std::move(adultCategoryIds))
{
}

// The ids are gathered only when something is to be hidden; otherwise the set stays empty, as each
// query tests the flag first.
ContentFilter::ContentFilter(bool adultHidden, const QList<Category> &categories)
    : ContentFilter(adultHidden, adultHidden ? adultCategoryIds(categories) : QSet<QString>())
{
}

bool ContentFilter::adultHiddenIn(const AppState *state)
{
    return state && state->parental().adultLock() && !state->parental().adultUnlocked();
}

bool ContentFilter::hidesChannel(const LiveChannel &channel) const
{
    return m_adultHidden && isAdultChannel(channel, m_adultIds);
}

bool ContentFilter::hidesEntry(bool censored, const QString &categoryId, const QString &name) const
{
    if (!m_adultHidden)
        return false;
    if (censored)
        return true;
    // A known category decides alone: an adult name in an ordinary category stays visible.
    if (!categoryId.isEmpty())
        return m_adultIds.contains(categoryId);
    return isAdultName(name);
}

QList<LiveChannel> ContentFilter::channelsIn(const Category &category, const QList<LiveChannel> &channels) const
{
    if (!m_adultHidden || isAdultEntry(category.name, category.censored))
        return channels;
    QList<LiveChannel> kept = channels;
    kept.removeIf([this](const LiveChannel &c) { return hidesChannel(c); });
    return kept;
}

QList<LiveChannel> ContentFilter::favoriteChannels(const QList<LiveChannel> &all, const QList<qint64> &favoriteIds) const
{
    QList<LiveChannel> kept;
    for (const LiveChannel &c : all)
        if (favoriteIds.contains(c.id) && !hidesChannel(c))
            kept.append(c);
    return kept;
}
