/*
 * Supplies programme guide entries for a channel by joining two sources: the channel's archive
 * table for the past and one portal answer, shared by the channels, for what lies ahead. That
 * answer passes through a disk cache, is parsed into lists keyed by channel id, and stays in
 * memory with its fetch time. guide() fills this memory when it is missing or too old, while
 * heldGuide() only reads it. Coroutines here check a lifetime guard after each wait before they
 * touch members again.
 */
#include "providers/stalker/stalker_guide.h"

#include "core/clock.h"
#include "providers/answer_cache.h"
#include "providers/stalker/stalker_api.h"
#include "providers/stalker/stalker_records.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QJsonArray>
#include <QJsonObject>
#include <QCoro/QCoroSignal>

#include <algorithm>

namespace stalker {

QHash<QString, QList<EpgEntry>> guideAheadOf(const QJsonValue &answer)
{
    QHash<QString, QList<EpgEntry>> out;
    QJsonValue data = answer;
    // Accepts the channel map either wrapped in "data" or bare; anything that is not an object
    // gives an empty result.
    if (answer.isObject() && answer.toObject().contains(QLatin1String("data")))
        data = answer.toObject().value(QLatin1String("data"));
    if (!data.isObject())
        return out;
    const QJsonObject channels = data.toObject();
    // The limit counts channels stored, so those without a usable row don't use it up.
    for (auto it = channels.begin(); it != channels.end() && out.size() < StalkerGuideCache::kMaxChannels; ++it) {
        QList<EpgEntry> list;
        for (const QJsonValue &row : it.value().toArray()) {
            if (list.size() >= StalkerGuideCache::kMaxPerChannel)
                break;
            EpgEntry e = epgEntryOf(row.toObject());
            // Both times must be present: the sort below and the merge in guide() dereference
            // startSeconds unchecked.
            if (e.startSeconds && e.stopSeconds)
                list.append(std::move(e));
        }
        std::stable_sort(list.begin(), list.end(),
                         [](const EpgEntry &a, const EpgEntry &b) { return *a.startSeconds < *b.startSeconds; });
        if (!list.isEmpty())
            out.insert(it.key(), std::move(list));
    }
    return out;
}

} // namespace stalker

QString StalkerApi::defaultGuideCacheDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/guides");
}

QCoro::Task<QJsonValue> StalkerApi::_guideGet(Params params, qint64 maxAge)
{
    // Per box and portal: another account may see other channels.
    const AnswerCache cache(m_guideCacheDir, QStringLiteral("stalker\n%1\n%2").arg(m_profile->portal, mac()));
    // A kept answer returns without a request. Otherwise an exception from _get skips the put, so
    // no failure is stored that way.
    if (std::optional<QJsonValue> kept = cache.get(params, maxAge))
        co_return *kept;
    const auto alive = m_lifetime.guard();
    const QJsonValue answer = co_await _get(params);
    if (alive)
        cache.put(params, answer);
    co_return answer;
}

// Never waits or fetches: with nothing valid in memory, or data older than kKeepSeconds, the
// result is empty.
QList<EpgEntry> StalkerApi::heldGuide(const LiveChannel &channel, qint64 from, qint64 to) const
{
    const StalkerGuideCache *cache = m_guideAhead.get();
    const qint64 now = Clock::current().now().toSecsSinceEpoch();
    if (!cache->valid || now - cache->fetchedAt > StalkerGuideCache::kKeepSeconds)
        return {};
    return guideWindow(cache->byChannel.value(QString::number(channel.id)), from, to);
}

QCoro::Task<QList<EpgEntry>> StalkerApi::guide(const LiveChannel &channel, qint64 from, qint64 to)
{
    const auto alive = m_lifetime.guard();
    const qint64 now = Clock::current().now().toSecsSinceEpoch();
    const QString id = QString::number(channel.id);
    QList<EpgEntry> out;
    // What was on: the archive's table of the channel.
    if (from < now && channel.hasArchive) {
        // A failed archive lookup leaves the list empty, so the upcoming part can still be
        // delivered.
        try {
            out = co_await archiveEpg(channel.id);
        } catch (...) {
        }
        if (!alive)
            throw StalkerException(QCoreApplication::translate("Service", "The portal connection was closed."));
    }
    if (to > now) {
        StalkerGuideCache *cache = m_guideAhead.get();
        if (!cache->valid || now - cache->fetchedAt > StalkerGuideCache::kKeepSeconds) {
            // One request serves concurrent callers: later ones wait for ready() and then read the
            // same map. No suspension lies between this test and setting the flag, so two callers
            // can't both start a fetch.
            if (cache->fetching) {
                co_await qCoro(cache, &StalkerGuideCache::ready);
                if (!alive)
                    throw StalkerException(QCoreApplication::translate("Service", "The portal connection was closed."));
            } else {
                cache->fetching = true;
                try {
                    const QJsonValue answer = co_await _guideGet(
                        stalker::query("type", "itv", "action", "get_epg_info", "period",
                                       QString::number(StalkerGuideCache::kHours)),
                        StalkerGuideCache::kKeepSeconds);
                    if (alive) {
                        cache->byChannel = stalker::guideAheadOf(answer);
                        cache->valid = true;
                        cache->fetchedAt = now;
                    }
                } catch (...) {
                }
                // Must precede the flag reset, because cache belongs to this object.
                if (!alive)
                    throw StalkerException(QCoreApplication::translate("Service", "The portal connection was closed."));
                // Reached after a failed fetch too, so waiters wake up. The map and fetchedAt are
                // then unchanged, and the next call tries again.
                cache->fetching = false;
                emit cache->ready();
            }
        }
        // The archive's rows win where both have a programme.
        const qint64 archiveEnd = out.isEmpty() ? 0 : out.last().stopSeconds.value_or(0);
        for (const EpgEntry &e : cache->byChannel.value(id))
            if (*e.startSeconds >= archiveEnd)
                out.append(e);
    }
    co_return guideWindow(std::move(out), from, to);
}
