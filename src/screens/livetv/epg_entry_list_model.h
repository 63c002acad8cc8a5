#pragma once

#include "domain/records.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The short programme guide of the focused channel: at most six entries,
// the first being the programme on air.
class EpgEntryListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a controller.")
public:
    static constexpr int kMaxEntries = 6;

    enum Role {
        TitleRole = Qt::UserRole + 1,
        StartRole,
        OnAirRole,
    };
    Q_ENUM(Role)

    explicit EpgEntryListModel(QObject *parent = nullptr);

    // Keeps the first six.
    void setEntries(const QList<EpgEntry> &entries);
    void clear() { setEntries({}); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<EpgEntry> &entries() const { return m_entries; }
    // Hours and minutes in the user's time format; blank without a start.
    static QString startText(const EpgEntry &entry);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<EpgEntry> m_entries;
};
