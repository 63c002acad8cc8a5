#include "screens/player/catchup_list_model.h"

#include <algorithm>

int CatchupListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant CatchupListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EpgEntry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return entry.title.isEmpty() ? QStringLiteral("Programme") : entry.title;
    case TimeLabelRole:
        return timeLabel(entry);
    default:
        return {};
    }
}

QHash<int, QByteArray> CatchupListModel::roleNames() const
{
    return {{TitleRole, "title"}, {TimeLabelRole, "timeLabel"}};
}

void CatchupListModel::setEntries(const QList<EpgEntry> &entries)
{
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

std::optional<EpgEntry> CatchupListModel::entryAt(int row) const
{
    if (row < 0 || row >= m_entries.size())
        return std::nullopt;
    return m_entries.at(row);
}

QString CatchupListModel::timeLabel(const EpgEntry &entry)
{
    if (!entry.start)
        return QString();
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDateTime start = entry.start->toLocalTime();
    QString label = QLatin1String(months[start.date().month() - 1]) + QLatin1Char(' ')
        + QString::number(start.date().day()) + QStringLiteral(" · ") + start.toString(QStringLiteral("HH:mm"));
    if (entry.stop)
        label += QStringLiteral("–") + entry.stop->toLocalTime().toString(QStringLiteral("HH:mm"));
    return label;
}

QList<EpgEntry> CatchupListModel::recordedBefore(const QList<EpgEntry> &entries, qint64 nowMs)
{
    QList<EpgEntry> kept;
    for (const EpgEntry &e : entries)
        if (e.hasArchive && e.startSeconds && *e.startSeconds * 1000 < nowMs)
            kept.append(e);
    std::stable_sort(kept.begin(), kept.end(), [](const EpgEntry &a, const EpgEntry &b) {
        return a.startSeconds.value_or(0) > b.startSeconds.value_or(0);
    });
    return kept;
}
