/*
 * Turns the provider records into ordered JSON for the command line. Each overload of record fills
 * an object field by field, and the list templates of the header pick the overload by element type
 * and append its text. Helpers settle how absent values, dates and number lists look, so these are
 * the same in all records. The key names are what readers of the output depend on, and they
 * sometimes differ from the field names.
 */
#include "cli/cli_json.h"

#include <QJsonArray>

#include <algorithm>

namespace clijson {

// Absent and invalid dates both become null. A local time of 18:00 one hour ahead of UTC is
// written as 2027-01-02T18:00:00+01:00; without the conversion Qt would leave the offset out for
// local times.
QJsonValue dateTime(const std::optional<QDateTime> &value)
{
    if (!value || !value->isValid())
        return QJsonValue(QJsonValue::Null);
    // With its offset, so the text names one instant wherever it is read.
    return value->toOffsetFromUtc(value->offsetFromUtc()).toString(Qt::ISODate);
}

// An empty text that is present stays "", so it can be told from an absent one.
QJsonValue optionalText(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// A present 0 is written as 0; only an absent value is null.
static QJsonValue optionalInt(const std::optional<qint64> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

static QJsonArray intArray(const QList<qint64> &values)
{
    QJsonArray out;
    for (qint64 v : values)
        out.append(v);
    return out;
}

// The locator is printed under the key "cmd", as it is for films, series and episodes.
OrderedJson record(const LiveChannel &c)
{
    OrderedJson o;
    // Ten is the largest number of fields a record here has, reached by films and episodes.
    o.reserve(10);
    o.add(QStringLiteral("id"), c.id)
        .add(QStringLiteral("name"), c.name)
        .add(QStringLiteral("logoUrl"), optionalText(c.logoUrl))
        .add(QStringLiteral("categoryId"), c.categoryId)
        .add(QStringLiteral("categoryIdList"), intArray(c.categoryIdList))
        .add(QStringLiteral("number"), c.number)
        .add(QStringLiteral("hasArchive"), c.hasArchive)
        .add(QStringLiteral("cmd"), c.locator)
        .add(QStringLiteral("censored"), c.censored);
    return o;
}

OrderedJson record(const Category &c)
{
    OrderedJson o;
    o.reserve(10);
    o.add(QStringLiteral("id"), c.id).add(QStringLiteral("name"), c.name).add(QStringLiteral("censored"), c.censored);
    return o;
}

// The time added is stored as Unix seconds, and zero or less counts as unknown and becomes null. A
// real value is turned into local time and so carries the local offset.
OrderedJson record(const Movie &m)
{
    OrderedJson o;
    o.reserve(10);
    o.add(QStringLiteral("id"), m.id)
        .add(QStringLiteral("name"), m.name)
        .add(QStringLiteral("posterUrl"), optionalText(m.posterUrl))
        .add(QStringLiteral("categoryId"), m.categoryId)
        .add(QStringLiteral("extension"), m.extension)
        .add(QStringLiteral("rating"), m.rating)
        .add(QStringLiteral("cmd"), m.locator)
        .add(QStringLiteral("isSeries"), m.isSeries)
        .add(QStringLiteral("censored"), m.censored)
        .add(QStringLiteral("added"), dateTime(m.added > 0 ? std::optional<QDateTime>(QDateTime::fromSecsSinceEpoch(m.added))
                                                            : std::nullopt));
    return o;
}

// Holds the season numbers only; the episodes themselves are written by seasons().
OrderedJson record(const Series &s)
{
    OrderedJson o;
    o.reserve(10);
    o.add(QStringLiteral("id"), s.id)
        .add(QStringLiteral("name"), s.name)
        .add(QStringLiteral("coverUrl"), optionalText(s.coverUrl))
        .add(QStringLiteral("categoryId"), s.categoryId)
        .add(QStringLiteral("plot"), s.plot)
        .add(QStringLiteral("rating"), s.rating)
        .add(QStringLiteral("cmd"), s.locator)
        .add(QStringLiteral("seasons"), intArray(s.seasons));
    return o;
}

// Carries the ids of its series and season, so an episode can be placed without the object around
// it.
OrderedJson record(const Episode &e)
{
    OrderedJson o;
    o.reserve(10);
    o.add(QStringLiteral("id"), e.id)
        .add(QStringLiteral("title"), e.title)
        .add(QStringLiteral("season"), e.season)
        .add(QStringLiteral("episodeNumber"), e.episodeNumber)
        .add(QStringLiteral("extension"), e.extension)
        .add(QStringLiteral("imageUrl"), optionalText(e.imageUrl))
        .add(QStringLiteral("cmd"), e.locator)
        .add(QStringLiteral("seriesId"), e.seriesId)
        .add(QStringLiteral("seasonId"), e.seasonId)
        .add(QStringLiteral("episodeId"), e.episodeId);
    return o;
}

// Gives the times twice, as dates and as Unix seconds. Each of the four is null on its own when
// absent, so a reader must not take one form as proof of the other.
OrderedJson record(const EpgEntry &e)
{
    OrderedJson o;
    o.reserve(10);
    o.add(QStringLiteral("title"), e.title)
        .add(QStringLiteral("start"), dateTime(e.start))
        .add(QStringLiteral("stop"), dateTime(e.stop))
        .add(QStringLiteral("startSeconds"), optionalInt(e.startSeconds))
        .add(QStringLiteral("stopSeconds"), optionalInt(e.stopSeconds))
        .add(QStringLiteral("startText"), e.startText)
        .add(QStringLiteral("hasArchive"), e.hasArchive);
    return o;
}

// An account without a valid expiry date gets null there.
OrderedJson record(const AccountInfo &a)
{
    OrderedJson o;
    o.reserve(10);
    o.add(QStringLiteral("username"), a.username)
        .add(QStringLiteral("status"), a.status)
        .add(QStringLiteral("isTrial"), a.isTrial)
        .add(QStringLiteral("activeConnections"), a.activeConnections)
        .add(QStringLiteral("maxConnections"), a.maxConnections)
        .add(QStringLiteral("expiresAt"), dateTime(a.expiresAt))
        .add(QStringLiteral("outputFormats"), QJsonArray::fromStringList(a.outputFormats));
    return o;
}

// Joins the text by hand in the order the list is walked, without sorting. The numbers are quoted
// because JSON keys must be strings: seasons 1 and 2 give {"1":[...],"2":[...]}, and an empty list
// gives {}.
QByteArray seasons(const SeasonList &seasons)
{
    QByteArray out("{");
    bool first = true;
    for (const auto &[season, episodes] : seasons) {
        if (!first)
            out += ',';
        first = false;
        out += '"' + QByteArray::number(season) + "\":";
        out += list(episodes);
    }
    out += '}';
    return out;
}

// The headers come out sorted by name, since a QMap is walked in key order.
QByteArray stream(const QString &url, const QMap<QString, QString> &headers)
{
    OrderedJson headerObject;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        headerObject.add(it.key(), it.value());
    OrderedJson o;
    o.add(QStringLiteral("url"), url);
    QByteArray out = o.toJsonText();
    // Cuts the closing brace so that a nested object can follow: {"url":"x"} becomes {"url":"x",
    // and the next line adds the headers and the brace again. This needs the text to end in
    // exactly that brace, with no line break after it.
    out.chop(1);
    out += ",\"headers\":" + headerObject.toJsonText() + '}';
    return out;
}

} // namespace clijson
