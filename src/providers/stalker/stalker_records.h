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
#include "net/record_lists.h"

// The Stalker wire format: records from a portal's rows. A record's locator
// is the row's play command ("cmd"). `origin` (scheme://host[:port]) makes
// the portal's relative picture paths absolute.
namespace stalker {

struct ChannelFields
{
    FieldValue id, name, logo, genreId, number, enableTvArchive, archive, tvArchive, archiveDuration, cmd, censored;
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
    {"tv_archive_duration", &ChannelFields::archiveDuration},
    {"cmd", &ChannelFields::cmd},
    {"censored", &ChannelFields::censored},
};

LiveChannel channelOf(const ChannelFields &fields, const QString &origin);
LiveChannel channelOf(const QJsonObject &row, const QString &origin);
Category categoryOf(const QJsonObject &row);
Movie movieOf(const QJsonObject &row, const QString &origin);
Series seriesOf(const QJsonObject &row, const QString &origin);
// A guide row of any of the portal's guide calls; `hasArchive` is the row's
// "mark_archive", `locator` its programme id.
EpgEntry epgEntryOf(const QJsonObject &row);

// One page of a paged guide answer (epg get_simple_data_table, get_data_table):
// the rows of "data", the list size it states and its page size.
struct GuidePage
{
    QList<EpgEntry> entries;
    std::optional<qint64> total;
    qint64 pageSize = 0;
};
GuidePage guidePage(const QJsonValue &answer);

// The archive address of a tv_archive create_link or get_next_part_url
// answer (an object with "cmd", or the bare link text); empty when the answer
// names none or names a recording without a host (a programme the archive lacks).
QString archiveLinkText(const QJsonValue &answer);
// Absolute picture address on the portal; empty when there is none.
QString imageAddress(const QString &path, const QString &origin);
// The portal's sort key for a sort mode (also how its rows are compared).
QString sortKeyOf(SortMode mode);

// The format of get_all_channels: the rows sit in "data" of the "js"
// envelope, or of the top object when there is no envelope.
struct ChannelList
{
    using Record = LiveChannel;
    using Fields = ChannelFields;
    static constexpr recordlists::ListPlace place{"js", "data"};
    static constexpr const auto &keys = kChannelKeys;
    LiveChannel operator()(const ChannelFields &row) const { return channelOf(row, origin); }
    QString origin;
};

// That list from a body (throws JsonDecodeError for a body that is not JSON).
QList<LiveChannel> channels(const QByteArray &body, const QString &origin);

} // namespace stalker
