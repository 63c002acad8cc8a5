#include "domain/records.h"

#include "domain/coerce.h"
#include "domain/record_fields.h"

#include <QJsonArray>
#include <QStringDecoder>

#include <cmath>
#include <limits>

using namespace coerce;
using namespace coerce::detail;

namespace {

std::optional<QString> nonEmpty(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// A JSON key that is present (even as null) counts as present.
bool has(const QJsonObject &json, const char *key)
{
    return json.contains(QLatin1String(key));
}

// Guide times are seconds since 1970; one outside 1970..9999 is no time a
// programme has, so it counts as absent (and durations and dates stay in range).
std::optional<qint64> timestamp(const QJsonValue &value)
{
    qint64 out = 0;
    if (parseInteger(scalarText(value), &out) && out >= 0 && out <= kMaxUnixSeconds)
        return out;
    return std::nullopt;
}

QString stalkerPicture(const QJsonObject &json, const QString &origin)
{
    const QString screenshot = _stalkerImage(_asString(json.value(QLatin1String("screenshot_uri"))), origin);
    return screenshot.isEmpty() ? _stalkerImage(_asString(json.value(QLatin1String("pic"))), origin) : screenshot;
}

} // namespace

// ---- LiveChannel ----

LiveChannel LiveChannel::fromJson(const QJsonObject &json)
{
    return fromFields(fieldsOf(json, kXtreamChannelKeys));
}

LiveChannel LiveChannel::fromFields(const XtreamChannelFields &f)
{
    LiveChannel c;
    c.id = _asInt(f.streamId);
    c.name = _asString(f.name, QStringLiteral("Channel"));
    c.logoUrl = nonEmpty(_asString(f.streamIcon));
    c.categoryId = _asString(f.categoryId);
    if (f.categoryIds.kind == FieldValue::Array) {
        c.categoryIdList.reserve(f.categoryIds.items.size());
        for (const FieldValue &v : f.categoryIds.items)
            c.categoryIdList.append(_asInt(v));
    }
    c.number = _asInt(f.num);
    c.hasArchive = _asInt(f.tvArchive) == 1;
    return c;
}

LiveChannel LiveChannel::fromStalker(const QJsonObject &json, const QString &origin)
{
    return fromFields(fieldsOf(json, kStalkerChannelKeys), origin);
}

LiveChannel LiveChannel::fromFields(const StalkerChannelFields &f, const QString &origin)
{
    LiveChannel c;
    c.id = _asInt(f.id);
    c.name = _asString(f.name, QStringLiteral("Channel"));
    const QString logo = _asString(f.logo);
    if (!logo.isEmpty()) {
        if (logo.startsWith(QLatin1String("http")))
            c.logoUrl = logo;
        else if (logo.startsWith(QLatin1Char('/')))
            c.logoUrl = origin + logo;
        else
            c.logoUrl = origin + QLatin1String("/stalker_portal/misc/logos/320/") + logo;
    }
    c.categoryId = _asString(f.genreId);
    c.number = _asInt(f.number);
    c.hasArchive = _asInt(f.enableTvArchive) == 1 || _asInt(f.archive) == 1 || _asInt(f.tvArchive) == 1;
    c.cmd = _asString(f.cmd);
    c.censored = _asCensored(f.censored);
    return c;
}

QString LiveChannel::displayName() const
{
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    if (number >= 1)
        return QStringLiteral("Channel %1").arg(number);
    return QStringLiteral("Unnamed channel");
}

bool LiveChannel::inCategory(const QString &id) const
{
    if (categoryId == id)
        return true;
    qint64 wanted = 0;
    bool ok = false;
    wanted = id.toLongLong(&ok, 10);
    return ok && categoryIdList.contains(wanted);
}

// ---- Category ----

Category Category::fromJson(const QJsonObject &json)
{
    Category c;
    c.id = _asString(json.value(QLatin1String("category_id")));
    c.name = _asString(json.value(QLatin1String("category_name")), QStringLiteral("Unnamed"));
    return c;
}

Category Category::fromStalker(const QJsonObject &json)
{
    Category c;
    if (has(json, "id"))
        c.id = _asString(json.value(QLatin1String("id")));
    else
        c.id = _asString(json.value(QLatin1String("category_id")));
    if (has(json, "title"))
        c.name = _asString(json.value(QLatin1String("title")), QStringLiteral("Unnamed"));
    else
        c.name = _asString(json.value(QLatin1String("name")), QStringLiteral("Unnamed"));
    c.censored = _asCensored(json.value(QLatin1String("censored")));
    return c;
}

// ---- Movie ----

Movie Movie::fromJson(const QJsonObject &json)
{
    return fromFields(fieldsOf(json, kXtreamMovieKeys));
}

Movie Movie::fromFields(const XtreamMovieFields &f)
{
    Movie m;
    m.id = _asInt(f.streamId);
    m.name = _asString(f.name, QStringLiteral("Movie"));
    m.posterUrl = nonEmpty(_asString(f.streamIcon));
    m.categoryId = _asString(f.categoryId);
    m.extension = _asString(f.extension, QStringLiteral("mp4"));
    m.rating = _asString(f.rating);
    m.added = _asAdded(f.added);
    return m;
}

Movie Movie::fromStalker(const QJsonObject &json, const QString &origin)
{
    Movie m;
    m.id = _asInt(json.value(QLatin1String("id")));
    m.name = _asString(json.value(QLatin1String("name")), QStringLiteral("Movie")).trimmed();
    m.posterUrl = nonEmpty(stalkerPicture(json, origin));
    m.categoryId = _asString(json.value(QLatin1String("category_id")));
    m.rating = _firstNonEmpty({_asString(json.value(QLatin1String("rating_imdb"))),
                               _asString(json.value(QLatin1String("rating_kinopoisk"))),
                               _asString(json.value(QLatin1String("rating")))});
    m.cmd = _asString(json.value(QLatin1String("cmd")));
    const QString isSeriesText = _asString(json.value(QLatin1String("is_series")));
    m.isSeries = isSeriesText == QLatin1String("1") || isSeriesText.toLower() == QLatin1String("true");
    m.censored = _asCensored(json.value(QLatin1String("censored")));
    m.added = _asAdded(json.value(QLatin1String("added")));
    return m;
}

Movie Movie::fromStored(const QJsonObject &json)
{
    // The stored form is the Xtream form plus the Stalker play command.
    Movie m = fromJson(json);
    m.cmd = _asString(json.value(QLatin1String("cmd")));
    return m;
}

OrderedJson Movie::toJson() const
{
    OrderedJson o;
    o.add(QStringLiteral("stream_id"), id);
    o.add(QStringLiteral("name"), name);
    o.add(QStringLiteral("stream_icon"), posterUrl.value_or(QString()));
    o.add(QStringLiteral("category_id"), categoryId);
    o.add(QStringLiteral("container_extension"), extension);
    o.add(QStringLiteral("rating"), rating);
    o.add(QStringLiteral("cmd"), cmd);
    o.add(QStringLiteral("added"), added);
    return o;
}

Series Movie::asSeries() const
{
    Series s;
    s.id = id;
    s.name = name;
    s.coverUrl = posterUrl;
    s.categoryId = categoryId;
    s.rating = rating;
    s.cmd = cmd;
    return s;
}

// ---- Series ----

Series Series::fromJson(const QJsonObject &json)
{
    return fromFields(fieldsOf(json, kXtreamSeriesKeys));
}

Series Series::fromFields(const XtreamSeriesFields &f)
{
    Series s;
    s.id = _asInt(f.seriesId);
    s.name = _asString(f.name, QStringLiteral("Series"));
    s.coverUrl = nonEmpty(_asString(f.cover));
    s.categoryId = _asString(f.categoryId);
    s.plot = _asString(f.plot);
    s.rating = _asString(f.rating);
    return s;
}

Series Series::fromStalker(const QJsonObject &json, const QString &origin)
{
    Series s;
    s.id = _asInt(json.value(QLatin1String("id")));
    s.name = _asString(json.value(QLatin1String("name")), QStringLiteral("Series")).trimmed();
    s.coverUrl = nonEmpty(stalkerPicture(json, origin));
    s.categoryId = _asString(json.value(QLatin1String("category_id")));
    s.plot = _asString(json.value(QLatin1String("description")));
    s.rating = _asString(json.value(QLatin1String("rating_imdb")));
    s.cmd = _asString(json.value(QLatin1String("cmd")));
    s.seasons = _asIntList(json.value(QLatin1String("series")));
    return s;
}

Series Series::fromStored(const QJsonObject &json)
{
    // The stored form is the Xtream form plus what a Stalker client needs to list episodes.
    Series s = fromJson(json);
    s.cmd = _asString(json.value(QLatin1String("cmd")));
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
    o.add(QStringLiteral("cmd"), cmd);
    QJsonArray seasonArray;
    for (qint64 n : seasons)
        seasonArray.append(n);
    o.add(QStringLiteral("series"), seasonArray);
    return o;
}

// ---- Episode ----

Episode Episode::fromJson(const QJsonObject &json, qint64 season)
{
    Episode e;
    e.id = _asString(json.value(QLatin1String("id")));
    const QJsonValue num = json.value(QLatin1String("episode_num"));
    if (has(json, "title"))
        e.title = _asString(json.value(QLatin1String("title")));
    else
        e.title = QStringLiteral("Episode ") + _asString(num);
    e.season = season;
    e.episodeNumber = _asInt(num);
    e.extension = _asString(json.value(QLatin1String("container_extension")), QStringLiteral("mp4"));
    const QJsonValue info = json.value(QLatin1String("info"));
    if (info.isObject())
        e.imageUrl = nonEmpty(_asString(info.toObject().value(QLatin1String("movie_image"))));
    return e;
}

// ---- EpgEntry ----

QString decodeEpgTitle(const QString &raw)
{
    if (raw.isEmpty())
        return raw;
    const auto decoded = QByteArray::fromBase64Encoding(raw.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || raw.size() % 4 == 1)
        return raw;
    for (QChar ch : raw) {
        if (ch.unicode() > 0x7f)
            return raw;
    }
    QStringDecoder toUtf16(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = toUtf16(decoded.decoded);
    if (toUtf16.hasError())
        return raw;
    return text;
}

static void setTimes(EpgEntry &e, const QJsonObject &json, bool zeroIsNone)
{
    e.startSeconds = timestamp(json.value(QLatin1String("start_timestamp")));
    e.stopSeconds = timestamp(json.value(QLatin1String("stop_timestamp")));
    if (zeroIsNone) {
        if (e.startSeconds == 0)
            e.startSeconds.reset();
        if (e.stopSeconds == 0)
            e.stopSeconds.reset();
    }
    if (e.startSeconds)
        e.start = QDateTime::fromSecsSinceEpoch(*e.startSeconds).toLocalTime();
    if (e.stopSeconds)
        e.stop = QDateTime::fromSecsSinceEpoch(*e.stopSeconds).toLocalTime();
}

EpgEntry EpgEntry::fromJson(const QJsonObject &json)
{
    EpgEntry e;
    e.title = decodeEpgTitle(_asString(json.value(QLatin1String("title"))));
    setTimes(e, json, false);
    e.startText = _asString(json.value(QLatin1String("start")));
    e.hasArchive = _asString(json.value(QLatin1String("has_archive"))) == QLatin1String("1");
    return e;
}

EpgEntry EpgEntry::fromStalker(const QJsonObject &json)
{
    EpgEntry e;
    if (has(json, "name"))
        e.title = _asString(json.value(QLatin1String("name")));
    else
        e.title = _asString(json.value(QLatin1String("t_time")));
    setTimes(e, json, true);
    e.startText = _asString(json.value(QLatin1String("time")));
    return e;
}

qint64 EpgEntry::durationMinutes() const
{
    if (!startSeconds || !stopSeconds)
        return 0;
    // In floating point: the two times may be anything a record was given.
    const double minutes = std::round((double(*stopSeconds) - double(*startSeconds)) / 60.0);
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
    return parts.at(0) + QLatin1Char(':') + clock.at(0) + QLatin1Char('-') + clock.at(1);
}

// ---- AccountInfo ----

AccountInfo AccountInfo::fromXtream(const QJsonObject &response)
{
    const QJsonValue infoValue = response.value(QLatin1String("user_info"));
    const QJsonObject info = infoValue.isObject() ? infoValue.toObject() : QJsonObject();
    AccountInfo a;
    a.username = _asString(info.value(QLatin1String("username")));
    a.status = _asString(info.value(QLatin1String("status")), QStringLiteral("Unknown"));
    a.isTrial = _asString(info.value(QLatin1String("is_trial"))) == QLatin1String("1");
    a.activeConnections = _asInt(info.value(QLatin1String("active_cons")));
    a.maxConnections = _asInt(info.value(QLatin1String("max_connections")), 1);
    qint64 expiry = 0;
    const QString expText = _asString(info.value(QLatin1String("exp_date")));
    if (!expText.isEmpty() && parseInteger(expText, &expiry))
        a.expiresAt = QDateTime::fromSecsSinceEpoch(clampedUnixSeconds(expiry)).toLocalTime();
    const QJsonValue formats = info.value(QLatin1String("allowed_output_formats"));
    if (formats.isArray()) {
        for (const QJsonValue &f : formats.toArray())
            a.outputFormats.append(_asString(f));
    } else {
        a.outputFormats = {QStringLiteral("hls")};
    }
    return a;
}

bool AccountInfo::isActive() const
{
    return status.toLower() == QLatin1String("active");
}
