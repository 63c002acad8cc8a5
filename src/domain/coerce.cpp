/*
 * Reads loosely typed JSON values as text, integers, flags and Unix times, with a fallback, zero
 * or empty result where a value does not fit. The QJsonValue overloads convert through
 * FieldValue::of and hand over to the FieldValue overloads, which hold the rules. Kinds without a
 * direct reading are turned into text by scalarText and then parsed by parseInteger, so 12 and
 * "12" give the same integer. Nothing is kept between calls.
 */
#include "domain/coerce.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace coerce {

bool parseInteger(const QString &text, qint64 *out)
{
    // On failure, including a number beyond 64 bits, *out keeps its old value; a null out only
    // tests the text. "12.0" is not an integer here.
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (ok && out)
        *out = v;
    return ok;
}

qint64 clampedUnixSeconds(qint64 seconds)
{
    return std::clamp(seconds, kMinUnixSeconds, kMaxUnixSeconds);
}

QString scalarText(const FieldValue &value)
{
    switch (value.kind) {
    case FieldValue::String:
        return value.text;
    case FieldValue::Bool:
        return value.boolean ? QStringLiteral("true") : QStringLiteral("false");
    case FieldValue::Integer:
        return QString::number(value.integer);
    case FieldValue::Double: {
        // Only real fractions print as such.
        const double d = value.number;
        // A whole double such as 5.0 prints as "5", which parseInteger accepts. The limit lies
        // below 2^53, so the cast loses nothing.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return QString();
    }
}

QString scalarText(const QJsonValue &value)
{
    return scalarText(FieldValue::of(value));
}

namespace detail {

QString _asString(const FieldValue &value, const QString &fallback)
{
    switch (value.kind) {
    case FieldValue::Absent:
    case FieldValue::Null:
    case FieldValue::Array:
    case FieldValue::Object:
        return fallback;
    default:
        return scalarText(value);
    }
}

qint64 _asInt(const FieldValue &value, qint64 fallback)
{
    switch (value.kind) {
    case FieldValue::Absent:
    case FieldValue::Null:
        return fallback;
    case FieldValue::Integer:
        return value.integer;
    case FieldValue::Double: {
        const double d = value.number;
        // The bound lies just under 2^63, so the cast cannot overflow; 3.9 gives 3 and -3.9 gives
        // -3.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return fallback;
        return static_cast<qint64>(std::trunc(d));
    }
    default: {
        qint64 out = 0;
        // "12" gives 12, but "12.5" and booleans do not parse and give the fallback.
        if (parseInteger(scalarText(value), &out))
            return out;
        return fallback;
    }
    }
}

QList<qint64> _asIntList(const FieldValue &value)
{
    QList<qint64> result;
    if (value.kind != FieldValue::Array)
        return result;
    result.reserve(value.items.size());
    for (const FieldValue &element : value.items) {
        qint64 out = 0;
        // Elements that are no integer are dropped, so [1, "2", "x", 3.5] gives [1, 2].
        if (parseInteger(scalarText(element), &out))
            result.append(out);
    }
    return result;
}

bool _asCensored(const FieldValue &value)
{
    switch (value.kind) {
    case FieldValue::Bool:
        return value.boolean;
    case FieldValue::Integer:
        return value.integer == 1;
    case FieldValue::String:
        return value.text.trimmed() == QLatin1String("1");
    default:
        return false;
    }
}

// Values from 1e11 on are read as a finer unit; every result stays below 1e11.
constexpr qint64 kSecondsBelow = 100'000'000'000LL;

static qint64 addedSeconds(qint64 v)
{
    if (v <= 0)
        return 0;
    if (v < kSecondsBelow)
        return v;
    // The limits rise by a factor of 1000 and must be tested in this order: 1700000000000 is below
    // 1e14, so it is divided by 1000 to 1700000000.
    if (v < kSecondsBelow * 1000)
        return v / 1000; // milliseconds
    if (v < kSecondsBelow * 1000'000)
        return v / 1000'000; // microseconds
    return v / 1000'000'000; // nanoseconds
}

qint64 _asAdded(const FieldValue &value)
{
    if (value.kind == FieldValue::Absent || value.kind == FieldValue::Null)
        return 0;
    if (value.kind == FieldValue::Integer || value.kind == FieldValue::Double)
        return addedSeconds(_asInt(value, 0));
    const QString text = scalarText(value).trimmed();
    if (text.isEmpty() || text == QLatin1String("0"))
        return 0;
    qint64 asInt = 0;
    if (parseInteger(text, &asInt))
        return addedSeconds(asInt);
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        // The second try replaces the first space: "2024-01-02 03:04:05" becomes
        // "2024-01-02T03:04:05".
        QString withT = text;
        const qsizetype space = withT.indexOf(QLatin1Char(' '));
        if (space >= 0)
            withT[space] = QLatin1Char('T');
        parsed = QDateTime::fromString(withT, Qt::ISODateWithMs);
    }
    if (!parsed.isValid())
        return 0;
    // Times before 1970 become 0, and the upper bound keeps the result in the range addedSeconds
    // returns unchanged.
    return std::clamp<qint64>(parsed.toMSecsSinceEpoch() / 1000, 0, kSecondsBelow - 1);
}

QString _asString(const QJsonValue &value, const QString &fallback)
{
    return _asString(FieldValue::of(value), fallback);
}

qint64 _asInt(const QJsonValue &value, qint64 fallback)
{
    return _asInt(FieldValue::of(value), fallback);
}

QList<qint64> _asIntList(const QJsonValue &value)
{
    return _asIntList(FieldValue::of(value));
}

bool _asCensored(const QJsonValue &value)
{
    return _asCensored(FieldValue::of(value));
}

qint64 _asAdded(const QJsonValue &value)
{
    return _asAdded(FieldValue::of(value));
}

QString _firstNonEmpty(const QStringList &texts)
{
    for (const QString &text : texts) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            continue;
        bool ok = false;
        const double number = t.toDouble(&ok);
        // Texts that read as zero, such as "0" or "0.00", count as empty.
        if (ok && number == 0.0)
            continue;
        return t;
    }
    return QString();
}

std::optional<QString> _nonEmpty(const QString &text)
{
    // No trimming here: a text of spaces counts as a value.
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace detail

} // namespace coerce
