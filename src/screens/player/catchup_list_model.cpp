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

namespace {

// The latest programme time taken as one: 9999-12-31 23:59:59 UTC. Times
// from a service outside 1970…9999 are not shown or compared.
constexpr qint64 kLatestSecond = 253402300799;

bool saneSeconds(const std::optional<qint64> &seconds)
{
    return seconds && *seconds >= 0 && *seconds <= kLatestSecond;
}

// A time the label can show: valid and within the years above.
std::optional<QDateTime> shownTime(const std::optional<QDateTime> &time)
{
    if (!time || !time->isValid())
        return std::nullopt;
    const QDateTime local = time->toLocalTime();
    const int year = local.date().year();
    if (!local.isValid() || year < 1970 || year > 9999)
        return std::nullopt;
    return local;
}

} // namespace

QString CatchupListModel::timeLabel(const EpgEntry &entry)
{
    const std::optional<QDateTime> start = shownTime(entry.start);
    if (!start)
        return QString();
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int month = start->date().month();
    if (month < 1 || month > 12)
        return QString();
    QString label = QLatin1String(months[month - 1]) + QLatin1Char(' ') + QString::number(start->date().day())
        + QStringLiteral(" · ") + start->toString(QStringLiteral("HH:mm"));
    if (const std::optional<QDateTime> stop = shownTime(entry.stop))
        label += QStringLiteral("–") + stop->toString(QStringLiteral("HH:mm"));
    return label;
}

QList<EpgEntry> CatchupListModel::recordedBefore(const QList<EpgEntry> &entries, qint64 nowMs)
{
    QList<EpgEntry> kept;
    for (const EpgEntry &e : entries)
        if (e.hasArchive && saneSeconds(e.startSeconds) && *e.startSeconds * 1000 < nowMs)
            kept.append(e);
    std::stable_sort(kept.begin(), kept.end(), [](const EpgEntry &a, const EpgEntry &b) {
        return a.startSeconds.value_or(0) > b.startSeconds.value_or(0);
    });
    return kept;
}
