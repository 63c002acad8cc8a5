/*
 * Presents the categories as a flat list with a lock and a selected mark for each row. The lock is
 * asked of the state on every read and not stored, so refreshLocks() must be called for views to
 * notice a change.
 */
#include "category_list_model.h"

#include "state/app_state.h"

CategoryListModel::CategoryListModel(QObject *parent) : QAbstractListModel(parent) {}

void CategoryListModel::setCategories(const QList<Category> &categories)
{
    beginResetModel();
    m_categories = categories;
    m_selected = -1;
    endResetModel();
}

void CategoryListModel::setSelected(int row)
{
    if (row == m_selected)
        return;
    const int old = m_selected;
    m_selected = row;
    // Only the row that loses the mark and the one that gains it are announced: going from 2 to 5
    // updates those two, and going from -1 to 5 updates row 5 alone.
    for (int r : {old, row})
        if (r >= 0 && r < m_categories.size())
            emit dataChanged(index(r), index(r), {SelectedRole});
}

void CategoryListModel::refreshLocks()
{
    // An empty list has no first or last row to form a range from.
    if (!m_categories.isEmpty())
        emit dataChanged(index(0), index(int(m_categories.size()) - 1), {LockedRole});
}

int CategoryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_categories.size());
}

QVariant CategoryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_categories.size())
        return {};
    const Category &c = m_categories.at(index.row());
    switch (role) {
    case CategoryIdRole:
        return c.id;
    case Qt::DisplayRole:
    case NameRole:
        return c.name;
    case LockedRole:
        return m_state ? m_state->parental().isLocked(c) : false;
    case SelectedRole:
        return index.row() == m_selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> CategoryListModel::roleNames() const
{
    return {{CategoryIdRole, "categoryId"}, {NameRole, "name"}, {LockedRole, "locked"}, {SelectedRole, "selected"}};
}
