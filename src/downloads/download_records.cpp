/*
 * Turns saved-file records into JSON text and back, and builds the identifiers, file stems and
 * display texts that go with them. A list is written entry by entry through toOrderedJson() and
 * read back through fromJson(), so a key changed in one must change in the other. Reading is
 * lenient: each field passes through textOf() or integerOf(), which accept a value of the wrong
 * JSON type, and a missing field gets a default instead of failing the entry.
 */
#include "downloads/download_records.h"

#include "core/clock.h"
#include "downloads/download_library.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

QString downloadKindName(DownloadKind kind)
{
    // Movie shares the return after the switch, so a value outside the enum also yields "movie",
    // matching the fallback of downloadKindFromName().
    switch (kind) {
    case DownloadKind::episode: return QStringLiteral("episode");
    case DownloadKind::recording: return QStringLiteral("recording");
    case DownloadKind::movie: break;
    }
    return QStringLiteral("movie");
}

DownloadKind downloadKindFromName(const QString &name)
{
    if (name == QLatin1String("episode"))
        return DownloadKind::episode;
    if (name == QLatin1String("recording"))
        return DownloadKind::recording;
    return DownloadKind::movie;
}

QString movieDownloadId(const QString &serviceId, const QString &movieId)
{
    return serviceId + QStringLiteral(":movie:") + movieId;
}

// Service "s1", series "7" and episode "42" give "s1:episode:7:42". The id is stored with each
// entry, so a new layout would no longer match entries already saved.
QString episodeDownloadId(const QString &serviceId, const QString &seriesId, const QString &episodeId)
{
    return serviceId + QStringLiteral(":episode:") + seriesId + QLatin1Char(':') + episodeId;
}

QString DownloadRequest::fileStem() const
{
    // Only episodes take the subtitle into the name; a recording with a subtitle is named by its
    // title alone. The parts are joined before safeFileName() so that it sees the whole name.
    if (kind == DownloadKind::episode && !subtitle.isEmpty())
        return safeFileName(title + QStringLiteral(" - ") + subtitle);
    return safeFileName(title);
}

QString DownloadEntry::format() const
{
    const qsizetype dot = filePath.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == filePath.size() - 1)
        return QString();
    const QString tail = filePath.mid(dot + 1);
    // A separator after the last dot means the dot belongs to a folder: "/v1.2/film" leaves the
    // tail "2/film", which is no extension.
    if (tail.contains(QLatin1Char('/')) || tail.contains(QLatin1Char('\\')))
        return QString();
    return tail.toUpper();
}

// An absent poster is written as an empty string, which fromJson() turns back into an absent one.
OrderedJson DownloadEntry::toOrderedJson() const
{
    OrderedJson json;
    json.add(QStringLiteral("id"), id)
        .add(QStringLiteral("kind"), downloadKindName(kind))
        .add(QStringLiteral("title"), title)
        .add(QStringLiteral("subtitle"), subtitle)
        .add(QStringLiteral("poster"), poster.value_or(QString()))
        .add(QStringLiteral("service_id"), serviceId)
        .add(QStringLiteral("service_name"), serviceName)
        .add(QStringLiteral("file_path"), filePath)
        .add(QStringLiteral("bytes"), bytes)
        .add(QStringLiteral("duration"), duration)
        .add(QStringLiteral("resolution"), resolution)
        .add(QStringLiteral("source_host"), sourceHost)
        .add(QStringLiteral("saved_at"), savedAt.toUTC().toString(Qt::ISODateWithMs));
    return json;
}

QJsonObject DownloadEntry::toJson() const
{
    return toOrderedJson().toObject();
}

namespace {

// Any JSON value as text: absent or null is empty, scalars in their usual
// form, arrays and objects as compact JSON.
QString textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return QString();
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers are printed without exponent or decimals, so an id stored as the number 42
        // reads as "42". The bound lies below 2^53, up to which a double holds every integer
        // exactly, and keeps the cast in range.
        if (std::trunc(d) == d && std::fabs(d) < 9.0e15)
            return QString::number(qint64(d));
        // Seventeen significant digits are enough to get the same double back from the text.
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return QString();
}

// Fractions are cut towards zero (3.9 becomes 3). Text is accepted when it is a plain integer, so
// " 12 " gives 12 while "12.5" or "true" gives 0.
qint64 integerOf(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return 0;
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Converting a double outside the qint64 range is undefined behaviour, so infinities, NaN
        // and values near the limit become 0 before the cast.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return 0;
        return qint64(std::trunc(d));
    }
    bool ok = false;
    const qint64 n = textOf(value).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

DownloadEntry DownloadEntry::fromJson(const QJsonObject &json)
{
    DownloadEntry e;
    e.id = textOf(json.value(QStringLiteral("id")));
    e.kind = downloadKindFromName(textOf(json.value(QStringLiteral("kind"))));
    const QJsonValue title = json.value(QStringLiteral("title"));
    // Only a missing or null title is replaced; an empty string stays empty.
    e.title = (title.isUndefined() || title.isNull()) ? QStringLiteral("Untitled") : textOf(title);
    e.subtitle = textOf(json.value(QStringLiteral("subtitle")));
    const QString poster = textOf(json.value(QStringLiteral("poster")));
    if (!poster.isEmpty())
        e.poster = poster;
    e.serviceId = textOf(json.value(QStringLiteral("service_id")));
    e.serviceName = textOf(json.value(QStringLiteral("service_name")));
    e.filePath = textOf(json.value(QStringLiteral("file_path")));
    e.bytes = integerOf(json.value(QStringLiteral("bytes")));
    e.duration = integerOf(json.value(QStringLiteral("duration")));
    e.resolution = textOf(json.value(QStringLiteral("resolution")));
    e.sourceHost = textOf(json.value(QStringLiteral("source_host")));
    const QDateTime saved = QDateTime::fromString(textOf(json.value(QStringLiteral("saved_at"))), Qt::ISODateWithMs);
    // An unreadable time becomes the moment of reading, so savedAt is valid in every decoded
    // entry.
    e.savedAt = saved.isValid() ? saved.toLocalTime() : Clock::current().now().toLocalTime();
    return e;
}

QString DownloadEntry::encodeList(const QList<DownloadEntry> &entries)
{
    QList<OrderedJson> items;
    items.reserve(entries.size());
    for (const DownloadEntry &e : entries)
        items.append(e.toOrderedJson());
    return QString::fromUtf8(OrderedJson::arrayText(items));
}

// Text that is empty, malformed or not an array gives an empty list, so the result alone doesn't
// tell damage from "nothing saved". Elements that are not objects are skipped and the others are
// kept.
QList<DownloadEntry> DownloadEntry::decodeList(const QString &text)
{
    QList<DownloadEntry> out;
    if (text.isEmpty())
        return out;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return out;
    for (const QJsonValue &v : doc.array()) {
        if (v.isObject())
            out.append(fromJson(v.toObject()));
    }
    return out;
}

// Steps are 1024. KB and MB show one decimal below 10 and none above; GB shows two below 10, then
// one. 1536 bytes give "1.5 KB" and 20480 give "20 KB".
QString formatBytes(double count)
{
    constexpr double kb = 1024.0;
    constexpr double mb = kb * 1024.0;
    constexpr double gb = mb * 1024.0;
    if (count < kb)
        return QString::number(qint64(count)) + QStringLiteral(" B");
    if (count < mb) {
        const double v = count / kb;
        return QString::number(v, 'f', v < 10 ? 1 : 0) + QStringLiteral(" KB");
    }
    if (count < gb) {
        const double v = count / mb;
        return QString::number(v, 'f', v < 10 ? 1 : 0) + QStringLiteral(" MB");
    }
    const double v = count / gb;
    return QString::number(v, 'f', v < 10 ? 2 : 1) + QStringLiteral(" GB");
}

// Seconds show only below one minute and are otherwise dropped: 3900 gives "1h 05m", 119 gives
// "1m" and 7 gives "0:07". Zero or less gives an empty text.
QString formatRuntime(qint64 seconds)
{
    if (seconds < 1)
        return QString();
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds % 3600) / 60;
    if (h >= 1)
        return QStringLiteral("%1h %2m").arg(h).arg(m, 2, 10, QLatin1Char('0'));
    if (m >= 1)
        return QStringLiteral("%1m").arg(m);
    return QStringLiteral("0:%1").arg(seconds, 2, 10, QLatin1Char('0'));
}
