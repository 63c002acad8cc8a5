#include "providers/stalker/stalker_guide.h"

#include "core/clock.h"
#include "providers/stalker/stalker_api.h"
#include "providers/stalker/stalker_records.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QCoro/QCoroSignal>

#include <algorithm>

namespace stalker {

QHash<QString, QList<EpgEntry>> guideAheadOf(const QJsonValue &answer)
{
    QHash<QString, QList<EpgEntry>> out;
    QJsonValue data = answer;
    if (answer.isObject() && answer.toObject().contains(QLatin1String("data")))
        data = answer.toObject().value(QLatin1String("data"));
    if (!data.isObject())
        return out;
    const QJsonObject channels = data.toObject();
    for (auto it = channels.begin(); it != channels.end() && out.size() < StalkerGuideCache::kMaxChannels; ++it) {
        QList<EpgEntry> list;
        for (const QJsonValue &row : it.value().toArray()) {
            if (list.size() >= StalkerGuideCache::kMaxPerChannel)
                break;
            EpgEntry e = epgEntryOf(row.toObject());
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
            if (cache->fetching) {
                co_await qCoro(cache, &StalkerGuideCache::ready);
                if (!alive)
                    throw StalkerException(QCoreApplication::translate("Service", "The portal connection was closed."));
            } else {
                cache->fetching = true;
                try {
                    const QJsonValue answer = co_await _get(stalker::query(
                        "type", "itv", "action", "get_epg_info", "period", QString::number(StalkerGuideCache::kHours)));
                    if (alive) {
                        cache->byChannel = stalker::guideAheadOf(answer);
                        cache->valid = true;
                        cache->fetchedAt = now;
                    }
                } catch (...) {
                }
                if (!alive)
                    throw StalkerException(QCoreApplication::translate("Service", "The portal connection was closed."));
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
