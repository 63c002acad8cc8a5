/*
 * Holds a capped list of partly watched titles for a view and replaces it as a whole through
 * setEntries, which works out whether the change is a single removal or needs a model reset. The
 * other methods only read that list, by row and role.
 */
#include "screens/home/continue_watching_model.h"

#include <QCoreApplication>

std::optional<WatchEntry> ContinueWatchingModel::at(int row) const
{
    if (row < 0 || row >= m_entries.size())
        return std::nullopt;
    return m_entries.at(row);
}

void ContinueWatchingModel::setEntries(QList<WatchEntry> entries)
{
    if (entries.size() > kLimit)
        entries.resize(kLimit);
    const int before = count();
    // One item gone (removed from the rail): a plain removal keeps the
    // focus on a neighbour; anything else is a fresh list.
    if (entries.size() + 1 == m_entries.size()) {
        // Starts at the old last row, which is the one gone if no earlier key differs. From A B C
        // D to A C D, the keys first differ at 1, so B is the candidate.
        qsizetype gone = entries.size();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries.at(i).item.key != m_entries.at(i).item.key) {
                gone = i;
                break;
            }
        }
        QList<WatchEntry> check = m_entries;
        // Taking the candidate out of a copy proves the guess: if the remaining keys don't match
        // in order, more than one title changed and the reset below is used.
        check.removeAt(gone);
        bool same = true;
        for (qsizetype i = 0; i < entries.size() && same; ++i)
            same = check.at(i).item.key == entries.at(i).item.key;
        if (same) {
            beginRemoveRows(QModelIndex(), int(gone), int(gone));
            m_entries = std::move(entries);
            endRemoveRows();
            emit countChanged();
            return;
        }
    }
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
    if (count() != before)
        emit countChanged();
}

int ContinueWatchingModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ContinueWatchingModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WatchEntry &e = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return e.item.title;
    case SubtitleRole:
        return e.item.subtitle;
    case ImageUrlRole:
        return e.item.poster;
    case ProgressRole:
        return e.progress();
    case RemainingRole: {
        // Rounds up to whole minutes: 61,000 ms left gives 120,999 / 60,000 = 2. The floor of 1
        // covers a position at or past the end, which would otherwise read 0 or less.
        const qint64 minutes = std::max<qint64>(1, (e.durationMs - e.positionMs + 59'999) / 60'000);
        return QCoreApplication::translate("Home", "%1 min left").arg(minutes);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ContinueWatchingModel::roleNames() const
{
    return {{TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {ImageUrlRole, "imageUrl"},
            {ProgressRole, "progress"},
            {RemainingRole, "remaining"}};
}
