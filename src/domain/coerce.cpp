#include "domain/coerce.h"

#include <QDateTime>
#include <QJsonArray>
#include <QVariant>

#include <cmath>
#include <limits>

namespace coerce {

bool parseInteger(const QString &text, qint64 *out)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (ok && out)
        *out = v;
    return ok;
}

QString scalarText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // QJsonValue keeps integers exact; only real fractions print as such.
        const QVariant v = value.toVariant();
        if (v.typeId() == QMetaType::LongLong)
            return QString::number(v.toLongLong());
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return QString();
    }
}

namespace detail {

QString _asString(const QJsonValue &value, const QString &fallback)
{
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (value.isArray() || value.isObject())
        return fallback;
    return scalarText(value);
}

qint64 _asInt(const QJsonValue &value, qint64 fallback)
{
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (value.isDouble()) {
        const QVariant v = value.toVariant();
        if (v.typeId() == QMetaType::LongLong)
            return v.toLongLong();
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return fallback;
        return static_cast<qint64>(std::trunc(d));
    }
    qint64 out = 0;
    if (parseInteger(scalarText(value), &out))
        return out;
    return fallback;
}

QList<qint64> _asIntList(const QJsonValue &value)
{
    QList<qint64> result;
    if (!value.isArray())
        return result;
    const QJsonArray array = value.toArray();
    result.reserve(array.size());
    for (const QJsonValue &element : array) {
        qint64 out = 0;
        if (parseInteger(scalarText(element), &out))
            result.append(out);
    }
    return result;
}

bool _asCensored(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble()) {
        const QVariant v = value.toVariant();
        return v.typeId() == QMetaType::LongLong && v.toLongLong() == 1;
    }
    if (value.isString())
        return value.toString().trimmed() == QLatin1String("1");
    return false;
}

static qint64 secondsOrMillis(qint64 v)
{
    return v > 100'000'000'000LL ? v / 1000 : v;
}

qint64 _asAdded(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return 0;
    if (value.isDouble())
        return secondsOrMillis(_asInt(value, 0));
    const QString text = scalarText(value).trimmed();
    if (text.isEmpty() || text == QLatin1String("0"))
        return 0;
    qint64 asInt = 0;
    if (parseInteger(text, &asInt))
        return secondsOrMillis(asInt);
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        QString withT = text;
        const qsizetype space = withT.indexOf(QLatin1Char(' '));
        if (space >= 0)
            withT[space] = QLatin1Char('T');
        parsed = QDateTime::fromString(withT, Qt::ISODateWithMs);
    }
    if (!parsed.isValid())
        return 0;
    return parsed.toMSecsSinceEpoch() / 1000;
}

QString _firstNonEmpty(const QStringList &texts)
{
    for (const QString &text : texts) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            continue;
        bool ok = false;
        const double number = t.toDouble(&ok);
        if (ok && number == 0.0)
            continue;
        return t;
    }
    return QString();
}

QString _stalkerImage(const QString &path, const QString &origin)
{
    const QString p = path.trimmed();
    // Portals write a missing picture as false or 0.
    if (p.isEmpty() || p == QLatin1String("false") || p == QLatin1String("0") || p == QLatin1String("null"))
        return QString();
    if (p.startsWith(QLatin1String("http")))
        return p;
    if (p.startsWith(QLatin1Char('/')))
        return origin + p;
    return origin + QLatin1Char('/') + p;
}

} // namespace detail

} // namespace coerce
