/*
 * Declares the list model behind a row of season tabs, whose owner supplies the seasons and moves
 * the selection.
 */
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The season tabs of a series, in ascending season order.
class SeasonListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the series detail screen.")
public:
    enum Role { NumberRole = Qt::UserRole + 1, LabelRole, SelectedRole, EmptyRole };
    Q_ENUM(Role)

    struct Season
    {
        qint64 number = 0;
        bool empty = false;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Rows keep the order given, as nothing is sorted here, and selectedRow is stored unchecked.
    void setSeasons(const QList<Season> &seasons, int selectedRow);
    void setSelectedRow(int row);
    int selectedRow() const { return m_selected; }
    const QList<Season> &seasons() const { return m_seasons; }

private:
    QList<Season> m_seasons;
    // -1 stands for no selected tab, as before the first setSeasons().
    int m_selected = -1;
};
