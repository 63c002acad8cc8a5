/*
 * Serves rows to a Qt view while holding only their count and a reader callback; each valid data
 * request is passed to that callback with its row and role. Since no values are stored here, the
 * side that supplies the reader has to call resetRows, rowChanged or allChanged after its data
 * changes, or the view keeps what it last read.
 */
#pragma once

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The guide's rows for the view: a channel each, with the blocks of its
// programmes in the time span shown. The controller owns the data and tells
// the model what changed.
class GuideRowListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the guide's controller.")
public:
    enum Role {
        ChannelIdRole = Qt::UserRole + 1,
        NumberRole,
        NameRole,
        LogoRole,
        LoadingRole,
        FailedRole,
        FocusedRole,
        ArchiveRole,
        BlocksRole,
        NowTitleRole,
        NextTitleRole,
    };
    Q_ENUM(Role)

    using Reader = std::function<QVariant(int row, int role)>;

    explicit GuideRowListModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    // Emits nothing by itself, so a view that is already filled asks the new reader only after a
    // reset or change signal.
    void setReader(Reader reader) { m_reader = std::move(reader); }
    // The rows are now `count` others.
    void resetRows(int count)
    {
        beginResetModel();
        m_count = count;
        endResetModel();
    }
    void rowChanged(int row)
    {
        if (row >= 0 && row < m_count)
            emit dataChanged(index(row), index(row));
    }
    void allChanged(const QList<int> &roles)
    {
        // An empty model has no last row to name; with 5 rows the signal spans rows 0 to 4.
        if (m_count > 0)
            emit dataChanged(index(0), index(m_count - 1), roles);
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Keeps an invalid or out-of-range index from reaching the reader, and an unset reader
        // from being called, which would throw.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_reader)
            return {};
        return m_reader(index.row(), role);
    }
    QHash<int, QByteArray> roleNames() const override
    {
        return {{ChannelIdRole, "channelId"}, {NumberRole, "number"},   {NameRole, "name"},
                {LogoRole, "logo"},           {LoadingRole, "loading"}, {FailedRole, "failed"},
                {FocusedRole, "focused"},     {ArchiveRole, "archive"}, {BlocksRole, "blocks"},
                {NowTitleRole, "nowTitle"},   {NextTitleRole, "nextTitle"}};
    }

private:
    Reader m_reader;
    int m_count = 0;
};
