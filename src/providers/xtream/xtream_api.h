#pragma once

#include "core/lifetime.h"
#include "providers/backend_exception.h"
#include "providers/iptv_backend.h"
#include "providers/xtream/xtream_profile.h"

#include <QHash>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QNetworkAccessManager;
class XmltvGuide;

// Client for Xtream-style servers: one JSON endpoint (/player_api.php) plus
// fixed stream URL forms. Whole live and movie catalogues come in one answer,
// so they are kept in memory and searched, sorted and paged here.
class XtreamApi : public QObject, public IptvBackend
{
    Q_OBJECT
public:
    using Params = QList<std::pair<QString, QString>>;

    // Each call must deliver its complete answer within this time.
    static constexpr std::chrono::milliseconds kResponseLimit{25'000};

    explicit XtreamApi(std::shared_ptr<const XtreamProfile> profile, QObject *parent = nullptr);
    ~XtreamApi() override;

    // Tests use a short limit instead of the 25 seconds.
    void setResponseLimit(std::chrono::milliseconds limit) { m_responseLimit = limit; }
    std::chrono::milliseconds responseLimit() const { return m_responseLimit; }
    const XtreamProfile &profile() const { return *m_profile; }

    QCoro::Task<AccountInfo> login() override;
    void dispose() override;

    QCoro::Task<QList<Category>> liveCategories() override;
    QCoro::Task<QList<LiveChannel>> liveChannels(const QString &categoryId = QString()) override;
    QCoro::Task<QList<EpgEntry>> shortEpg(qint64 channelId, int limit = 2) override;
    QCoro::Task<QList<EpgEntry>> archiveEpg(qint64 channelId) override;
    // From the server's whole guide (xmltv.php, kept on disk and revalidated);
    // a channel it lacks, or a server without one, gets its own table.
    QCoro::Task<QList<EpgEntry>> guide(const LiveChannel &channel, qint64 from, qint64 to) override;
    QList<EpgEntry> heldGuide(const LiveChannel &channel, qint64 from, qint64 to) const override;
    QCoro::Task<StreamSource> liveUrl(const LiveChannel &channel) override;
    QCoro::Task<StreamSource> catchupUrl(const LiveChannel &channel, const EpgEntry &entry) override;

    QCoro::Task<QList<Category>> vodCategories() override;
    // A null categoryId sends no "category_id"; an empty one sends it empty.
    // Both share the cache entry "".
    QCoro::Task<PagedResult<Movie>> moviesPaged(const MoviesQuery &query) override;
    QCoro::Task<StreamSource> movieUrl(const Movie &movie) override;
    QCoro::Task<bool> movieHasSeasons(const Movie &movie) override;

    QCoro::Task<QList<Category>> seriesCategories() override;
    QCoro::Task<QList<Series>> series(const QString &categoryId = QString(), const QString &search = QString()) override;
    QCoro::Task<SeasonList> seriesEpisodes(qint64 seriesId) override;
    QCoro::Task<StreamSource> episodeUrl(const Episode &episode) override;


    // The API address for a call: credentials first, then the call's own
    // parameters, all form-encoded.
    QUrl apiUrl(const Params &params) const;

    // Form-style encoding: unreserved characters as they are, space as '+',
    // everything else percent-encoded UTF-8.
    static QByteArray formEncode(const QString &value);

    // Where the whole guide is kept (empty: the user's cache folder), the
    // largest one read, and how long a copy is used before asking again.
    static constexpr qint64 kGuideLimit = 2048LL * 1024 * 1024;
    static constexpr qint64 kGuideFreshSeconds = 6 * 3600;
    void setGuideCache(const QString &dir, qint64 limit = kGuideLimit);
    static QString defaultGuideCacheDir();
    // Whether the whole guide was read (after the first guide call settled).
    bool holdsWholeGuide() const { return m_wholeGuide != nullptr; }

signals:
    void wholeGuideSettled();

private:
    friend class TestXtreamApi;

    // Network failure text without credentials, prefixed "Network error: ".
    static QString _sanitize(const QString &text);

    // Positions of the names (already lower-cased) that contain every word of
    // the query, best match first. An empty query keeps every position in order.
    static std::vector<qsizetype> _rank(const QStringList &lowerNames, const QString &query);

    // The items whose name contains every query word, ranked.
    template <typename T, typename NameOf>
    static QList<T> _filter(const QList<T> &items, const QString &query, NameOf nameOf)
    {
        if (query.trimmed().isEmpty())
            return items;
        QStringList lower;
        lower.reserve(items.size());
        for (const T &item : items)
            lower.append(nameOf(item).toLower());
        QList<T> out;
        for (qsizetype i : _rank(lower, query))
            out.append(items.at(i));
        return out;
    }

    // A category's movies with their lower-cased names, built once off the UI thread.
    struct MovieCatalog
    {
        QList<Movie> movies;
        QStringList lowerNames;
    };
    // The last filtered and sorted list, reused while the user pages through it.
    struct MovieView
    {
        std::shared_ptr<const MovieCatalog> source;
        QString query; // trimmed, lower-cased
        SortMode sort = SortMode::defaultOrder;
        QList<Movie> items;
    };

    // Steps of one call up to a non-empty body.
    QCoro::Task<QByteArray> _fetch(Params params);
    QCoro::Task<QJsonValue> _get(Params params);
    template <typename R>
    QCoro::Task<R> _getMapped(Params params, std::function<R(const QJsonValue &)> map);
    // The big lists: records built straight from the body.
    template <typename R>
    QCoro::Task<R> _getBuilt(Params params, std::function<R(const QByteArray &)> build);
    QCoro::Task<QList<EpgEntry>> _epg(Params params);
    QString streamBase(const QString &kind) const;
    QCoro::Task<void> _loadWholeGuide();
    QList<EpgEntry> _fromWholeGuide(const LiveChannel &channel, qint64 from, qint64 to) const;

    std::shared_ptr<const XtreamProfile> m_profile;
    QNetworkAccessManager *m_http = nullptr;
    std::chrono::milliseconds m_responseLimit = kResponseLimit;
    bool m_disposed = false;
    // Coroutines resumed after this object is gone must not touch it.
    Lifetime m_lifetime;

    QList<LiveChannel> m_channels;
    QHash<QString, std::shared_ptr<const MovieCatalog>> m_movies;
    std::optional<MovieView> m_view;

    enum class WholeGuide { unknown, loading, settled };
    WholeGuide m_wholeGuideState = WholeGuide::unknown;
    std::shared_ptr<const XmltvGuide> m_wholeGuide;
    QString m_guideCacheDir;
    qint64 m_guideLimit = kGuideLimit;
    // Tells a guide still being read on its worker that nobody wants it any more.
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
};

// The answer readers behind the client, pure so they can be checked alone.
namespace xtream {
// The "epg_listings" of a guide answer.
QList<EpgEntry> epgListings(const QJsonValue &value);
// The seasons of a get_series_info body in the order it lists them. Throws
// JsonDecodeError when the body is not JSON.
SeasonList seasonsOf(const QByteArray &body);
} // namespace xtream
