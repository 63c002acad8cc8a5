#pragma once

#include "core/lifetime.h"
#include "providers/backend_exception.h"
#include "providers/iptv_backend.h"
#include "providers/m3u/m3u_catalog.h"
#include "providers/m3u/m3u_profile.h"
#include "providers/m3u/xmltv_guide.h"

#include <QObject>

#include <limits>

#include <memory>

class QNetworkAccessManager;

// Client for an M3U playlist with an optional XMLTV guide. The playlist is
// read once at login (off the interface thread) and everything is served from
// memory; the guide loads in the background after login. Downloaded files are
// kept on disk with their validators and reused for 12 hours.
class M3uApi : public QObject, public IptvBackend
{
    Q_OBJECT
public:
    static constexpr qint64 kRefreshAfterSeconds = 12 * 3600;
    // What the largest playlist may unpack to: room for the parser's cap of
    // entries at about 380 bytes each (real lists of 1.7 million entries are
    // about 520 MB).
    static constexpr qint64 kPlaylistLimit = 768LL * 1024 * 1024;
    static constexpr qint64 kGuideLimit = 2048LL * 1024 * 1024;
    // Guides read from one playlist at most.
    static constexpr qsizetype kMaxGuides = 8;

    // `cacheDir` empty: the user's cache folder.
    explicit M3uApi(std::shared_ptr<const M3uProfile> profile, const QString &cacheDir = QString(),
                    QObject *parent = nullptr);
    ~M3uApi() override;

    // Largest sizes read after inflating; tests use small ones.
    void setLimits(qint64 playlistBytes, qint64 guideBytes);
    // The next login downloads again even when the copy on disk is recent.
    void setForceRefresh(bool force) { m_forceRefresh = force; }

    QCoro::Task<AccountInfo> login() override;
    void dispose() override;

    QCoro::Task<QList<Category>> liveCategories() override;
    QCoro::Task<QList<LiveChannel>> liveChannels(const QString &categoryId = QString()) override;
    QCoro::Task<QList<EpgEntry>> shortEpg(qint64 channelId, int limit = 2) override;
    QCoro::Task<QList<EpgEntry>> archiveEpg(qint64 channelId) override;
    QCoro::Task<QList<EpgEntry>> guide(const LiveChannel &channel, qint64 from, qint64 to) override;
    QList<EpgEntry> heldGuide(const LiveChannel &channel, qint64 from, qint64 to) const override;
    QCoro::Task<StreamSource> liveUrl(const LiveChannel &channel) override;
    QCoro::Task<StreamSource> catchupUrl(const LiveChannel &channel, const EpgEntry &entry) override;

    QCoro::Task<QList<Category>> vodCategories() override;
    QCoro::Task<PagedResult<Movie>> moviesPaged(const MoviesQuery &query) override;
    QCoro::Task<StreamSource> movieUrl(const Movie &movie) override;
    QCoro::Task<bool> movieHasSeasons(const Movie &movie) override;

    QCoro::Task<QList<Category>> seriesCategories() override;
    QCoro::Task<QList<Series>> series(const QString &categoryId = QString(), const QString &search = QString()) override;
    QCoro::Task<SeasonList> seriesEpisodes(qint64 seriesId) override;
    QCoro::Task<StreamSource> episodeUrl(const Episode &episode) override;

    // Waits until the guide was loaded (or failed, leaving it empty).
    QCoro::Task<void> guideLoaded();
    // Why the guide is empty, when it failed; for the log and tests.
    QString guideFailure() const { return m_guideFailure; }

    static QString defaultCacheDir();

signals:
    void guideReady();

private:
    enum class What { playlist, guide };
    // A local path holding the document: the file itself, or the cached
    // download (refreshed when older than 12 hours).
    QCoro::Task<QString> obtain(QString address, What what);
    QCoro::Task<void> loadGuide();
    // Those overlapping [from, to) when given.
    QList<EpgEntry> entriesFor(qint64 channelId, qint64 from = std::numeric_limits<qint64>::min(),
                               qint64 to = std::numeric_limits<qint64>::max()) const;
    const M3uChannelInfo *infoOf(qint64 channelId) const;
    StreamSource handOut(const QString &url) const;
    void finishGuide();

    std::shared_ptr<const M3uProfile> m_profile;
    QString m_cacheDir;
    QNetworkAccessManager *m_http = nullptr;
    qint64 m_playlistLimit = kPlaylistLimit;
    qint64 m_guideLimit = kGuideLimit;
    bool m_forceRefresh = false;
    bool m_remotePlaylist = false;
    bool m_disposed = false;
    bool m_guideDone = false;
    Lifetime m_lifetime;
    // Tells a guide still being read on its worker that nobody wants it any more.
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);

    std::shared_ptr<const M3uCatalog> m_catalog;
    std::shared_ptr<const XmltvGuide> m_guide;
    QString m_guideFailure;
};
