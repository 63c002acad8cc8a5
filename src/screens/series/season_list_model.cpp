/*
 * Serves a series' seasons as a flat list of tabs, with the selection kept as a row number beside
 * the list rather than inside each season. Replacing the seasons resets the model, while moving
 * the selection only announces the rows it touches.
 */
#include "screens/series/season_list_model.h"

#include <QCoreApplication>

int SeasonListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_seasons.size());
}

QVariant SeasonListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Season &s = m_seasons.at(index.row());
    switch (role) {
    case NumberRole:
        return double(s.number);
    case Qt::DisplayRole:
    case LabelRole:
        return QCoreApplication::translate("SeriesDetailScreen", "Season %1").arg(s.number);
    case SelectedRole:
        return index.row() == m_selected;
    case EmptyRole:
        return s.empty;
    default:
        return {};
    }
}

QHash<int, QByteArray> SeasonListModel::roleNames() const
{
    return {{NumberRole, "number"}, {LabelRole, "label"}, {SelectedRole, "selected"}, {EmptyRole, "empty"}};
}

void SeasonListModel::setSeasons(const QList<Season> &seasons, int selectedRow)
{
    beginResetModel();
    m_seasons = seasons;
    m_selected = selectedRow;
    endResetModel();
}

void SeasonListModel::setSelectedRow(int row)
{
    if (row == m_selected)
        return;
    const int old = m_selected;
    m_selected = row;
    // Row -1 means no selection, so both rows are range checked: going from -1 to 2 notifies row 2
    // alone.
    for (int r : {old, row}) {
        if (r >= 0 && r < m_seasons.size())
            emit dataChanged(index(r), index(r), {SelectedRole});
    }
}
