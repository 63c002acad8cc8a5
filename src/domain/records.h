#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "domain/ordered_json.h"

#include <optional>

// Catalogue records shared by every service client, the store and the screens.
// Plain immutable-by-convention values, safe to build on a worker thread. Each
// service client builds them from its own answers (in its own folder);
// `locator` is the one member only the client that made the record reads: its
// own text for finding the stream (or the episodes) again, opaque to the rest
// of the program.

struct LiveChannel
{
    qint64 id = 0;
    QString name;
    std::optional<QString> logoUrl;
    QString categoryId;
    QList<qint64> categoryIdList;
    qint64 number = 0;
    bool hasArchive = false;
    // Hours of programmes the service keeps in its archive; 0 when it does not say.
    qint64 archiveHours = 0;
    QString locator;
    bool censored = false;

    QString displayName() const;
    bool inCategory(const QString &id) const;
};

struct Category
{
    QString id;
    QString name;
    bool censored = false;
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
    QString rating;
    QString locator;
    bool isSeries = false;
    bool censored = false;
    qint64 added = 0;

    // The stored form (favourites): fixed keys ("stream_id", "name", ... and
    // the locator under "cmd"), as every version of the program has written
    // them, so stored favourites keep loading.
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
    QString locator;
    QList<qint64> seasons;

    // The stored form, like a movie's, with the season numbers under "series".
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
    QString locator;
    QString seriesId;
    QString seasonId;
    QString episodeId;
};

struct EpgEntry
{
    QString title;
    QString description; // empty where the guide gives none
    std::optional<QDateTime> start; // local time
    std::optional<QDateTime> stop;
    std::optional<qint64> startSeconds;
    std::optional<qint64> stopSeconds;
    QString startText;
    bool hasArchive = false;
    // The service's own name of the programme (a Stalker programme id); empty when none.
    QString locator;

    // Guide times are seconds since 1970; one outside 1970..9999 is no time a
    // programme has, so it counts as absent (and durations and dates stay in range).
    static std::optional<qint64> guideSeconds(const QJsonValue &value);
    // Sets both times, in seconds and as local dates.
    void setTimes(std::optional<qint64> startAt, std::optional<qint64> stopAt);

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

    bool isActive() const;
};
