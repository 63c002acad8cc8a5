#pragma once

#include "domain/records.h"
#include "domain/ordered_json.h"
#include "providers/iptv_backend.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// JSON forms of the records as pelicore-cli prints them: keys named and
// ordered as the records' fields, dates as ISO-8601 text, absent values null.
namespace clijson {

QJsonValue dateTime(const std::optional<QDateTime> &value);
QJsonValue optionalText(const std::optional<QString> &value);

OrderedJson record(const LiveChannel &channel);
OrderedJson record(const Category &category);
OrderedJson record(const Movie &movie);
OrderedJson record(const Series &series);
OrderedJson record(const Episode &episode);
OrderedJson record(const EpgEntry &entry);
OrderedJson record(const AccountInfo &account);

// Each record is written as soon as it is built, so a long list never holds
// a second copy of itself as objects.
template <typename T>
QByteArray list(const QList<T> &items)
{
    QByteArray out;
    out.reserve(items.size() * 200 + 2);
    out += '[';
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i)
            out += ',';
        record(items.at(i)).appendTo(out);
    }
    out += ']';
    return out;
}

// {"items": [...], "hasMore": …, "total": … or null}
template <typename T>
QByteArray paged(const PagedResult<T> &page)
{
    QByteArray out("{\"items\":");
    out += list(page.items);
    out += ",\"hasMore\":";
    out += page.hasMore ? "true" : "false";
    out += ",\"total\":";
    out += page.total ? QByteArray::number(*page.total) : QByteArray("null");
    out += '}';
    return out;
}

// {"<season>": [Episode], …} in the service's season order.
QByteArray seasons(const SeasonList &seasons);

// {"url": …, "headers": {…}}
QByteArray stream(const QString &url, const QMap<QString, QString> &headers);

} // namespace clijson
