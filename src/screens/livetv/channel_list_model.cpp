/*
 * Serves a list of channels to QML as rows with named roles. The list is replaced whole, while the
 * favourite mark is asked of a callback at each read, so a mark can change without touching the
 * rows.
 */
#include "channel_list_model.h"

ChannelListModel::ChannelListModel(QObject *parent) : QAbstractListModel(parent) {}

void ChannelListModel::setChannels(const QList<LiveChannel> &channels)
{
    beginResetModel();
    m_channels = channels;
    endResetModel();
}

int ChannelListModel::indexOf(qint64 id) const
{
    for (int i = 0; i < m_channels.size(); ++i)
        if (m_channels.at(i).id == id)
            return i;
    return -1;
}

void ChannelListModel::refreshMarks()
{
    // An empty list has no last row to name in the signal. Naming just the one role lets views
    // re-read the mark without the reset that setChannels() causes.
    if (!m_channels.isEmpty())
        emit dataChanged(index(0), index(int(m_channels.size()) - 1), {FavoriteRole});
}

int ChannelListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : int(m_channels.size());
}

QVariant ChannelListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LiveChannel &c = m_channels.at(index.row());
    switch (role) {
    case ChannelIdRole:
        return c.id;
    case Qt::DisplayRole:
    case DisplayNameRole:
        return c.displayName();
    case NumberRole:
        return c.number;
    case FavoriteRole:
        return m_isFavorite ? m_isFavorite(c.id) : false;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChannelListModel::roleNames() const
{
    return {{ChannelIdRole, "channelId"},
            {DisplayNameRole, "displayName"},
            {NumberRole, "number"},
            {FavoriteRole, "favorite"}};
}
