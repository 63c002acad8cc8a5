// Stalker stream links: create_link with its retries, commands used directly,
// and the search for the file rows behind movies and episodes.
#include "providers/stalker/stalker_api.h"

#include <QCoreApplication>

#include "core/clock.h"
#include "domain/address_policy.h"
#include "domain/coerce.h"
#include "providers/stalker/stalker_records.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

using coerce::detail::_asString;

namespace {

QString str(const QJsonValue &v) { return _asString(v); }

QString fileCommand(const QString &id)
{
    return QStringLiteral("/media/file_") + id + QStringLiteral(".mpg");
}

// How some middlewares name a title (and, with `series`, its episodes) by
// its own video id.
QString kNoRecordingText()
{
    return QCoreApplication::translate("Service", "The portal has no recording of this programme.");
}

QString videoCommand(const QString &id)
{
    return QStringLiteral("/media/") + id + QStringLiteral(".mpg");
}

} // namespace

QString StalkerApi::directUrl(const QString &command)
{
    const QString trimmed = command.trimmed();
    const qsizetype at = trimmed.indexOf(QLatin1String("http"));
    if (at < 0)
        return QString();
    const QString rest = trimmed.mid(at);
    if (!rest.startsWith(QLatin1String("http://")) && !rest.startsWith(QLatin1String("https://")))
        return QString();
    const QString prefix = trimmed.left(at).trimmed();
    if (!prefix.isEmpty() && !playerPrefix().match(prefix).hasMatch())
        return QString();
    // Only an address the player may open counts as one.
    return address_policy::streamAddress(rest).value_or(QString());
}

const QRegularExpression &StalkerApi::playerPrefix()
{
    static const QRegularExpression players(QStringLiteral("^(ffmpeg|auto|ffrt\\d*)$"));
    return players;
}

QString StalkerApi::linkAddress(const QString &link)
{
    QString url = link;
    const qsizetype at = url.indexOf(QLatin1String("http"));
    if (at >= 0)
        url = url.mid(at);
    url = url.trimmed();
    if (url.isEmpty())
        throw StalkerLinkRefused(QCoreApplication::translate("Service", "Portal returned no stream URL."));
    if (at < 0) {
        // "rtp rtp://…", "ffmpeg rtsp://…": the player's word before a stream
        // of another scheme. Whole, such a text would be a local file name.
        static const QRegularExpression worded(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*\\s+(\\S+)$"));
        const QRegularExpressionMatch match = worded.match(url);
        if (match.hasMatch())
            url = match.captured(1);
    }
    const std::optional<QString> address = address_policy::streamAddress(url);
    if (!address)
        throw StalkerAddressRefused(address_policy::refusedStreamSentence());
    return *address;
}

QCoro::Task<QString> StalkerApi::_createLinkOnce(QString type, QString command, std::optional<qint64> episode)
{
    Params params = stalker::query("type", type, "action", "create_link", "cmd", command);
    if (episode)
        params.append({QStringLiteral("series"), QString::number(*episode)});
    params.append({QStringLiteral("forced_storage"), QStringLiteral("0")});
    params.append({QStringLiteral("disable_ad"), QStringLiteral("0")});
    const QJsonValue answer = co_await _get(std::move(params));
    const QString link = answer.isObject() ? str(answer.toObject().value(QLatin1String("cmd"))) : str(answer);
    if (link.isEmpty() && answer.isObject()) {
        const QString error = str(answer.toObject().value(QLatin1String("error")));
        if (!error.isEmpty() && error != QLatin1String("null"))
            throw StalkerLinkRefused(QCoreApplication::translate("Service", "Provider couldn't start this item (%1). The VOD server may be down — try again later.")
                                       .arg(error));
    }
    co_return linkAddress(link);
}

QCoro::Task<QString> StalkerApi::_createLink(QString type, QString command, std::optional<qint64> episode)
{
    if (command.isEmpty())
        throw StalkerException(QCoreApplication::translate("Service", "This item has no stream command."));
    const auto alive = m_lifetime.guard();
    static const int kWaits[] = {0, 700, 1400};
    std::optional<StalkerException> last;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            co_await Clock::current().sleep(std::chrono::milliseconds(kWaits[attempt]));
            if (!alive)
                throw StalkerClosed();
        }
        try {
            co_return co_await _createLinkOnce(type, command, episode);
        } catch (const StalkerException &e) {
            if (!e.transient())
                throw;
            last = e;
        }
    }
    throw *last;
}

QCoro::Task<QString> StalkerApi::_createLinkOrDirect(QString type, QString command)
{
    try {
        co_return co_await _createLink(type, command);
    } catch (const StalkerLinkRefused &) {
        // Portals refuse links for commands that already name their stream
        // (channels without temporary links): play that stream.
        const QString direct = directUrl(command);
        if (direct.isEmpty())
            throw;
        co_return direct;
    }
}

QCoro::Task<StreamSource> StalkerApi::liveUrl(const LiveChannel &channel)
{
    const auto alive = m_lifetime.guard();
    const QString url = co_await _createLinkOrDirect(QStringLiteral("itv"), channel.locator);
    if (!alive)
        throw StalkerClosed();
    co_return StreamSource{url, streamHeaders()};
}

QCoro::Task<StreamSource> StalkerApi::catchupUrl(const LiveChannel &channelRef, const EpgEntry &entryRef)
{
    const LiveChannel channel = channelRef;
    EpgEntry entry = entryRef;
    const auto alive = m_lifetime.guard();
    if (entry.locator.isEmpty() && entry.startSeconds) {
        // A programme known by its start only (a stored or typed one): find it in the archive.
        const QList<EpgEntry> archive = co_await archiveEpg(channel.id);
        if (!alive)
            throw StalkerClosed();
        for (const EpgEntry &e : archive) {
            if (e.startSeconds == entry.startSeconds) {
                entry = e;
                break;
            }
        }
    }
    if (entry.locator.isEmpty())
        throw StalkerLinkRefused(kNoRecordingText());
    const QString url = co_await _archiveLink(entry.locator);
    if (!alive)
        throw StalkerClosed();
    co_return StreamSource{url, streamHeaders()};
}

QCoro::Task<QString> StalkerApi::_archiveLink(QString programmeId)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
    if (!digits.match(programmeId).hasMatch())
        throw StalkerLinkRefused(kNoRecordingText());
    // The parameters a set-top box sends for a recorded programme.
    const QJsonValue answer = co_await _get(stalker::query(
        "type", "tv_archive", "action", "create_link", "cmd", QStringLiteral("auto /media/") + programmeId + QStringLiteral(".mpg"),
        "series", QString(), "forced_storage", QString(), "disable_ad", "0", "download", "0"));
    const QString link = stalker::archiveLinkText(answer);
    if (link.isEmpty())
        throw StalkerLinkRefused(kNoRecordingText());
    co_return linkAddress(link);
}

QCoro::Task<std::optional<StreamSource>> StalkerApi::archiveNextPart(QString link)
{
    const QString realId = QUrlQuery(QUrl(link)).queryItemValue(QStringLiteral("real_id"), QUrl::FullyDecoded);
    static const QRegularExpression programme(QStringLiteral("^[0-9A-Za-z_]{1,64}$"));
    if (!programme.match(realId).hasMatch())
        co_return std::nullopt;
    const auto alive = m_lifetime.guard();
    const QJsonValue answer = co_await _get(stalker::query("type", "tv_archive", "action", "get_next_part_url", "id", realId));
    if (!alive)
        throw StalkerClosed();
    const QString next = stalker::archiveLinkText(answer);
    if (next.isEmpty())
        co_return std::nullopt;
    co_return StreamSource{linkAddress(next), streamHeaders()};
}

QCoro::Task<std::optional<StreamSource>> StalkerApi::nextPart(StreamSource part)
{
    co_return co_await archiveNextPart(part.url);
}

QCoro::Task<QString> StalkerApi::_playFileRow(QJsonObject row)
{
    const QString id = str(row.value(QLatin1String("id")));
    const QString command = str(row.value(QLatin1String("cmd")));
    if (id.isEmpty()) {
        const QString direct = directUrl(command);
        if (!direct.isEmpty())
            co_return direct;
        co_return co_await _createLink(QStringLiteral("vod"), command);
    }
    try {
        co_return co_await _createLink(QStringLiteral("vod"), fileCommand(id));
    } catch (const StalkerAddressRefused &) {
        throw; // a hostile answer: nothing else of it is tried
    } catch (const StalkerException &) {
        const QString direct = directUrl(command);
        if (direct.isEmpty())
            throw;
        co_return direct;
    }
}

QCoro::Task<StalkerApi::Rows> StalkerApi::_movieFileRows(QString movieId)
{
    const auto alive = m_lifetime.guard();
    const Rows top = co_await _topRows(movieId);
    if (stalker::isCatalogueAnswer(movieId, top))
        co_return Rows();
    Rows files;
    for (const QJsonObject &row : top) {
        if (stalker::isFileRow(row))
            files.append(row);
    }
    if (!files.isEmpty())
        co_return files;
    for (const QJsonObject &season : top) {
        const QString seasonId = str(season.value(QLatin1String("id")));
        if (!stalker::isSeasonRow(season) || seasonId.isEmpty())
            continue;
        const Rows episodes = co_await _movieRows(movieId, seasonId);
        if (!alive)
            throw StalkerClosed();
        for (const QJsonObject &episode : episodes) {
            const QString episodeId = str(episode.value(QLatin1String("id")));
            if (episodeId.isEmpty())
                continue;
            const Rows rows = co_await _movieRows(movieId, seasonId, episodeId);
            if (!alive)
                throw StalkerClosed();
            for (const QJsonObject &row : rows) {
                if (stalker::isFileRow(row))
                    files.append(row);
            }
            if (!files.isEmpty())
                co_return files;
        }
    }
    co_return Rows();
}

QCoro::Task<StreamSource> StalkerApi::movieUrl(const Movie &movie)
{
    const auto alive = m_lifetime.guard();
    const QString url = co_await _movieAddress(movie);
    if (!alive)
        throw StalkerClosed();
    co_return StreamSource{url, streamHeaders()};
}

QCoro::Task<StreamSource> StalkerApi::episodeUrl(const Episode &episode)
{
    const auto alive = m_lifetime.guard();
    const QString url = co_await _episodeAddress(episode);
    if (!alive)
        throw StalkerClosed();
    co_return StreamSource{url, streamHeaders()};
}

QCoro::Task<QString> StalkerApi::_movieAddress(const Movie &movieRef)
{
    const Movie movie = movieRef;
    const Rows files = co_await _movieFileRows(QString::number(movie.id));
    for (const QJsonObject &row : files) {
        try {
            co_return co_await _playFileRow(row);
        } catch (const StalkerAddressRefused &) {
            throw;
        } catch (const StalkerException &) {
            continue;
        }
    }
    if (!movie.isSeries && !movie.locator.isEmpty()) {
        // Without file rows, some middlewares play a title only by its video id.
        const QString byId = videoCommand(QString::number(movie.id));
        if (files.isEmpty() && movie.id >= 1 && byId != movie.locator) {
            try {
                co_return co_await _createLink(QStringLiteral("vod"), byId);
            } catch (const StalkerAddressRefused &) {
                throw;
            } catch (const StalkerException &) {
                // The title's own command below reports its own failure.
            }
        }
        co_return co_await _createLinkOrDirect(QStringLiteral("vod"), movie.locator);
    }
    throw StalkerException(QCoreApplication::translate("Service", "This title won't start — the provider's video server returned nothing "
                                          "for it. Live TV works; try another title or try again later."));
}

QCoro::Task<QString> StalkerApi::_episodeAddress(const Episode &episodeRef)
{
    const Episode episode = episodeRef;
    if (!episode.episodeId.isEmpty() && !episode.seriesId.isEmpty()) {
        if (!episode.seasonId.isEmpty()) {
            const Rows rows = co_await _movieRowsWithRetry(episode.seriesId, episode.seasonId, episode.episodeId);
            for (const QJsonObject &row : rows) {
                if (!stalker::isFileRow(row))
                    continue;
                try {
                    co_return co_await _playFileRow(row);
                } catch (const StalkerAddressRefused &) {
                    throw;
                } catch (const StalkerException &) {
                    continue;
                }
            }
            throw StalkerException(QCoreApplication::translate("Service", "This episode won't start — the provider's video server returned "
                                                  "nothing for it. Try another episode or try again later."));
        }
        const Rows top = co_await _topRows(episode.seriesId);
        for (const QJsonObject &row : top) {
            if (stalker::isFileRow(row) && str(row.value(QLatin1String("id"))) == episode.episodeId)
                co_return co_await _playFileRow(row);
        }
        try {
            co_return co_await _createLink(QStringLiteral("vod"), fileCommand(episode.episodeId));
        } catch (const StalkerLinkRefused &) {
            // The episode's own (file) command may name its stream.
            const QString direct = directUrl(episode.locator);
            if (direct.isEmpty())
                throw;
            co_return direct;
        }
    }
    std::optional<StalkerLinkRefused> refused;
    try {
        co_return co_await _createLink(QStringLiteral("vod"), episode.locator, episode.episodeNumber);
    } catch (const StalkerLinkRefused &e) {
        refused = e;
    }
    // A show listed as one VOD row shares that row's command among its
    // episodes; its middleware plays episode n by the show's video id.
    const QString showId = _listedShowOf(episode.locator, episode.episodeNumber);
    if (showId.isEmpty() || videoCommand(showId) == episode.locator)
        throw *refused;
    co_return co_await _createLink(QStringLiteral("vod"), videoCommand(showId), episode.episodeNumber);
}
