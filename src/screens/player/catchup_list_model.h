#pragma once

#include "domain/records.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The recorded programmes of one channel, newest first.
class CatchupListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the catch-up sheet.")
public:
    enum Role { TitleRole = Qt::UserRole + 1, TimeLabelRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setEntries(const QList<EpgEntry> &entries);
    const QList<EpgEntry> &entries() const { return m_entries; }
    std::optional<EpgEntry> entryAt(int row) const;

    // "Mar 7 · 20:05–21:00" in local time; empty without a start.
    static QString timeLabel(const EpgEntry &entry);
    // The entries that are recorded and already started by `nowMs`, newest first.
    static QList<EpgEntry> recordedBefore(const QList<EpgEntry> &entries, qint64 nowMs);

private:
    QList<EpgEntry> m_entries;
};
