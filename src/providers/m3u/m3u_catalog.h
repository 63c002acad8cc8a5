#pragma once

#include "domain/records.h"
#include "providers/iptv_backend.h"
#include "providers/m3u/m3u_parser.h"

#include <QHash>
#include <QMap>

#include <vector>

// How a channel's archive is reached.
struct CatchupRule
{
    QString mode; // empty: no archive
    QString source;
    int days = 0; // 0: as far back as the guide reaches
};

// What a live channel needs beyond its record.
struct M3uChannelInfo
{
    QString url;
    QString guideId;   // tvg-id, else the name
    QString nameKey;   // normalised name for the guide
    QString nameKey2;  // normalised tvg-name when it differs
    double shiftHours = 0;
    CatchupRule catchup;
};

// A playlist sorted into the records the screens use.
struct M3uCatalog
{
    QList<Category> liveCategories;
    QList<Category> vodCategories;
    QList<Category> seriesCategories;
    QList<LiveChannel> channels;            // id = position + 1
    std::vector<M3uChannelInfo> channelInfo; // same order
    QList<Movie> movies;                    // id = position + 1
    QList<Series> series;                   // id = position + 1
    QList<SeasonList> seasons;              // same order as `series`
    // Request headers of the addresses that have any.
    QHash<QString, QMap<QString, QString>> headersByUrl;
    QStringList guideUrls;
    qint64 withoutAddress = 0;
    qint64 refusedLocal = 0;
};

namespace m3u {

// Whether the address names a video file (mp4, mkv, …) rather than a stream.
bool isVideoFile(const QString &url);
// The file extension of an address, lower-case, without query; empty when none.
QString extensionOf(const QString &url);

struct EpisodeMark
{
    qint64 season = 0;
    qint64 episode = 0;
    qsizetype at = -1; // where the mark starts in the name; -1: none
};
// Finds S01E02, S01 E02 or 1x02 in a name.
EpisodeMark episodeMark(const QString &name);

// Lower-case letters and digits only, without quality words (HD, FHD, …),
// so "BBC One HD" and "bbc.one" meet.
QString normalisedName(const QString &name);

// Hours as written in tvg-shift ("+3", "-4.5", "0"); 0 when unreadable.
double shiftHours(const QString &text);

M3uCatalog buildCatalog(M3uPlaylist playlist);

} // namespace m3u
