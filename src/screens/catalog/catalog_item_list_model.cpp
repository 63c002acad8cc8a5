/*
 * Holds the tiles on show and hands them to the view by role. show() replaces the list but keeps
 * the rows in place when it can, and append() adds at the end. Favourite, saved and progress
 * values are not stored: data() asks the callbacks at each read, so after a change outside the
 * model a refresh call must tell the view to read again.
 */
#include "catalog_item_list_model.h"

CatalogItemListModel::CatalogItemListModel(QObject *parent) : QAbstractListModel(parent) {}

void CatalogItemListModel::setMarks(Test isFavorite, Test isDownloaded)
{
    m_isFavorite = std::move(isFavorite);
    m_isDownloaded = std::move(isDownloaded);
}

const CatalogItem *CatalogItemListModel::at(int row) const
{
    // The pointer leads into the list itself, so it holds only until the next show() or append().
    return row >= 0 && row < m_items.size() ? &m_items.at(row) : nullptr;
}

void CatalogItemListModel::show(const QList<CatalogItem> &items)
{
    const qsizetype shown = m_items.size();
    // With A, B on show, the list A, B, C keeps two rows and inserts one, while A, C or just A
    // resets. An empty model takes the reset path.
    bool keepsShown = shown > 0 && items.size() >= shown;
    for (qsizetype i = 0; keepsShown && i < shown; ++i)
        keepsShown = m_items.at(i).sameRecord(items.at(i));
    if (keepsShown) {
        // The rows on show stay (and the focus on them): a search answered
        // again with the same titles must not take the focus off a tile.
        for (qsizetype i = 0; i < shown; ++i)
            m_items[i] = items.at(i);
        // The records match by id, but their titles, images or badges may differ, so the kept rows
        // are announced without naming roles.
        emit dataChanged(index(0), index(int(shown) - 1));
        append(items.mid(shown));
        return;
    }
    beginResetModel();
    m_items = items;
    endResetModel();
}

void CatalogItemListModel::append(const QList<CatalogItem> &items)
{
    // An empty insert would announce a last row before the first, which Qt does not allow.
    if (items.isEmpty())
        return;
    const int first = int(m_items.size());
    beginInsertRows(QModelIndex(), first, first + int(items.size()) - 1);
    m_items.append(items);
    endInsertRows();
}

void CatalogItemListModel::refreshMarks()
{
    if (!m_items.isEmpty())
        emit dataChanged(index(0), index(int(m_items.size()) - 1), {FavoriteRole, DownloadedRole});
}

void CatalogItemListModel::refreshProgress()
{
    if (!m_items.isEmpty())
        emit dataChanged(index(0), index(int(m_items.size()) - 1), {ProgressRole});
}

int CatalogItemListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant CatalogItemListModel::data(const QModelIndex &index, int role) const
{
    const CatalogItem *item = index.isValid() ? at(index.row()) : nullptr;
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return item->title;
    case ImageUrlRole:
        return item->imageUrl.value_or(QString());
    case BadgeRole:
        return item->badge;
    case FavoriteRole:
        return m_isFavorite ? m_isFavorite(*item) : false;
    case DownloadedRole:
        return m_isDownloaded ? m_isDownloaded(*item) : false;
    case ProgressRole:
        return m_progress ? m_progress(*item) : 0.0;
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogItemListModel::roleNames() const
{
    return {{TitleRole, "title"},       {ImageUrlRole, "imageUrl"},     {BadgeRole, "badge"},
            {FavoriteRole, "favorite"}, {DownloadedRole, "downloaded"},
            {ProgressRole, "progress"}};
}
