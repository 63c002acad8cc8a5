#pragma once

#include "domain/ordered_json.h"
#include "domain/stream_source.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

// What a saved file holds. The name is what is stored.
// A recording is a live channel's programme saved while it was on air.
enum class DownloadKind { movie, episode, recording };

QString downloadKindName(DownloadKind kind);
// "episode" and "recording" by name; anything else is a movie.
DownloadKind downloadKindFromName(const QString &name);

// Asks the connected service for a fresh stream URL of one title.
using LinkProvider = std::function<QCoro::Task<StreamSource>()>;

// Identifiers used for "already saved" checks. The service id is empty when no
// profile is active, so the identifier then starts with the colon.
QString movieDownloadId(const QString &serviceId, const QString &movieId);
QString episodeDownloadId(const QString &serviceId, const QString &seriesId, const QString &episodeId);

// What a screen asks to download.
struct DownloadRequest
{
    QString id;
    DownloadKind kind = DownloadKind::movie;
    QString title;
    QString subtitle;
    std::optional<QString> poster;
    QString serviceId;
    QString serviceName;
    LinkProvider linkProvider;
    QMap<QString, QString> headers;
    // What the download queue keeps to ask the link again after a restart
    // (the title's record); empty when the title cannot be queued.
    QJsonObject source;

    // The file name without extension, already safe for every file system we run on.
    QString fileStem() const;
};

// One saved file.
struct DownloadEntry
{
    QString id;
    DownloadKind kind = DownloadKind::movie;
    QString title;
    QString subtitle;
    std::optional<QString> poster;
    QString serviceId;
    QString serviceName;
    QString filePath;
    qint64 bytes = 0;
    qint64 duration = 0;  // seconds; 0 for progressive files
    QString resolution;
    QString sourceHost;
    QDateTime savedAt;    // local time in memory, UTC with "Z" when stored

    // Upper-case extension of filePath (MP4, TS …); empty when there is none.
    QString format() const;

    QJsonObject toJson() const;
    OrderedJson toOrderedJson() const; // same fields, keys in stored order
    static DownloadEntry fromJson(const QJsonObject &json);
    static QString encodeList(const QList<DownloadEntry> &entries);
    static QList<DownloadEntry> decodeList(const QString &text);
};

// 1023 B, 1.0 KB, 10 KB, 1.5 MB, 2.00 GB.
QString formatBytes(double count);
// "", 0:07, 42m, 1h 05m.
QString formatRuntime(qint64 seconds);
