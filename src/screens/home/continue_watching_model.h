#pragma once

#include "state/watch_progress.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The "Continue watching" rail: titles stopped part way, most recently
// stopped first, each with how far it got.
class ContinueWatchingModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the home feed.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, ImageUrlRole, ProgressRole, RemainingRole };
    Q_ENUM(Role)
    // Tiles on the rail at most.
    static constexpr qsizetype kLimit = 30;

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_entries.size()); }
    const QList<WatchEntry> &entries() const { return m_entries; }
    std::optional<WatchEntry> at(int row) const;
    // Shows `entries` (cut to kLimit): rows that stay are kept, the rest
    // inserted or removed, so the focus stays on its tile.
    void setEntries(QList<WatchEntry> entries);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<WatchEntry> m_entries;
};
