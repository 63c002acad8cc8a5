#include "providers/xtream/xtream_records.h"

#include "domain/coerce.h"

#include <QStringDecoder>

using namespace coerce;
using namespace coerce::detail;

namespace xtream {

LiveChannel channelOf(const ChannelFields &f)
{
    LiveChannel c;
    c.id = _asInt(f.streamId);
    c.name = _asString(f.name, QStringLiteral("Channel"));
    c.logoUrl = _nonEmpty(_asString(f.streamIcon));
    c.categoryId = _asString(f.categoryId);
    if (f.categoryIds.kind == FieldValue::Array) {
        c.categoryIdList.reserve(f.categoryIds.items.size());
        for (const FieldValue &v : f.categoryIds.items)
            c.categoryIdList.append(_asInt(v));
    }
    c.number = _asInt(f.num);
    c.hasArchive = _asInt(f.tvArchive) == 1;
    // The channel's id in the whole guide: the one text the client keeps of its own.
    c.locator = _asString(f.epgChannelId).left(256);
    return c;
}

LiveChannel channelOf(const QJsonObject &row)
{
    return channelOf(fieldsOf(row, kChannelKeys));
}

Movie movieOf(const MovieFields &f)
{
    Movie m;
    m.id = _asInt(f.streamId);
    m.name = _asString(f.name, QStringLiteral("Movie"));
    m.posterUrl = _nonEmpty(_asString(f.streamIcon));
    m.categoryId = _asString(f.categoryId);
    m.extension = _asString(f.extension, QStringLiteral("mp4"));
    m.rating = _asString(f.rating);
    m.added = _asAdded(f.added);
    return m;
}

Movie movieOf(const QJsonObject &row)
{
    return movieOf(fieldsOf(row, kMovieKeys));
}

Series seriesOf(const SeriesFields &f)
{
    Series s;
    s.id = _asInt(f.seriesId);
    s.name = _asString(f.name, QStringLiteral("Series"));
    s.coverUrl = _nonEmpty(_asString(f.cover));
    s.categoryId = _asString(f.categoryId);
    s.plot = _asString(f.plot);
    s.rating = _asString(f.rating);
    return s;
}

Series seriesOf(const QJsonObject &row)
{
    return seriesOf(fieldsOf(row, kSeriesKeys));
}

Category categoryOf(const QJsonObject &row)
{
    Category c;
    c.id = _asString(row.value(QLatin1String("category_id")));
    c.name = _asString(row.value(QLatin1String("category_name")), QStringLiteral("Unnamed"));
    return c;
}

Episode episodeOf(const QJsonObject &row, qint64 season)
{
    Episode e;
    e.id = _asString(row.value(QLatin1String("id")));
    const QJsonValue num = row.value(QLatin1String("episode_num"));
    // A title that is present, even as null, is the title.
    if (row.contains(QLatin1String("title")))
        e.title = _asString(row.value(QLatin1String("title")));
    else
        e.title = QStringLiteral("Episode ") + _asString(num);
    e.season = season;
    e.episodeNumber = _asInt(num);
    e.extension = _asString(row.value(QLatin1String("container_extension")), QStringLiteral("mp4"));
    const QJsonValue info = row.value(QLatin1String("info"));
    if (info.isObject())
        e.imageUrl = _nonEmpty(_asString(info.toObject().value(QLatin1String("movie_image"))));
    return e;
}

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

EpgEntry epgEntryOf(const QJsonObject &row)
{
    EpgEntry e;
    e.title = decodeEpgTitle(_asString(row.value(QLatin1String("title"))));
    e.description = decodeEpgTitle(_asString(row.value(QLatin1String("description"))));
    e.setTimes(EpgEntry::guideSeconds(row.value(QLatin1String("start_timestamp"))),
               EpgEntry::guideSeconds(row.value(QLatin1String("stop_timestamp"))));
    e.startText = _asString(row.value(QLatin1String("start")));
    e.hasArchive = _asString(row.value(QLatin1String("has_archive"))) == QLatin1String("1");
    return e;
}

AccountInfo accountOf(const QJsonObject &response)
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

QList<LiveChannel> channels(const QByteArray &body)
{
    return recordlists::read(body, ChannelList{});
}

QList<Movie> movies(const QByteArray &body)
{
    return recordlists::read(body, MovieList{});
}

QList<Series> series(const QByteArray &body)
{
    return recordlists::read(body, SeriesList{});
}

} // namespace xtream
