#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

#include "domain/records.h"

// The big list answers turned into records straight from the body with the
// SIMD parser, skipping the generic JSON tree. Every function throws
// JsonDecodeError for a body that is not JSON and gives exactly the records
// the tree-based builders below give; a body the fast reader will not take
// goes through those builders instead. Safe to run on a worker thread.
namespace recordlists {

// The objects of a JSON list built into records; anything else in the
// list is skipped, and a value that is not a list gives an empty one.
template <typename T, typename Build>
QList<T> objectsOf(const QJsonValue &value, Build build)
{
    QList<T> out;
    if (!value.isArray())
        return out;
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (element.isObject())
            out.append(build(element.toObject()));
    }
    return out;
}

// Larger answers are refused before they are read into memory.
constexpr qint64 kMaxBodyBytes = 256LL * 1024 * 1024;

// Xtream get_live_streams, get_vod_streams, get_series (and per category).
QList<LiveChannel> xtreamChannels(const QByteArray &body);
QList<Movie> xtreamMovies(const QByteArray &body);
QList<Series> xtreamSeries(const QByteArray &body);
// Stalker get_all_channels, with or without the "js" envelope.
QList<LiveChannel> stalkerChannels(const QByteArray &body, const QString &origin);

// The SIMD reader alone: nothing when it leaves the body to the tree decoder
// (a body that is not JSON, or whose top level is not the list's).
namespace simd {
std::optional<QList<LiveChannel>> xtreamChannels(const QByteArray &body);
std::optional<QList<Movie>> xtreamMovies(const QByteArray &body);
std::optional<QList<Series>> xtreamSeries(const QByteArray &body);
std::optional<QList<LiveChannel>> stalkerChannels(const QByteArray &body, const QString &origin);
} // namespace simd

// The same lists from an already decoded document.
namespace tree {
QList<LiveChannel> xtreamChannels(const QJsonValue &decoded);
QList<Movie> xtreamMovies(const QJsonValue &decoded);
QList<Series> xtreamSeries(const QJsonValue &decoded);
QList<LiveChannel> stalkerChannels(const QJsonValue &decoded, const QString &origin);
} // namespace tree

} // namespace recordlists
