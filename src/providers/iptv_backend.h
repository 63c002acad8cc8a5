#pragma once

#include "domain/records.h"
#include "domain/sort.h"
#include "domain/stream_source.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

// One page of a paged catalogue.
template <typename T>
struct PagedResult
{
    QList<T> items;
    bool hasMore = false;
    std::optional<qint64> total;
};

struct MoviesQuery
{
    QString categoryId; // empty: all
    qint64 limit = 42;
    qint64 offset = 0;
    QString search; // empty or all-space: no search
    SortMode sort = SortMode::defaultOrder;
};

// Seasons in the service's order, each with its episodes.
using SeasonList = QList<std::pair<qint64, QList<Episode>>>;

// The entries of `all` that overlap [from, to) (Unix seconds), oldest first.
inline QList<EpgEntry> guideWindow(QList<EpgEntry> all, qint64 from, qint64 to)
{
    QList<EpgEntry> out;
    for (EpgEntry &e : all) {
        if (!e.startSeconds)
            continue;
        const qint64 end = e.stopSeconds.value_or(*e.startSeconds + 1);
        if (end > from && *e.startSeconds < to)
            out.append(std::move(e));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const EpgEntry &a, const EpgEntry &b) { return *a.startSeconds < *b.startSeconds; });
    return out;
}

// The operations every service client offers. Everything runs on the UI
// thread; failures are thrown as BackendException subclasses. A link comes
// with the headers its stream must be opened with.
class IptvBackend
{
public:
    virtual ~IptvBackend() = default;

    virtual QCoro::Task<AccountInfo> login() = 0;
    // Closes the HTTP client; called exactly once, nothing is called after it.
    virtual void dispose() = 0;

    virtual QCoro::Task<QList<Category>> liveCategories() = 0;
    virtual QCoro::Task<QList<LiveChannel>> liveChannels(const QString &categoryId = QString()) = 0;
    virtual QCoro::Task<QList<EpgEntry>> shortEpg(qint64 channelId, int limit = 2) = 0;
    virtual QCoro::Task<QList<EpgEntry>> archiveEpg(qint64 channelId) = 0;
    // A channel's programmes for the programme grid, overlapping [from, to)
    // in Unix seconds, oldest first. By default its programme table, which
    // services fill with the days around now.
    virtual QCoro::Task<QList<EpgEntry>> guide(const LiveChannel &channel, qint64 from, qint64 to)
    {
        QList<EpgEntry> all = co_await archiveEpg(channel.id);
        co_return guideWindow(std::move(all), from, to);
    }
    // The programmes the client already holds for a channel, overlapping
    // [from, to), oldest first, without asking the service; empty where it
    // holds none.
    virtual QList<EpgEntry> heldGuide(const LiveChannel &, qint64, qint64) const { return {}; }
    virtual QCoro::Task<StreamSource> liveUrl(const LiveChannel &channel) = 0;
    virtual QCoro::Task<StreamSource> catchupUrl(const LiveChannel &channel, const EpgEntry &entry) = 0;
    // The file that follows `part` when a recording is stored in several;
    // none when it was the last, or the service keeps recordings whole.
    virtual QCoro::Task<std::optional<StreamSource>> nextPart(StreamSource part)
    {
        Q_UNUSED(part);
        co_return std::nullopt;
    }

    virtual QCoro::Task<QList<Category>> vodCategories() = 0;
    virtual QCoro::Task<PagedResult<Movie>> moviesPaged(const MoviesQuery &query) = 0;
    virtual QCoro::Task<StreamSource> movieUrl(const Movie &movie) = 0;
    virtual QCoro::Task<bool> movieHasSeasons(const Movie &movie) = 0;

    virtual QCoro::Task<QList<Category>> seriesCategories() = 0;
    virtual QCoro::Task<QList<Series>> series(const QString &categoryId = QString(), const QString &search = QString()) = 0;
    virtual QCoro::Task<SeasonList> seriesEpisodes(qint64 seriesId) = 0;
    virtual QCoro::Task<StreamSource> episodeUrl(const Episode &episode) = 0;
};
