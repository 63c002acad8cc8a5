#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

#include "domain/record_fields.h"
#include "domain/records.h"

// The Xtream wire format: records from the player API's answers. The big
// lists go through the SIMD reader with the key tables below; every list
// function throws JsonDecodeError for a body that is not JSON.
namespace xtream {

struct ChannelFields
{
    FieldValue streamId, name, streamIcon, categoryId, categoryIds, num, tvArchive;
};

inline constexpr FieldKey<ChannelFields> kChannelKeys[] = {
    {"stream_id", &ChannelFields::streamId},     {"name", &ChannelFields::name},
    {"stream_icon", &ChannelFields::streamIcon}, {"category_id", &ChannelFields::categoryId, true},
    {"category_ids", &ChannelFields::categoryIds}, {"num", &ChannelFields::num},
    {"tv_archive", &ChannelFields::tvArchive},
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

// get_live_streams, get_vod_streams, get_series (and per category): the SIMD
// reader, else the tree decoder.
QList<LiveChannel> channels(const QByteArray &body);
QList<Movie> movies(const QByteArray &body);
QList<Series> series(const QByteArray &body);

// The SIMD reader alone: nothing when it leaves the body to the tree decoder.
namespace simd {
std::optional<QList<LiveChannel>> channels(const QByteArray &body);
std::optional<QList<Movie>> movies(const QByteArray &body);
std::optional<QList<Series>> series(const QByteArray &body);
} // namespace simd

// The same lists from an already decoded document.
namespace tree {
QList<LiveChannel> channels(const QJsonValue &decoded);
QList<Movie> movies(const QJsonValue &decoded);
QList<Series> series(const QJsonValue &decoded);
} // namespace tree

} // namespace xtream
