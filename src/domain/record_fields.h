#pragma once

#include <QJsonObject>

#include "domain/field_value.h"

#include <cstddef>

// The members of one service row that a record builder reads, as the JSON held
// them. Every JSON decoder fills these, so the tolerance rules live only in the
// builders and the coercion functions.

template <typename Fields>
struct FieldKey
{
    const char *name;
    FieldValue Fields::*member;
    // The same few texts recur across a whole list (category ids, extensions):
    // a reader may hand every row one shared copy.
    bool recurs = false;
};

// Reads the listed members of a decoded object (a missing one stays Absent).
template <typename Fields, std::size_t N>
Fields fieldsOf(const QJsonObject &json, const FieldKey<Fields> (&keys)[N])
{
    Fields fields;
    for (const FieldKey<Fields> &key : keys)
        fields.*(key.member) = FieldValue::of(json.value(QLatin1String(key.name)));
    return fields;
}

struct XtreamChannelFields
{
    FieldValue streamId, name, streamIcon, categoryId, categoryIds, num, tvArchive;
};

inline constexpr FieldKey<XtreamChannelFields> kXtreamChannelKeys[] = {
    {"stream_id", &XtreamChannelFields::streamId},     {"name", &XtreamChannelFields::name},
    {"stream_icon", &XtreamChannelFields::streamIcon}, {"category_id", &XtreamChannelFields::categoryId, true},
    {"category_ids", &XtreamChannelFields::categoryIds}, {"num", &XtreamChannelFields::num},
    {"tv_archive", &XtreamChannelFields::tvArchive},
};

struct StalkerChannelFields
{
    FieldValue id, name, logo, genreId, number, enableTvArchive, archive, tvArchive, cmd, censored;
};

inline constexpr FieldKey<StalkerChannelFields> kStalkerChannelKeys[] = {
    {"id", &StalkerChannelFields::id},
    {"name", &StalkerChannelFields::name},
    {"logo", &StalkerChannelFields::logo},
    {"tv_genre_id", &StalkerChannelFields::genreId, true},
    {"number", &StalkerChannelFields::number},
    {"enable_tv_archive", &StalkerChannelFields::enableTvArchive},
    {"archive", &StalkerChannelFields::archive},
    {"tv_archive", &StalkerChannelFields::tvArchive},
    {"cmd", &StalkerChannelFields::cmd},
    {"censored", &StalkerChannelFields::censored},
};

struct XtreamMovieFields
{
    FieldValue streamId, name, streamIcon, categoryId, extension, rating, added;
};

inline constexpr FieldKey<XtreamMovieFields> kXtreamMovieKeys[] = {
    {"stream_id", &XtreamMovieFields::streamId},   {"name", &XtreamMovieFields::name},
    {"stream_icon", &XtreamMovieFields::streamIcon}, {"category_id", &XtreamMovieFields::categoryId, true},
    {"container_extension", &XtreamMovieFields::extension, true}, {"rating", &XtreamMovieFields::rating, true},
    {"added", &XtreamMovieFields::added},
};

struct XtreamSeriesFields
{
    FieldValue seriesId, name, cover, categoryId, plot, rating;
};

inline constexpr FieldKey<XtreamSeriesFields> kXtreamSeriesKeys[] = {
    {"series_id", &XtreamSeriesFields::seriesId}, {"name", &XtreamSeriesFields::name},
    {"cover", &XtreamSeriesFields::cover},        {"category_id", &XtreamSeriesFields::categoryId, true},
    {"plot", &XtreamSeriesFields::plot},          {"rating", &XtreamSeriesFields::rating, true},
};
