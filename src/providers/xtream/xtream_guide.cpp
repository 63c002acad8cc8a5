// The whole-guide half of the Xtream client: the server's XMLTV guide
// (xmltv.php), downloaded into the cache as it arrives, revalidated, read on
// a worker; the per-channel table where it has nothing.
#include "providers/xtream/xtream_api.h"

#include "core/clock.h"
#include "core/release_on_worker.h"
#include "net/json_decode.h"
#include "providers/cached_download.h"
#include "providers/m3u/inflating_device.h"
#include "providers/m3u/m3u_catalog.h"
#include "providers/m3u/xmltv_guide.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QCoro/QCoroSignal>

Q_LOGGING_CATEGORY(lcXtreamGuide, "pelicore.xtream.guide")

namespace {

// Bounds the window read from the whole guide. kDaysBack also serves as the archive depth in
// _fromWholeGuide for a channel that states no archiveHours.
constexpr qint64 kDaysBack = 7;
constexpr qint64 kDaysAhead = 2;

qint64 nowSeconds()
{
    return Clock::current().now().toSecsSinceEpoch();
}

// Steers the retry loop in _loadWholeGuide: ok keeps the guide, stopped and tooLarge end the loop,
// and notGuide leads to a second fetch only when the file was an old copy.
enum class Read { ok, notGuide, tooLarge, stopped };

struct ReadResult
{
    // Starts as notGuide, so a file that cannot be opened or a worker that throws counts as
    // unusable without further handling.
    Read outcome = Read::notGuide;
    std::shared_ptr<XmltvGuide> guide;
    QString why;
};

} // namespace

QString XtreamApi::defaultGuideCacheDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/guides");
}

// Call this before the first guide(): the load reads both values once, when it sets up the
// download. An empty dir is resolved to the default folder at that point.
void XtreamApi::setGuideCache(const QString &dir, qint64 limit)
{
    m_guideCacheDir = dir;
    m_guideLimit = limit;
}

// Started by the first guide() call. The state becomes loading before anything is awaited, so
// later callers wait for the signal instead of starting a second download.
QCoro::Task<void> XtreamApi::_loadWholeGuide()
{
    const auto alive = m_lifetime.guard();
    m_wholeGuideState = WholeGuide::loading;
    // The state changes before the signal goes out, so a guide() call made from a slot already
    // sees settled. Settled does not mean success: m_wholeGuide stays null when nothing usable was
    // read.
    auto settle = [this]() {
        m_wholeGuideState = WholeGuide::settled;
        emit wholeGuideSettled();
    };
    // The channel list decides what is picked from the guide. A failure here is swallowed and the
    // load goes on with whatever m_channels holds; the lifetime check follows the try block so
    // that it covers the failure path too.
    if (m_channels.isEmpty()) {
        try {
            co_await liveChannels();
        } catch (...) {
        }
        if (!alive)
            co_return;
    }
    auto wanted = std::make_shared<XmltvGuide::Wanted>();
    for (const LiveChannel &c : std::as_const(m_channels)) {
        if (!c.locator.isEmpty())
            wanted->ids.insert(c.locator);
        // Must be normalised exactly as in _fromWholeGuide, which later looks programmes up by
        // locator and this name.
        const QString name = m3u::normalisedName(c.name);
        if (!name.isEmpty())
            wanted->names.insert(name);
    }

    CachedDownload cache;
    cache.cacheDir = m_guideCacheDir.isEmpty() ? defaultGuideCacheDir() : m_guideCacheDir;
    // The account, not the address alone: two accounts of one server may see different guides.
    cache.key = QStringLiteral("xtream-guide\n%1\n%2").arg(m_profile->baseUrl(), m_profile->username);
    cache.limit = m_guideLimit;
    cache.freshSeconds = kGuideFreshSeconds;

    QUrl url(m_profile->baseUrl() + QStringLiteral("/xmltv.php"));
    // The values are already encoded, so the query is set in strict mode, which does not repair
    // percent signs. A password "a&b" travels as a%26b and cannot start a new parameter.
    url.setQuery(QString::fromLatin1("username=" + formEncode(m_profile->username) + "&password="
                                     + formEncode(m_profile->password)),
                 QUrl::StrictMode);
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(5);
    // Qt's transfer timeout limits the time without any bytes arriving, not the whole transfer, so
    // a large guide may take longer than this in total.
    request.setTransferTimeout(int(m_responseLimit.count()));
    request.setRawHeader("User-Agent", "Pelicore/1.0");

    // Fixed once so that both attempts read the same nine days. With now = 1000000, from is 395200
    // and to is 1172800.
    const qint64 now = nowSeconds();
    const qint64 from = now - kDaysBack * 86400;
    const qint64 to = now + kDaysAhead * 86400;
    // Twice at most: a copy on disk that cannot be read is dropped and fetched again.
    for (int attempt = 0; attempt < 2 && !m_disposed; ++attempt) {
        const CachedDownload::Result got = co_await cache.fetch(m_http, request, alive);
        if (!alive)
            co_return;
        if (got.path.isEmpty()) {
            qCWarning(lcXtreamGuide) << "no whole guide: status" << got.status << (got.tooLarge ? "(too large)" : "")
                                     << (got.diskFailed ? "(cache not writable)" : "");
            break;
        }
        // Everything is captured by value or shared pointer and never through this, because the
        // client may be destroyed while the worker is still reading. The shared stop flag stays
        // valid for the same reason.
        std::function<ReadResult()> work = [path = got.path, wanted, from, to, stop = m_stop, limit = m_guideLimit]() {
            ReadResult r;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return r;
            // Servers often send it packed.
            InflatingDevice input(&file, limit);
            r.guide = std::make_shared<XmltvGuide>(XmltvGuide::read(&input, *wanted, from, to, stop.get()));
            // Stop is tested first, so an interrupted read is not judged by the part it had
            // reached. A guide without channels counts as unusable even when no error was
            // reported.
            if (*stop)
                r.outcome = Read::stopped;
            else if (input.tooLarge() || !r.guide->tooLarge().isEmpty())
                r.outcome = Read::tooLarge;
            else if (!r.guide->error().isEmpty() || r.guide->channelCount() == 0)
                r.outcome = Read::notGuide;
            else
                r.outcome = Read::ok;
            r.why = r.guide->error();
            return r;
        };
        ReadResult read;
        try {
            read = co_await jsondecode::runOnWorker(std::move(work));
        } catch (...) {
        }
        if (!alive)
            co_return;
        if (read.outcome == Read::ok) {
            m_wholeGuide = std::move(read.guide);
            qCDebug(lcXtreamGuide) << "whole guide for" << m_wholeGuide->channelCount() << "channels";
            break;
        }
        // The guide may be null here. Only the pointer is moved away; outcome and why are still
        // needed below.
        releaseOnWorker(std::move(read.guide));
        if (read.outcome == Read::stopped)
            break;
        qCWarning(lcXtreamGuide).noquote() << "the whole guide was not usable:" << read.why;
        // An answer just downloaded that is no guide stays no guide; an old copy may be damaged.
        const bool fromOldCopy = got.outcome == CachedDownload::Outcome::fresh || got.outcome == CachedDownload::Outcome::revalidated
            || got.outcome == CachedDownload::Outcome::stale;
        if (!fromOldCopy || read.outcome == Read::tooLarge) {
            // Kept with its validators, so the next session asks cheaply again; nothing is read from it.
            break;
        }
        cache.forget();
        cache.force = true;
    }
    settle();
}

QList<EpgEntry> XtreamApi::_fromWholeGuide(const LiveChannel &channel, qint64 from, qint64 to) const
{
    if (!m_wholeGuide)
        return {};
    const QString name = m3u::normalisedName(channel.name);
    const QList<GuideProgramme> programmes = m_wholeGuide->programmes(channel.locator, name);
    const qint64 now = nowSeconds();
    // With archiveHours = 48 the oldest replayable start is now - 172800; with 0 it is seven days
    // back.
    const qint64 oldest = channel.archiveHours > 0 ? now - channel.archiveHours * 3600 : now - kDaysBack * 86400;
    QList<EpgEntry> out;
    for (const GuideProgramme &p : programmes) {
        // A programme without a valid stop is treated as one second long. With start 1000 and stop
        // 0 the end is 1001, so it is found for from = 1000 but not for from = 1001.
        const qint64 end = p.stop > p.start ? p.stop : p.start + 1;
        if (end <= from || p.start >= to)
            continue;
        EpgEntry e;
        e.title = p.title;
        e.description = QString::fromUtf8(p.description);
        e.setTimes(p.start, p.stop > p.start ? std::optional<qint64>(p.stop) : std::nullopt);
        // A programme still running can qualify, since only its start is compared. One that began
        // before oldest does not, even if it ended later.
        e.hasArchive = channel.hasArchive && p.start < now && p.start >= oldest;
        out.append(std::move(e));
    }
    return out;
}

// Answers at once from memory and never starts a load, so it is empty until a whole guide has been
// read.
QList<EpgEntry> XtreamApi::heldGuide(const LiveChannel &channel, qint64 from, qint64 to) const
{
    return _fromWholeGuide(channel, from, to);
}

QCoro::Task<QList<EpgEntry>> XtreamApi::guide(const LiveChannel &channelIn, qint64 from, qint64 to)
{
    // Copied because the caller's reference may no longer be valid after a suspension.
    const LiveChannel channel = channelIn;
    const auto alive = m_lifetime.guard();
    if (m_wholeGuideState == WholeGuide::unknown)
        co_await _loadWholeGuide();
    else if (m_wholeGuideState == WholeGuide::loading)
        co_await qCoro(this, &XtreamApi::wholeGuideSettled);
    // The lifetime guard comes first: m_disposed may only be read while the object exists.
    if (!alive || m_disposed)
        throw XtreamException(QCoreApplication::translate("Service", "The connection to the server was closed."));
    // Judged per window: a channel with programmes elsewhere in the guide still goes to archiveEpg
    // when this window has none.
    QList<EpgEntry> held = _fromWholeGuide(channel, from, to);
    if (!held.isEmpty())
        co_return guideWindow(std::move(held), from, to);
    // The server has no whole guide, or nothing of this channel in it.
    QList<EpgEntry> all = co_await archiveEpg(channel.id);
    co_return guideWindow(std::move(all), from, to);
}
