/*
 * Defines the plain value types that hold catalogue, guide and account data once it has been read
 * from JSON or from parsed field structs. Static factories build the records, and for channels,
 * categories, movies, series and guide entries both services' forms end in the same type, so later
 * code such as the sorting works on one shape. Movie and Series can also be written out with
 * toJson and have a fromStored factory beside the service ones. Values that may be absent are
 * std::optional and must be checked before use.
 */
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "domain/ordered_json.h"

#include <optional>

// Catalogue records shared by both service clients, the store and the screens.
// Plain immutable-by-convention values, safe to build on a worker thread.

struct XtreamChannelFields;
// A forward declaration is enough for these field structs, because the factories below take them
// by reference only.
struct StalkerChannelFields;
struct XtreamMovieFields;
struct XtreamSeriesFields;

struct LiveChannel
{
    qint64 id = 0;
    QString name;
    std::optional<QString> logoUrl;
    QString categoryId;
    QList<qint64> categoryIdList;
    // Key of the channel number sort. A channel left at 0 comes before those with positive
    // numbers, and equal numbers keep their input order.
    qint64 number = 0;
    bool hasArchive = false;
    QString cmd;
    bool censored = false;

    static LiveChannel fromJson(const QJsonObject &json);
    static LiveChannel fromStalker(const QJsonObject &json, const QString &origin);
    static LiveChannel fromFields(const XtreamChannelFields &fields);
    static LiveChannel fromFields(const StalkerChannelFields &fields, const QString &origin);

    QString displayName() const;
    bool inCategory(const QString &id) const;
};

struct Category
{
    QString id;
    QString name;
    bool censored = false;

    static Category fromJson(const QJsonObject &json);
    static Category fromStalker(const QJsonObject &json);
};

// Declared ahead of Movie because asSeries returns a Series by value; an incomplete type is
// allowed in that declaration.
struct Series;

struct Movie
{
    qint64 id = 0;
    QString name;
    std::optional<QString> posterUrl;
    QString categoryId;
    QString extension = QStringLiteral("mp4");
    // Stays text as received. The rating sort parses it through ratingValue, where text that is
    // not a number counts as -1.
    QString rating;
    QString cmd;
    bool isSeries = false;
    bool censored = false;
    // Key of the newest and oldest sorts. Left at 0, the movie goes behind positive values under
    // newest and ahead of them under oldest.
    qint64 added = 0;

    static Movie fromJson(const QJsonObject &json);
    static Movie fromFields(const XtreamMovieFields &fields);
    static Movie fromStalker(const QJsonObject &json, const QString &origin);
    static Movie fromStored(const QJsonObject &json);
    OrderedJson toJson() const;
    Series asSeries() const;
};

struct Series
{
    qint64 id = 0;
    QString name;
    std::optional<QString> coverUrl;
    QString categoryId;
    QString plot;
    QString rating;
    QString cmd;
    QList<qint64> seasons;

    static Series fromJson(const QJsonObject &json);
    static Series fromFields(const XtreamSeriesFields &fields);
    static Series fromStalker(const QJsonObject &json, const QString &origin);
    static Series fromStored(const QJsonObject &json);
    OrderedJson toJson() const;
};

struct Episode
{
    QString id;
    QString title;
    qint64 season = 0;
    qint64 episodeNumber = 0;
    QString extension = QStringLiteral("mp4");
    std::optional<QString> imageUrl;
    QString cmd;
    QString seriesId;
    QString seasonId;
    QString episodeId;

    static Episode fromJson(const QJsonObject &json, qint64 season);
};

struct EpgEntry
{
    QString title;
    std::optional<QDateTime> start; // local time
    std::optional<QDateTime> stop;
    std::optional<qint64> startSeconds;
    std::optional<qint64> stopSeconds;
    QString startText;
    bool hasArchive = false;

    static EpgEntry fromJson(const QJsonObject &json);
    static EpgEntry fromStalker(const QJsonObject &json);

    qint64 durationMinutes() const;
    // Start in the timeshift form "YYYY-MM-DD:HH-MM".
    QString catchupStart() const;
};

struct AccountInfo
{
    QString username;
    QString status = QStringLiteral("Unknown");
    bool isTrial = false;
    qint64 activeConnections = 0;
    qint64 maxConnections = 1;
    std::optional<QDateTime> expiresAt; // local time
    QStringList outputFormats;

    // Reads an Xtream login response (the object holding "user_info").
    static AccountInfo fromXtream(const QJsonObject &response);
    bool isActive() const;
};

// Decodes an Xtream EPG title: Base64 of UTF-8, else the raw text.
QString decodeEpgTitle(const QString &raw);
