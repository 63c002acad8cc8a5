#include "reminders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

constexpr qsizetype kMaxText = 500;

QList<Reminder> parse(const QString &text)
{
    QList<Reminder> out;
    const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const QJsonValue &v : array) {
        const QJsonObject o = v.toObject();
        Reminder r;
        r.channelId = qint64(o.value(QStringLiteral("channel")).toDouble());
        r.channelName = o.value(QStringLiteral("channelName")).toString().left(kMaxText);
        r.title = o.value(QStringLiteral("title")).toString().left(kMaxText);
        r.start = qint64(o.value(QStringLiteral("start")).toDouble());
        r.stop = qint64(o.value(QStringLiteral("stop")).toDouble());
        if (r.start > 0 && !out.contains(r))
            out.append(r);
        if (out.size() >= Reminders::kMax)
            break;
    }
    return out;
}

void sortByStart(QList<Reminder> &list)
{
    std::stable_sort(list.begin(), list.end(), [](const Reminder &a, const Reminder &b) { return a.start < b.start; });
}

} // namespace

Reminders::Reminders(const Storage &storage, QObject *parent) : QObject(parent), m_storage(storage) {}

QString Reminders::key() const
{
    return QStringLiteral("reminders/") + m_serviceId.value_or(QString());
}

bool Reminders::has(qint64 channelId, qint64 start) const
{
    return std::any_of(m_list.begin(), m_list.end(),
                       [&](const Reminder &r) { return r.channelId == channelId && r.start == start; });
}

bool Reminders::toggle(const Reminder &reminder)
{
    if (!m_serviceId)
        return false;
    const bool on = !has(reminder.channelId, reminder.start);
    if (on) {
        Reminder r = reminder;
        r.title = r.title.left(kMaxText);
        r.channelName = r.channelName.left(kMaxText);
        m_list.append(r);
        sortByStart(m_list);
        // Full: the latest one gives way.
        while (m_list.size() > kMax)
            m_list.removeLast();
    } else {
        m_list.removeAll(reminder);
    }
    ++m_revision;
    emit revisionChanged();
    emit changed();
    save();
    return on;
}

void Reminders::remove(qint64 channelId, qint64 start)
{
    if (!has(channelId, start))
        return;
    Reminder r;
    r.channelId = channelId;
    r.start = start;
    toggle(r);
}

std::optional<Reminder> Reminders::next(qint64 from) const
{
    for (const Reminder &r : m_list)
        if (r.start >= from)
            return r;
    return std::nullopt;
}

QList<Reminder> Reminders::startingIn(qint64 from, qint64 to) const
{
    QList<Reminder> out;
    for (const Reminder &r : m_list)
        if (r.start >= from && r.start < to)
            out.append(r);
    return out;
}

void Reminders::adopt(std::optional<QString> serviceId, qint64 now)
{
    m_serviceId = std::move(serviceId);
    m_list.clear();
    if (m_serviceId) {
        for (const Reminder &r : parse(m_storage.readText(key()).value_or(QString())))
            if (r.start + kKeepAfterStart > now)
                m_list.append(r);
        sortByStart(m_list);
    }
    ++m_revision;
    emit revisionChanged();
}

void Reminders::save()
{
    QJsonArray array;
    for (const Reminder &r : std::as_const(m_list))
        array.append(QJsonObject{{QStringLiteral("channel"), double(r.channelId)},
                                 {QStringLiteral("channelName"), r.channelName},
                                 {QStringLiteral("title"), r.title},
                                 {QStringLiteral("start"), double(r.start)},
                                 {QStringLiteral("stop"), double(r.stop)}});
    m_storage.writeText(key(), QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}
