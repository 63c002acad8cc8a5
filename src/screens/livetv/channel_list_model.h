#pragma once

#include "domain/records.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The channels shown for the selected category, in shown order. The
// favourite mark is a role refreshed in place.
class ChannelListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a controller.")
public:
    enum Role {
        ChannelIdRole = Qt::UserRole + 1,
        DisplayNameRole,
        NumberRole,
        FavoriteRole,
    };
    Q_ENUM(Role)

    explicit ChannelListModel(QObject *parent = nullptr);

    void setFavoriteTest(std::function<bool(qint64)> test) { m_isFavorite = std::move(test); }
    void setChannels(const QList<LiveChannel> &channels);
    const QList<LiveChannel> &channels() const { return m_channels; }
    // Index of the channel with that id, or -1.
    int indexOf(qint64 id) const;
    void refreshMarks();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<LiveChannel> m_channels;
    std::function<bool(qint64)> m_isFavorite;
};
