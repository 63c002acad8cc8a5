#pragma once

#include "state/app_state.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The saved services of the state, in its order. The connecting and active
// marks are roles refreshed in place; a changed list resets the model.
class ServiceListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a controller.")
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        DisplayNameRole,
        SubtitleRole,
        KindRole,     // the kind's key ("xtream", ...)
        MacRole,      // the device address the card offers to copy, "" for none
        ConnectingRole,
        ActiveRole,
        BadgeRole,    // the kind's badge, glyph and palette colour name
        IconRole,
        AccentRole,
    };
    Q_ENUM(Role)

    explicit ServiceListModel(QObject *parent = nullptr);

    void setAppState(AppState *state);
    ServiceProfilePtr profileAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void refresh();

    QPointer<AppState> m_state;
    QList<ServiceProfilePtr> m_services;
    QString m_connectingId;
    QString m_activeId;
};
