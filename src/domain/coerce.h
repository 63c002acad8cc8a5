#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "domain/field_value.h"

// Tolerant readers for service JSON: a wrongly typed field gives a fallback,
// never a failure, so one bad row cannot break a whole list.
namespace coerce {

// The field readers of the record builders and service clients; not for
// screens, which only ever see built records.
namespace detail {

// Text form of a JSON scalar: numbers as their decimal text, booleans as
// "true"/"false"; the fallback when absent or null.
QString _asString(const QJsonValue &value, const QString &fallback = QString());
// Integers as they are, floating numbers truncated, texts parsed as decimal integers.
qint64 _asInt(const QJsonValue &value, qint64 fallback = 0);
QList<qint64> _asIntList(const QJsonValue &value);
bool _asCensored(const QJsonValue &value);
// Unix seconds of a time-added value, 0 when none or before 1970. Numbers are
// read by size: below 1e11 seconds, then milliseconds, microseconds and
// nanoseconds. The result is always below 1e11, so reading it again gives it
// back unchanged (a stored copy keeps its date). ISO-8601 texts too.
qint64 _asAdded(const QJsonValue &value);
QString _firstNonEmpty(const QStringList &texts);
// The text, or none when it is empty (an optional address or picture).
std::optional<QString> _nonEmpty(const QString &text);

// The same readers over a value from any parser; the ones above delegate here.
QString _asString(const FieldValue &value, const QString &fallback = QString());
qint64 _asInt(const FieldValue &value, qint64 fallback = 0);
QList<qint64> _asIntList(const FieldValue &value);
bool _asCensored(const FieldValue &value);
qint64 _asAdded(const FieldValue &value);

} // namespace detail

// Parses a whole decimal integer (surrounding spaces allowed); false when it is not one.
bool parseInteger(const QString &text, qint64 *out);

// Unix times a service sends are held to years 1..9999 before any arithmetic.
constexpr qint64 kMinUnixSeconds = -62'135'596'800; // 0001-01-01
constexpr qint64 kMaxUnixSeconds = 253'402'300'799; // 9999-12-31 23:59:59
qint64 clampedUnixSeconds(qint64 seconds);
// A JSON value's text when it is a scalar, else empty.
QString scalarText(const QJsonValue &value);
QString scalarText(const FieldValue &value);

} // namespace coerce
