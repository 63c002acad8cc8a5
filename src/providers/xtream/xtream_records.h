#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

#include "domain/record_fields.h"
#include "domain/records.h"
#include "net/record_lists.h"

// The Xtream wire format: records from the player API's answers. The big
// lists go through the SIMD reader with the formats below.
namespace xtream {

struct ChannelFields
{
    FieldValue streamId, name, streamIcon, categoryId, categoryIds, num, tvArchive, epgChannelId;
};

inline constexpr FieldKey<ChannelFields> kChannelKeys[] = {
    {"stream_id", &ChannelFields::streamId},     {"name", &ChannelFields::name},
    {"stream_icon", &ChannelFields::streamIcon}, {"category_id", &ChannelFields::categoryId, true},
    {"category_ids", &ChannelFields::categoryIds}, {"num", &ChannelFields::num},
    {"tv_archive", &ChannelFields::tvArchive},   {"epg_channel_id", &ChannelFields::epgChannelId},
};

struct MovieFields
{
    FieldValue streamId, name, streamIcon, categoryId, extension, rating, added;
};

inline constexpr FieldKey<MovieFields> kMovieKeys[] = {
    {"stream_id", &MovieFields::streamId},   {"name", &MovieFields::name},
    {"stream_icon", &MovieFields::streamIcon}, {"category_id", &MovieFields::categoryId, true},
    {"container_extension", &MovieFields::extension, true}, {"rating", &MovieFields::rating, true},
    {"added", &MovieFields::added},
};

struct SeriesFields
{
    FieldValue seriesId, name, cover, categoryId, plot, rating;
};

inline constexpr FieldKey<SeriesFields> kSeriesKeys[] = {
    {"series_id", &SeriesFields::seriesId}, {"name", &SeriesFields::name},
    {"cover", &SeriesFields::cover},        {"category_id", &SeriesFields::categoryId, true},
    {"plot", &SeriesFields::plot},          {"rating", &SeriesFields::rating, true},
};

// One row of an answer.
LiveChannel channelOf(const ChannelFields &fields);
LiveChannel channelOf(const QJsonObject &row);
Movie movieOf(const MovieFields &fields);
Movie movieOf(const QJsonObject &row);
Series seriesOf(const SeriesFields &fields);
Series seriesOf(const QJsonObject &row);
Category categoryOf(const QJsonObject &row);
Episode episodeOf(const QJsonObject &row, qint64 season);
EpgEntry epgEntryOf(const QJsonObject &row);
// A login answer (the object holding "user_info").
AccountInfo accountOf(const QJsonObject &response);
// A guide title: Base64 of UTF-8, else the raw text.
QString decodeEpgTitle(const QString &raw);

// The formats of get_live_streams, get_vod_streams and get_series (and per
// category): a list at the top level, read with recordlists::read.
struct ChannelList
{
    using Record = LiveChannel;
    using Fields = ChannelFields;
    static constexpr recordlists::ListPlace place{};
    static constexpr const auto &keys = kChannelKeys;
    LiveChannel operator()(const ChannelFields &row) const { return channelOf(row); }
};

struct MovieList
{
    using Record = Movie;
    using Fields = MovieFields;
    static constexpr recordlists::ListPlace place{};
    static constexpr const auto &keys = kMovieKeys;
    Movie operator()(const MovieFields &row) const { return movieOf(row); }
};

struct SeriesList
{
    using Record = Series;
    using Fields = SeriesFields;
    static constexpr recordlists::ListPlace place{};
    static constexpr const auto &keys = kSeriesKeys;
    Series operator()(const SeriesFields &row) const { return seriesOf(row); }
};

// Those lists from a body (throws JsonDecodeError for a body that is not JSON).
QList<LiveChannel> channels(const QByteArray &body);
QList<Movie> movies(const QByteArray &body);
QList<Series> series(const QByteArray &body);

} // namespace xtream
