#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

#include "domain/record_fields.h"
#include "domain/records.h"
#include "domain/sort.h"

// The Stalker wire format: records from a portal's rows. A record's locator
// is the row's play command ("cmd"). `origin` (scheme://host[:port]) makes
// the portal's relative picture paths absolute.
namespace stalker {

struct ChannelFields
{
    FieldValue id, name, logo, genreId, number, enableTvArchive, archive, tvArchive, cmd, censored;
};

inline constexpr FieldKey<ChannelFields> kChannelKeys[] = {
    {"id", &ChannelFields::id},
    {"name", &ChannelFields::name},
    {"logo", &ChannelFields::logo},
    {"tv_genre_id", &ChannelFields::genreId, true},
    {"number", &ChannelFields::number},
    {"enable_tv_archive", &ChannelFields::enableTvArchive},
    {"archive", &ChannelFields::archive},
    {"tv_archive", &ChannelFields::tvArchive},
    {"cmd", &ChannelFields::cmd},
    {"censored", &ChannelFields::censored},
};

LiveChannel channelOf(const ChannelFields &fields, const QString &origin);
LiveChannel channelOf(const QJsonObject &row, const QString &origin);
Category categoryOf(const QJsonObject &row);
Movie movieOf(const QJsonObject &row, const QString &origin);
Series seriesOf(const QJsonObject &row, const QString &origin);
EpgEntry epgEntryOf(const QJsonObject &row);
// Absolute picture address on the portal; empty when there is none.
QString imageAddress(const QString &path, const QString &origin);
// The portal's sort key for a sort mode (also how its rows are compared).
QString sortKeyOf(SortMode mode);

// get_all_channels, with or without the "js" envelope: the SIMD reader, else
// the tree decoder. Throws JsonDecodeError for a body that is not JSON.
QList<LiveChannel> channels(const QByteArray &body, const QString &origin);

// The SIMD reader alone: nothing when it leaves the body to the tree decoder.
namespace simd {
std::optional<QList<LiveChannel>> channels(const QByteArray &body, const QString &origin);
} // namespace simd

// The same list from an already decoded document.
namespace tree {
QList<LiveChannel> channels(const QJsonValue &decoded, const QString &origin);
} // namespace tree

} // namespace stalker
