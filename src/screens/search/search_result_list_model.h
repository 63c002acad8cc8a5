#pragma once

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The rows of search results: a heading and its tiles, each tile a map of
// title, subtitle, picture and kind. Rows without tiles are left out.
class SearchResultListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the search's controller.")
public:
    enum Role { HeadingRole = Qt::UserRole + 1, KindRole, TilesRole, CountRole };
    Q_ENUM(Role)

    struct Row
    {
        QString heading;
        QString kind; // "channel", "movie", "series"
        QVariantList tiles;
        int count = 0; // every match, also those not shown
    };

    explicit SearchResultListModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    const QList<Row> &rows() const { return m_rows; }
    void setRows(QList<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const Row &r = m_rows.at(index.row());
        switch (role) {
        case HeadingRole:
            return r.heading;
        case KindRole:
            return r.kind;
        case TilesRole:
            return r.tiles;
        case CountRole:
            return r.count;
        default:
            return {};
        }
    }
    QHash<int, QByteArray> roleNames() const override
    {
        return {{HeadingRole, "heading"}, {KindRole, "kind"}, {TilesRole, "tiles"}, {CountRole, "count"}};
    }

private:
    QList<Row> m_rows;
};
