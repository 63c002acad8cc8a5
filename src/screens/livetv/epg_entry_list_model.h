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
    // The sentence shown instead of the guide when it could not be loaded.
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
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
    void clear()
    {
        setEntries({});
        setFailure(QString());
    }
    QString failure() const { return m_failure; }
    void setFailure(const QString &text)
    {
        if (text == m_failure)
            return;
        m_failure = text;
        emit failureChanged();
    }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<EpgEntry> &entries() const { return m_entries; }
    // Hours and minutes in the user's time format; blank without a start.
    static QString startText(const EpgEntry &entry);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void failureChanged();

private:
    QList<EpgEntry> m_entries;
    QString m_failure;
};
