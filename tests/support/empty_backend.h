/*
 * Supplies a default-constructed answer for each service call it overrides, so a derived test
 * client needs only its own overrides and the rest yield empty lists, empty results or false. Each
 * task body reaches co_return without suspending, so a caller awaiting it needs no turn of the
 * event loop, and nothing is stored between calls.
 */
#pragma once

#include "providers/iptv_backend.h"

// A service client that logs in and answers every call with nothing. Test
// clients derive from it and script only the calls their test is about.
class EmptyBackend : public IptvBackend
{
public:
    QCoro::Task<AccountInfo> login() override { co_return AccountInfo{}; }
    void dispose() override {}
    QCoro::Task<QList<Category>> liveCategories() override { co_return {}; }
    // Default arguments come from the static type of the call, so an override that omits them
    // needs the argument spelled out when called through its own class.
    QCoro::Task<QList<LiveChannel>> liveChannels(const QString & = QString()) override { co_return {}; }
    QCoro::Task<QList<EpgEntry>> shortEpg(qint64, int = 2) override { co_return {}; }
    QCoro::Task<QList<EpgEntry>> archiveEpg(qint64) override { co_return {}; }
    QCoro::Task<StreamSource> liveUrl(const LiveChannel &) override { co_return {}; }
    QCoro::Task<StreamSource> catchupUrl(const LiveChannel &, const EpgEntry &) override { co_return {}; }
    QCoro::Task<QList<Category>> vodCategories() override { co_return {}; }
    QCoro::Task<PagedResult<Movie>> moviesPaged(const MoviesQuery &) override { co_return {}; }
    QCoro::Task<StreamSource> movieUrl(const Movie &) override { co_return {}; }
    QCoro::Task<bool> movieHasSeasons(const Movie &) override { co_return false; }
    QCoro::Task<QList<Category>> seriesCategories() override { co_return {}; }
    QCoro::Task<QList<Series>> series(const QString & = QString(), const QString & = QString()) override
    {
        co_return {};
    }
    QCoro::Task<SeasonList> seriesEpisodes(qint64) override { co_return {}; }
    QCoro::Task<StreamSource> episodeUrl(const Episode &) override { co_return {}; }
};
