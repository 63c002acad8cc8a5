#include "providers/stalker/stalker_records.h"

#include "domain/coerce.h"

#include <algorithm>

using namespace coerce;
using namespace coerce::detail;

namespace stalker {

namespace {

// A key that is present (even as null) counts as present.
bool has(const QJsonObject &row, const char *key)
{
    return row.contains(QLatin1String(key));
}

QString picture(const QJsonObject &row, const QString &origin)
{
    const QString screenshot = imageAddress(_asString(row.value(QLatin1String("screenshot_uri"))), origin);
    return screenshot.isEmpty() ? imageAddress(_asString(row.value(QLatin1String("pic"))), origin) : screenshot;
}

// A portal writes a missing guide time as 0.
std::optional<qint64> guideSeconds(const QJsonValue &value)
{
    const std::optional<qint64> seconds = EpgEntry::guideSeconds(value);
    return seconds == 0 ? std::nullopt : seconds;
}

} // namespace

QString imageAddress(const QString &path, const QString &origin)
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

QString sortKeyOf(SortMode mode)
{
    switch (mode) {
    case SortMode::channelNumber: return QStringLiteral("number");
    case SortMode::rating: return QStringLiteral("rating");
    case SortMode::newest:
    case SortMode::oldest: return QStringLiteral("added");
    default: return QStringLiteral("name");
    }
}

LiveChannel channelOf(const ChannelFields &f, const QString &origin)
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
    // At most a year: the window decides how many guide days are asked for.
    c.archiveHours = c.hasArchive ? std::clamp<qint64>(_asInt(f.archiveDuration), 0, 24 * 366) : 0;
    c.locator = _asString(f.cmd);
    c.censored = _asCensored(f.censored);
    return c;
}

LiveChannel channelOf(const QJsonObject &row, const QString &origin)
{
    return channelOf(fieldsOf(row, kChannelKeys), origin);
}

Category categoryOf(const QJsonObject &row)
{
    Category c;
    if (has(row, "id"))
        c.id = _asString(row.value(QLatin1String("id")));
    else
        c.id = _asString(row.value(QLatin1String("category_id")));
    if (has(row, "title"))
        c.name = _asString(row.value(QLatin1String("title")), QStringLiteral("Unnamed"));
    else
        c.name = _asString(row.value(QLatin1String("name")), QStringLiteral("Unnamed"));
    c.censored = _asCensored(row.value(QLatin1String("censored")));
    return c;
}

Movie movieOf(const QJsonObject &row, const QString &origin)
{
    Movie m;
    m.id = _asInt(row.value(QLatin1String("id")));
    m.name = _asString(row.value(QLatin1String("name")), QStringLiteral("Movie")).trimmed();
    m.posterUrl = _nonEmpty(picture(row, origin));
    m.categoryId = _asString(row.value(QLatin1String("category_id")));
    m.rating = _firstNonEmpty({_asString(row.value(QLatin1String("rating_imdb"))),
                               _asString(row.value(QLatin1String("rating_kinopoisk"))),
                               _asString(row.value(QLatin1String("rating")))});
    m.locator = _asString(row.value(QLatin1String("cmd")));
    const QString isSeriesText = _asString(row.value(QLatin1String("is_series")));
    m.isSeries = isSeriesText == QLatin1String("1") || isSeriesText.toLower() == QLatin1String("true");
    m.censored = _asCensored(row.value(QLatin1String("censored")));
    m.added = _asAdded(row.value(QLatin1String("added")));
    return m;
}

Series seriesOf(const QJsonObject &row, const QString &origin)
{
    Series s;
    s.id = _asInt(row.value(QLatin1String("id")));
    s.name = _asString(row.value(QLatin1String("name")), QStringLiteral("Series")).trimmed();
    s.coverUrl = _nonEmpty(picture(row, origin));
    s.categoryId = _asString(row.value(QLatin1String("category_id")));
    s.plot = _asString(row.value(QLatin1String("description")));
    s.rating = _asString(row.value(QLatin1String("rating_imdb")));
    s.locator = _asString(row.value(QLatin1String("cmd")));
    s.seasons = _asIntList(row.value(QLatin1String("series")));
    return s;
}

EpgEntry epgEntryOf(const QJsonObject &row)
{
    EpgEntry e;
    if (has(row, "name"))
        e.title = _asString(row.value(QLatin1String("name")));
    else
        e.title = _asString(row.value(QLatin1String("t_time")));
    e.setTimes(guideSeconds(row.value(QLatin1String("start_timestamp"))),
               guideSeconds(row.value(QLatin1String("stop_timestamp"))));
    e.startText = _asString(row.value(QLatin1String("time")));
    e.hasArchive = _asInt(row.value(QLatin1String("mark_archive"))) == 1;
    e.locator = _asString(row.value(QLatin1String("id"))).trimmed();
    e.description = _asString(row.value(QLatin1String("descr")));
    return e;
}

GuidePage guidePage(const QJsonValue &answer)
{
    GuidePage page;
    if (!answer.isObject())
        return page;
    const QJsonObject object = answer.toObject();
    const QJsonValue data = object.value(QLatin1String("data"));
    if (data.isArray()) {
        for (const QJsonValue &row : data.toArray()) {
            if (row.isObject())
                page.entries.append(epgEntryOf(row.toObject()));
        }
    }
    qint64 total = 0;
    if (parseInteger(_asString(object.value(QLatin1String("total_items"))), &total))
        page.total = std::clamp<qint64>(total, 0, 10'000'000);
    page.pageSize = std::clamp<qint64>(_asInt(object.value(QLatin1String("max_page_items"))), 0, 10'000);
    return page;
}

QString archiveLinkText(const QJsonValue &answer)
{
    const QString text = answer.isObject() ? _asString(answer.toObject().value(QLatin1String("cmd"))) : _asString(answer);
    const qsizetype at = text.indexOf(QLatin1String("://"));
    // "ffmpeg http://:/stalker_portal/storage/…": the portal found no recording.
    if (at < 0 || text.mid(at + 3).startsWith(QLatin1Char(':')) || text.mid(at + 3).startsWith(QLatin1Char('/')))
        return QString();
    if (text == QLatin1String("false") || text == QLatin1String("null"))
        return QString();
    return text.trimmed();
}

QList<LiveChannel> channels(const QByteArray &body, const QString &origin)
{
    return recordlists::read(body, ChannelList{origin});
}

} // namespace stalker
