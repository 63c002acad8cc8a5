#pragma once

#include "domain/records.h"
#include "ui/browser/content_filter.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <optional>

// The pseudo-category of the channels watched last, listed after Favorites
// in Live TV; newest first, whatever the sort.
namespace recent {

inline QString categoryId()
{
    return QStringLiteral("recent");
}

inline QString categoryLabel()
{
    return QCoreApplication::translate("Favorites", "↺ Recently watched");
}

inline Category category()
{
    return {categoryId(), categoryLabel(), false};
}

inline bool isCategory(const std::optional<QString> &id)
{
    return id && *id == categoryId();
}

// The channels of `all` named in `ids`, in the order of `ids`, without
// those the filter hides.
inline QList<LiveChannel> channels(const QList<LiveChannel> &all, const QList<qint64> &ids, const ContentFilter &filter)
{
    QList<LiveChannel> kept = filter.favoriteChannels(all, ids);
    std::stable_sort(kept.begin(), kept.end(),
                     [&](const LiveChannel &a, const LiveChannel &b) { return ids.indexOf(a.id) < ids.indexOf(b.id); });
    return kept;
}

} // namespace recent
