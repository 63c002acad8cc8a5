#include "state/watch_progress.h"

#include "state/save_then_announce.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

QString storeKey(const QString &serviceId)
{
    return QStringLiteral("watch/") + serviceId;
}

QString capped(const QString &text)
{
    return text.left(WatchProgress::kMaxText);
}

QJsonObject toJson(const WatchEntry &e)
{
    return QJsonObject{{QStringLiteral("key"), e.item.key},
                       {QStringLiteral("title"), e.item.title},
                       {QStringLiteral("subtitle"), e.item.subtitle},
                       {QStringLiteral("poster"), e.item.poster},
                       {QStringLiteral("source"), e.item.source},
                       {QStringLiteral("position"), double(e.positionMs)},
                       {QStringLiteral("duration"), double(e.durationMs)},
                       {QStringLiteral("updated"), double(e.updated)},
                       {QStringLiteral("watched"), e.watched}};
}

QList<WatchEntry> parse(const QString &serviceId, const QString &text)
{
    QList<WatchEntry> out;
    const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const QJsonValue &v : array) {
        const QJsonObject o = v.toObject();
        WatchEntry e;
        e.item.serviceId = serviceId;
        e.item.key = capped(o.value(QStringLiteral("key")).toString());
        e.item.title = capped(o.value(QStringLiteral("title")).toString());
        e.item.subtitle = capped(o.value(QStringLiteral("subtitle")).toString());
        e.item.poster = o.value(QStringLiteral("poster")).toString().left(4096);
        e.item.source = o.value(QStringLiteral("source")).toObject();
        e.positionMs = std::max<qint64>(0, qint64(o.value(QStringLiteral("position")).toDouble()));
        e.durationMs = std::max<qint64>(0, qint64(o.value(QStringLiteral("duration")).toDouble()));
        e.updated = qint64(o.value(QStringLiteral("updated")).toDouble());
        e.watched = o.value(QStringLiteral("watched")).toBool();
        const bool seen = std::any_of(out.cbegin(), out.cend(), [&](const WatchEntry &x) { return x.item.key == e.item.key; });
        if (!e.item.key.isEmpty() && !seen)
            out.append(e);
        if (out.size() >= WatchProgress::kMaxPerService)
            break;
    }
    std::stable_sort(out.begin(), out.end(), [](const WatchEntry &a, const WatchEntry &b) { return a.updated > b.updated; });
    return out;
}

} // namespace

double WatchEntry::progress() const
{
    if (watched)
        return 1.0;
    if (durationMs <= 0)
        return 0.0;
    return std::clamp(double(positionMs) / double(durationMs), 0.0, 1.0);
}

WatchProgress::Outcome WatchProgress::judge(qint64 positionMs, qint64 durationMs)
{
    // Without a length there is no telling how far it got.
    if (durationMs <= 0 || positionMs < 0)
        return Outcome::Nothing;
    const qint64 endFrom = std::min<qint64>(durationMs - kEndMs, qint64(double(durationMs) * (1.0 - kEndShare)));
    if (positionMs >= endFrom)
        return Outcome::Watched;
    if (positionMs < kMinResumeMs)
        return Outcome::Nothing;
    return Outcome::Resume;
}

WatchProgress::WatchProgress(const Storage &storage, QObject *parent) : QObject(parent), m_storage(storage) {}

void WatchProgress::setActiveService(std::optional<QString> serviceId)
{
    if (m_active == serviceId)
        return;
    m_active = std::move(serviceId);
    ++m_revision;
    emit revisionChanged();
}

QList<WatchEntry> &WatchProgress::bucket(const QString &serviceId) const
{
    auto it = m_buckets.find(serviceId);
    if (it == m_buckets.end())
        it = m_buckets.insert(serviceId, parse(serviceId, m_storage.readText(storeKey(serviceId)).value_or(QString())));
    return it.value();
}

WatchProgress::Outcome WatchProgress::record(const WatchItem &item, qint64 positionMs, qint64 durationMs, qint64 now)
{
    if (item.key.isEmpty())
        return Outcome::Nothing;
    const Outcome outcome = judge(positionMs, durationMs);
    // A look of a few seconds changes nothing: a title watched stays
    // watched, one begun keeps its place (the start may have been a mistake).
    if (outcome == Outcome::Nothing)
        return outcome;
    QList<WatchEntry> &list = bucket(item.serviceId);
    list.removeIf([&](const WatchEntry &e) { return e.item.key == item.key; });
    WatchEntry e;
    e.item = item;
    e.item.key = capped(item.key);
    e.item.title = capped(item.title);
    e.item.subtitle = capped(item.subtitle);
    e.item.poster = item.poster.left(4096);
    e.durationMs = std::max<qint64>(0, durationMs);
    e.updated = now;
    e.watched = outcome == Outcome::Watched;
    e.positionMs = outcome == Outcome::Resume ? positionMs : 0;
    list.prepend(e);
    while (list.size() > kMaxPerService)
        list.removeLast();
    ++m_revision;
    const QString service = item.serviceId;
    saveThenAnnounce([&] { save(service); }, [this] {
        emit revisionChanged();
        emit changed();
    });
    return outcome;
}

std::optional<WatchEntry> WatchProgress::find(const QString &serviceId, const QString &key) const
{
    for (const WatchEntry &e : bucket(serviceId))
        if (e.item.key == key)
            return e;
    return std::nullopt;
}

std::optional<qint64> WatchProgress::resumePosition(const QString &serviceId, const QString &key) const
{
    const std::optional<WatchEntry> e = find(serviceId, key);
    if (!e || e->watched || e->positionMs < kMinResumeMs)
        return std::nullopt;
    return e->positionMs;
}

QList<WatchEntry> WatchProgress::continueWatching(const QString &serviceId) const
{
    QList<WatchEntry> out;
    for (const WatchEntry &e : bucket(serviceId))
        if (!e.watched && e.positionMs >= kMinResumeMs)
            out.append(e);
    return out;
}

QList<WatchEntry> WatchProgress::entries(const QString &serviceId) const
{
    return bucket(serviceId);
}

void WatchProgress::remove(const QString &serviceId, const QString &key)
{
    QList<WatchEntry> &list = bucket(serviceId);
    const auto gone = list.removeIf([&](const WatchEntry &e) { return e.item.key == key; });
    if (!gone)
        return;
    ++m_revision;
    saveThenAnnounce([&] { save(serviceId); }, [this] {
        emit revisionChanged();
        emit changed();
    });
}

double WatchProgress::progressOf(const QString &key) const
{
    if (!m_active)
        return 0.0;
    const std::optional<WatchEntry> e = find(*m_active, key);
    return e ? e->progress() : 0.0;
}

bool WatchProgress::watchedOf(const QString &key) const
{
    if (!m_active)
        return false;
    const std::optional<WatchEntry> e = find(*m_active, key);
    return e && e->watched;
}

QString WatchProgress::movieKey(qint64 movieId)
{
    return QStringLiteral("movie:%1").arg(movieId);
}

QString WatchProgress::episodeKey(const QString &seriesId, const QString &episodeId)
{
    return QStringLiteral("episode:%1:%2").arg(seriesId, episodeId);
}

QString WatchProgress::fileKey(const QString &downloadId)
{
    return QStringLiteral("file:") + downloadId;
}

void WatchProgress::save(const QString &serviceId)
{
    QJsonArray array;
    for (const WatchEntry &e : std::as_const(bucket(serviceId)))
        array.append(toJson(e));
    m_storage.writeText(storeKey(serviceId), QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}
