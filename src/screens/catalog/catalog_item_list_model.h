#pragma once

#include "catalog_item.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The tiles of a catalogue grid, as shown (filtered and cut). Favourite and
// saved marks are roles refreshed in place. Further items come only when the
// user asks (the end of the grid), so the model does not fetch by itself.
class CatalogItemListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a controller.")
public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        ImageUrlRole,
        BadgeRole,
        FavoriteRole,
        DownloadedRole,
        ProgressRole,
    };
    Q_ENUM(Role)

    using Test = std::function<bool(const CatalogItem &)>;

    explicit CatalogItemListModel(QObject *parent = nullptr);

    void setMarks(Test isFavorite, Test isDownloaded);
    // How far a title was watched, 0..1 (none: 0 for all).
    void setProgress(std::function<double(const CatalogItem &)> progress) { m_progress = std::move(progress); }
    void refreshProgress();

    const QList<CatalogItem> &items() const { return m_items; }
    const CatalogItem *at(int row) const;
    // Shows `items`: rows are inserted when they only extend what is shown,
    // else the model is reset.
    void show(const QList<CatalogItem> &items);
    void append(const QList<CatalogItem> &items);
    void refreshMarks();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<CatalogItem> m_items;
    Test m_isFavorite;
    Test m_isDownloaded;
    std::function<double(const CatalogItem &)> m_progress;
};
