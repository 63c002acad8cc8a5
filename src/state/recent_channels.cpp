#include "state/recent_channels.h"

#include "state/save_then_announce.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString storeKey(const QString &serviceId)
{
    return QStringLiteral("recent_channels/") + serviceId;
}

} // namespace

RecentChannels::RecentChannels(const Storage &storage, QObject *parent) : QObject(parent), m_storage(storage) {}

QList<qint64> &RecentChannels::bucket(const QString &serviceId) const
{
    auto it = m_buckets.find(serviceId);
    if (it == m_buckets.end()) {
        QList<qint64> ids;
        const QJsonArray array =
            QJsonDocument::fromJson(m_storage.readText(storeKey(serviceId)).value_or(QString()).toUtf8()).array();
        for (const QJsonValue &v : array) {
            const qint64 id = qint64(v.toDouble());
            if (v.isDouble() && !ids.contains(id))
                ids.append(id);
            if (ids.size() >= kMax)
                break;
        }
        it = m_buckets.insert(serviceId, ids);
    }
    return it.value();
}

void RecentChannels::note(const QString &serviceId, qint64 channelId)
{
    QList<qint64> &ids = bucket(serviceId);
    if (!ids.isEmpty() && ids.first() == channelId)
        return;
    ids.removeAll(channelId);
    ids.prepend(channelId);
    while (ids.size() > kMax)
        ids.removeLast();
    ++m_revision;
    saveThenAnnounce([&] { save(serviceId); }, [this] {
        emit revisionChanged();
        emit changed();
    });
}

QList<qint64> RecentChannels::ids(const QString &serviceId) const
{
    return bucket(serviceId);
}

void RecentChannels::remove(const QString &serviceId, qint64 channelId)
{
    if (!bucket(serviceId).removeAll(channelId))
        return;
    ++m_revision;
    saveThenAnnounce([&] { save(serviceId); }, [this] {
        emit revisionChanged();
        emit changed();
    });
}

void RecentChannels::save(const QString &serviceId)
{
    QJsonArray array;
    for (const qint64 id : std::as_const(bucket(serviceId)))
        array.append(double(id));
    m_storage.writeText(storeKey(serviceId), QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}
