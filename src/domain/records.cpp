/*
 * Moves films and series between records and their stored JSON form, and derives display and guide
 * values from channels, guide entries and accounts. Each toJson writes the keys its fromStored
 * reads, so a key changed on one side must change on the other. Reading goes through the coerce
 * functions, so a wrongly typed field takes a fallback and the rest of the record survives.
 */
#include "domain/records.h"

#include <QCoreApplication>

#include "domain/coerce.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

using namespace coerce;
using namespace coerce::detail;

// ---- LiveChannel ----

QString LiveChannel::displayName() const
{
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    // Numbers below 1 are not shown: 7 gives "Channel 7", 0 the unnamed text.
    if (number >= 1)
        return QCoreApplication::translate("Channel", "Channel %1").arg(number);
    return QCoreApplication::translate("Channel", "Unnamed channel");
}

bool LiveChannel::inCategory(const QString &id) const
{
    if (categoryId == id)
        return true;
    qint64 wanted = 0;
    bool ok = false;
    // The list holds integers, so "07" finds 7 there, although categoryId must match letter for
    // letter. An id that is no integer can match only categoryId.
    wanted = id.toLongLong(&ok, 10);
    return ok && categoryIdList.contains(wanted);
}

// ---- Movie ----

Movie Movie::fromStored(const QJsonObject &json)
{
    Movie m;
    m.id = _asInt(json.value(QLatin1String("stream_id")));
    // The fallback stands in for a missing, null or container value; an empty text stays empty.
    m.name = _asString(json.value(QLatin1String("name")), QStringLiteral("Movie"));
    m.posterUrl = _nonEmpty(_asString(json.value(QLatin1String("stream_icon"))));
    m.categoryId = _asString(json.value(QLatin1String("category_id")));
    m.extension = _asString(json.value(QLatin1String("container_extension")), QStringLiteral("mp4"));
    m.rating = _asString(json.value(QLatin1String("rating")));
    m.locator = _asString(json.value(QLatin1String("cmd")));
    m.added = _asAdded(json.value(QLatin1String("added")));
    return m;
}

OrderedJson Movie::toJson() const
{
    OrderedJson o;
    o.add(QStringLiteral("stream_id"), id);
    o.add(QStringLiteral("name"), name);
    // No poster is stored as empty text, which fromStored reads back as none.
    o.add(QStringLiteral("stream_icon"), posterUrl.value_or(QString()));
    o.add(QStringLiteral("category_id"), categoryId);
    o.add(QStringLiteral("container_extension"), extension);
    o.add(QStringLiteral("rating"), rating);
    o.add(QStringLiteral("cmd"), locator);
    o.add(QStringLiteral("added"), added);
    return o;
}

Series Movie::asSeries() const
{
    // Plot and seasons are left at their defaults, and the film's extension and added time are
    // dropped.
    Series s;
    s.id = id;
    s.name = name;
    s.coverUrl = posterUrl;
    s.categoryId = categoryId;
    s.rating = rating;
    s.locator = locator;
    return s;
}

// ---- Series ----

Series Series::fromStored(const QJsonObject &json)
{
    Series s;
    s.id = _asInt(json.value(QLatin1String("series_id")));
    s.name = _asString(json.value(QLatin1String("name")), QStringLiteral("Series"));
    s.coverUrl = _nonEmpty(_asString(json.value(QLatin1String("cover"))));
    s.categoryId = _asString(json.value(QLatin1String("category_id")));
    s.plot = _asString(json.value(QLatin1String("plot")));
    s.rating = _asString(json.value(QLatin1String("rating")));
    s.locator = _asString(json.value(QLatin1String("cmd")));
    s.seasons = _asIntList(json.value(QLatin1String("series")));
    return s;
}

OrderedJson Series::toJson() const
{
    OrderedJson o;
    o.add(QStringLiteral("series_id"), id);
    o.add(QStringLiteral("name"), name);
    o.add(QStringLiteral("cover"), coverUrl.value_or(QString()));
    o.add(QStringLiteral("category_id"), categoryId);
    o.add(QStringLiteral("plot"), plot);
    o.add(QStringLiteral("rating"), rating);
    o.add(QStringLiteral("cmd"), locator);
    QJsonArray seasonArray;
    for (qint64 n : seasons)
        seasonArray.append(n);
    o.add(QStringLiteral("series"), seasonArray);
    return o;
}

// ---- EpgEntry ----

std::optional<qint64> EpgEntry::guideSeconds(const QJsonValue &value)
{
    qint64 out = 0;
    // Takes a number or its text: 0 passes, while negative values, fractions and times after year
    // 9999 give nothing.
    if (parseInteger(scalarText(value), &out) && out >= 0 && out <= kMaxUnixSeconds)
        return out;
    return std::nullopt;
}

void EpgEntry::setTimes(std::optional<qint64> startAt, std::optional<qint64> stopAt)
{
    startSeconds = startAt;
    stopSeconds = stopAt;
    // Cleared first, so that a time now missing does not leave its old local form behind.
    start.reset();
    stop.reset();
    if (startSeconds)
        start = QDateTime::fromSecsSinceEpoch(*startSeconds).toLocalTime();
    if (stopSeconds)
        stop = QDateTime::fromSecsSinceEpoch(*stopSeconds).toLocalTime();
}

qint64 EpgEntry::durationMinutes() const
{
    if (!startSeconds || !stopSeconds)
        return 0;
    // In floating point: the two times may be anything a record was given.
    const double minutes = std::round((double(*stopSeconds) - double(*startSeconds)) / 60.0);
    // Minutes are rounded to the nearest: 90 seconds give 2, 29 give 0. A stop before the start
    // gives 0 as well.
    if (!(minutes >= 1))
        return 0;
    return minutes >= 9.0e18 ? std::numeric_limits<qint64>::max() : static_cast<qint64>(minutes);
}

QString EpgEntry::catchupStart() const
{
    const QStringList parts = startText.split(QLatin1Char(' '));
    if (parts.size() != 2)
        return startText;
    const QStringList clock = parts.at(1).split(QLatin1Char(':'));
    if (clock.size() < 2)
        return startText;
    // "2024-05-01 20:30:00" becomes "2024-05-01:20-30"; the seconds are dropped. Text without
    // exactly one space, or with no colon after it, has already gone back unchanged.
    return parts.at(0) + QLatin1Char(':') + clock.at(0) + QLatin1Char('-') + clock.at(1);
}

// ---- AccountInfo ----

bool AccountInfo::isActive() const
{
    // Ignores case but not spaces: "Active" passes, " active" does not.
    return status.toLower() == QLatin1String("active");
}
