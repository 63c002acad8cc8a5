#pragma once

#include "core/lifetime.h"
#include "providers/iptv_backend.h"
#include "providers/stalker/stalker_exception.h"
#include "providers/stalker/stalker_guide.h"
#include "providers/stalker/stalker_profile.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class StalkerSharedWait;
class QNetworkReply;

// Client for Stalker middleware portals. Presents itself as a MAG250 box
// identified by the profile's MAC; every portal call goes through one request
// path (_get / _rawGet). Lives on the UI thread; not a QObject.
class StalkerApi : public IptvBackend
{
public:
    // Fixed limits; tests shorten them.
    struct Timing
    {
        std::chrono::milliseconds handshakeDeadline{30'000}; // for all endpoint candidates together
        std::chrono::milliseconds requestTimeout{25'000};    // complete answer of a portal call
        std::chrono::milliseconds handshakeTimeout{8'000};   // one handshake candidate
        std::chrono::milliseconds probeTimeout{12'000};      // head of one forwarding probe
    };

    // Query parameters in the order they are sent.
    using Params = QList<std::pair<QString, QString>>;
    using Rows = QList<QJsonObject>;

    explicit StalkerApi(std::shared_ptr<const StalkerProfile> profile)
        : StalkerApi(std::move(profile), Timing{})
    {
    }
    StalkerApi(std::shared_ptr<const StalkerProfile> profile, Timing timing);
    ~StalkerApi() override;

    QCoro::Task<AccountInfo> login() override;
    void dispose() override;

    QCoro::Task<QList<Category>> liveCategories() override;
    QCoro::Task<QList<LiveChannel>> liveChannels(const QString &categoryId = QString()) override;
    QCoro::Task<QList<EpgEntry>> shortEpg(qint64 channelId, int limit = 2) override;
    QCoro::Task<QList<EpgEntry>> archiveEpg(qint64 channelId) override;
    // The grid's programmes: the archive's table for the past, the portal's
    // guide of all channels (one call, kept a few minutes) for what is ahead.
    QCoro::Task<QList<EpgEntry>> guide(const LiveChannel &channel, qint64 from, qint64 to) override;
    // What the last guide-ahead answer holds, while it is fresh.
    QList<EpgEntry> heldGuide(const LiveChannel &channel, qint64 from, qint64 to) const override;
    QCoro::Task<StreamSource> liveUrl(const LiveChannel &channel) override;
    QCoro::Task<StreamSource> catchupUrl(const LiveChannel &channel, const EpgEntry &entry) override;
    QCoro::Task<std::optional<StreamSource>> nextPart(StreamSource part) override;

    QCoro::Task<QList<Category>> vodCategories() override;
    QCoro::Task<PagedResult<Movie>> moviesPaged(const MoviesQuery &query) override;
    QCoro::Task<StreamSource> movieUrl(const Movie &movie) override;
    QCoro::Task<bool> movieHasSeasons(const Movie &movie) override;

    QCoro::Task<QList<Category>> seriesCategories() override;
    QCoro::Task<QList<Series>> series(const QString &categoryId = QString(), const QString &search = QString()) override;
    QCoro::Task<SeasonList> seriesEpisodes(qint64 seriesId) override;
    QCoro::Task<StreamSource> episodeUrl(const Episode &episode) override;

    // The recording that follows the programme whose archive link is `link`
    // (tv_archive get_next_part_url by the link's real_id); none at the end.
    QCoro::Task<std::optional<StreamSource>> archiveNextPart(QString link);

    // Limits of the archive guide: hours asked for when a channel names no
    // window, the longest window, pages of one day, programmes kept.
    static constexpr qint64 kDefaultArchiveHours = 72;
    static constexpr qint64 kMaxArchiveHours = 14 * 24;
    static constexpr qint64 kMaxGuidePages = 40;
    static constexpr qsizetype kMaxArchiveEntries = 5000;

    // Guide answers are kept on disk (empty: not kept) and
    // used again while younger than these: a past day's table changes
    // little, today's and what is ahead as often as the grid keeps them.
    void setGuideCache(const QString &dir) { m_guideCacheDir = dir; }
    static QString defaultGuideCacheDir();
    static constexpr qint64 kPastDayAnswerSeconds = 6 * 3600;
    static constexpr qint64 kRecentAnswerSeconds = 10 * 60;

    // Headers every stream link of this portal is opened with.
    QMap<QString, QString> streamHeaders() const;
    // Learns the favourite shows the store kept, so their episodes open
    // before the catalogue was listed.
    void primeSeriesFavorites(const QList<Series> &favorites);

    // ---- state, for the CLI and tests ----
    // Full URL of the portal script that issued the token; empty before login.
    QString endpoint() const { return m_endpoint; }
    bool hasToken() const { return m_token.has_value(); }
    // scheme://host[:port] of the endpoint, else of the resolved or typed base.
    QString portalOrigin() const;
    // Portal address without scheme, trailing slashes, /c and portal.php.
    QString typedBase() const;
    QString resolvedBase() const { return m_resolvedBase.value_or(QString()); }
    QString resolvedScheme() const { return m_resolvedScheme.value_or(QString()); }
    // The eight script URLs tried by the handshake, in order.
    QStringList endpointCandidates() const;
    QString referer() const;

    // Box identity, derived on first use from the MAC unless the profile names it.
    QString mac() const;
    QString serial() const;
    QString deviceId() const;
    QString deviceId2() const;
    QString signature() const;

    int pageCacheSize() const { return int(m_pages.size()); }
    int movieRowsCacheSize() const { return int(m_movieRows.size()); }

    // The stream URL a play command names by itself (no portal request);
    // empty when the command needs the portal or names no address the
    // player may open.
    static QString directUrl(const QString &command);
    // The stream address in a create_link answer's link text. Throws
    // StalkerLinkRefused when there is none and StalkerAddressRefused when
    // it is not an address the player may open.
    static QString linkAddress(const QString &link);
    // Turns a portal URL typed by the user into its base (no scheme, no script).
    static QString typedBaseOf(const QString &portal);
    // The account's expiry as a portal writes it; none when it cannot be read.
    static std::optional<QDateTime> parseExpiry(const QString &text);
    // What the user reads when the portal keeps refusing this device's token.
    static QString signedOutText();

private:
    static const QRegularExpression &playerPrefix();
    struct ListFacts
    {
        std::optional<qint64> total;
        qint64 pageSize = 0;
        bool descends = false;
    };
    struct OrderedPage
    {
        Rows rows;
        std::optional<qint64> total;
    };

    // ---- session ----
    void _ensureIdentity() const;
    QCoro::Task<void> _discoverForwarding();
    QCoro::Task<void> _handshake();
    QCoro::Task<void> _profile();
    QCoro::Task<std::optional<QDateTime>> _accountExpiry();
    QList<std::pair<QByteArray, QByteArray>> _portalHeaders() const;
    // After login, a portal that no longer knows the token (another box of
    // the same MAC logged in, tokens were reset) is answered by one silent
    // handshake and profile; calls that met the old token share it. Returns
    // at once when the session of `session` was already renewed.
    QCoro::Task<void> _renewSession(quint64 session);
    QCoro::Task<void> _relogin();
    QString _cookie() const;

    // ---- request path ----
    QCoro::Task<QJsonValue> _get(Params params);
    // A guide call: from the disk while its answer there is younger than `maxAge`.
    QCoro::Task<QJsonValue> _guideGet(Params params, qint64 maxAge);
    QCoro::Task<QJsonValue> _rawGet(QString url, Params params, bool retry = true,
                                    std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    // Status, time-out and retry handling; gives the trimmed body of a 200 answer.
    QCoro::Task<QByteArray> _rawBody(QString url, Params params, bool retry,
                                     std::chrono::milliseconds timeout);
    // Body to the `js` payload (throws the envelope failures).
    QJsonValue _unwrap(const QByteArray &body, const QJsonValue &decoded) const;
    [[noreturn]] void _throwNotJson(const QByteArray &body) const;
    void _checkAlive() const;

    // ---- catalogue ----
    QCoro::Task<QList<Category>> _categories(QString type);
    QCoro::Task<QList<LiveChannel>> _fetchChannels();
    QCoro::Task<OrderedPage> _orderedPage(QString type, QString categoryId, qint64 page,
                                          QString search, QString sortKey);
    QCoro::Task<Rows> _cachedPage(QString listKey, QString categoryId, qint64 page,
                                  QString search, QString sortKey);
    QCoro::Task<Rows> _seriesList(QString categoryId, QString search, int maxItems);
    QCoro::Task<Rows> _seriesSearch(QString search, QString categoryId);
    QCoro::Task<std::optional<OrderedPage>> _movieRowsPage(QString movieId, QString seasonId,
                                                           QString episodeId, qint64 page);
    QCoro::Task<Rows> _movieRows(QString movieId, QString seasonId = QString(), QString episodeId = QString());
    QCoro::Task<Rows> _movieRowsWithRetry(QString movieId, QString seasonId = QString(),
                                          QString episodeId = QString());
    QCoro::Task<Rows> _topRows(QString movieId);
    void _storeMovieRows(const QString &movieId, const Rows &rows);
    // The rows unchanged, or of a catalogue answer only the title's own row.
    static Rows _ownRows(const QString &movieId, const Rows &rows);

    // ---- links ----
    QCoro::Task<QString> _createLinkOnce(QString type, QString command, std::optional<qint64> episode);
    QCoro::Task<QString> _createLink(QString type, QString command, std::optional<qint64> episode = std::nullopt);
    // Create link; when the portal refuses, the command's direct URL if it names one.
    QCoro::Task<QString> _createLinkOrDirect(QString type, QString command);
    QCoro::Task<QString> _archiveLink(QString programmeId);
    QCoro::Task<QString> _playFileRow(QJsonObject row);
    QCoro::Task<QString> _movieAddress(const Movie &movie);
    QCoro::Task<QString> _episodeAddress(const Episode &episode);
    // Id of the listed show whose row has this command and episode number; empty when none.
    QString _listedShowOf(const QString &command, qint64 episodeNumber) const;
    QCoro::Task<Rows> _movieFileRows(QString movieId);

    std::shared_ptr<const StalkerProfile> m_profile;
    Timing m_timing;
    QNetworkAccessManager *m_http = nullptr;
    QList<QPointer<QNetworkReply>> m_inFlight;
    Lifetime m_lifetime;
    std::unique_ptr<StalkerGuideCache> m_guideAhead = std::make_unique<StalkerGuideCache>();
    QString m_guideCacheDir;

    std::optional<QString> m_token;
    bool m_connected = false; // login succeeded: a lost token is renewed
    quint64 m_session = 0;    // counts the renewed tokens
    std::shared_ptr<StalkerSharedWait> m_renewal;
    std::shared_ptr<StalkerSharedWait> m_channelFetch;
    QString m_endpoint;
    std::optional<QString> m_resolvedBase;
    std::optional<QString> m_resolvedScheme;
    // expire_billing_date of the profile, used when the account information has no date.
    std::optional<QDateTime> m_billingExpiry;

    struct Identity
    {
        QString mac, serial, deviceId, deviceId2, signature;
    };
    mutable std::optional<Identity> m_identity;

    std::optional<QList<Category>> m_liveCategories;
    std::optional<QList<LiveChannel>> m_channels;
    QHash<QString, ListFacts> m_listFacts;
    QHash<QString, Rows> m_pages;
    QHash<qint64, QJsonObject> m_seriesRows;
    QHash<QString, Rows> m_movieRows;
};

// Row tests and texts shared by the catalogue and the links.
namespace stalker {
inline QString paramText(const char *text) { return QString::fromUtf8(text); }
inline QString paramText(const QString &text) { return text; }
// Name/value pairs from alternating arguments. (g++ 12 rejects brace lists
// of string literals inside coroutines, so call sites use this instead.)
template <typename... A>
StalkerApi::Params query(const A &...args)
{
    static_assert(sizeof...(A) % 2 == 0, "names and values come in pairs");
    const QStringList flat = {paramText(args)...};
    StalkerApi::Params out;
    for (qsizetype i = 0; i + 1 < flat.size(); i += 2)
        out.append({flat.at(i), flat.at(i + 1)});
    return out;
}

bool isSeasonRow(const QJsonObject &row);
bool isFileRow(const QJsonObject &row);
// Rows a portal gave for a title that are its catalogue instead (other
// titles, or the title itself), not the title's seasons and files.
bool isCatalogueAnswer(const QString &movieId, const StalkerApi::Rows &rows);
// Comparable text of a row for a portal sort key.
QString rowSortText(const QJsonObject &row, const QString &sortKey);
bool portalDescends(const StalkerApi::Rows &rows, const QString &sortKey);
// The query exactly as sent: form-encoded, in order.
QByteArray formEncode(const StalkerApi::Params &params);

// The list size an answer states ("total_items"), held to 0..kMaxTotalItems so
// page arithmetic cannot overflow; none when it states no number.
constexpr qint64 kMaxTotalItems = 10'000'000;
std::optional<qint64> totalItems(const QJsonValue &answer);
// Pages of `pageSize` rows that hold `total` rows; 0 when either is below 1.
qint64 pagesFor(qint64 total, qint64 pageSize);

// Which portal pages hold rows offset..offset+limit-1 of a list of `total`
// rows (unknown: none) in pages of `pageSize`, read from its end when `reverse`.
struct PageWindow
{
    bool plan = false; // false: nothing to fetch
    qint64 firstPage = 0;
    qint64 lastPage = 0;
    qint64 skip = 0; // rows of the first page before the window
    qint64 take = 0; // rows in the window
};
PageWindow pageWindow(qint64 pageSize, std::optional<qint64> total, qint64 offset, qint64 limit, bool reverse);
} // namespace stalker
