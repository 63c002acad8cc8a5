/*
 * Mirrors the state's services for a list view, keeping its own copy of the list and of the ids of
 * the connecting and the active service. A change of the state runs refresh, which compares the
 * copies with the state and sends a reset, an update of the two marks, or nothing. The other card
 * details are read from the profile and its kind when the view asks for them.
 */
#include "service_list_model.h"

#include "providers/service_kind.h"

ServiceListModel::ServiceListModel(QObject *parent) : QAbstractListModel(parent) {}

void ServiceListModel::setAppState(AppState *state)
{
    if (state == m_state)
        return;
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state)
        connect(m_state, &AppState::changed, this, &ServiceListModel::refresh);
    // Called directly because connecting to a signal reports nothing about the present state. With
    // a null state this empties the list.
    refresh();
}

void ServiceListModel::refresh()
{
    const QList<ServiceProfilePtr> services = m_state ? m_state->services() : QList<ServiceProfilePtr>();
    const QString connecting = m_state ? m_state->connectingIdText() : QString();
    const QString active = m_state ? m_state->activeServiceId().value_or(QString()) : QString();
    if (services != m_services) {
        beginResetModel();
        m_services = services;
        // The marks are stored inside the reset, so a view that reads the rows again afterwards
        // gets them right without a second notice.
        m_connectingId = connecting;
        m_activeId = active;
        endResetModel();
        return;
    }
    if (connecting == m_connectingId && active == m_activeId)
        return;
    m_connectingId = connecting;
    m_activeId = active;
    if (!m_services.isEmpty())
        emit dataChanged(index(0), index(int(m_services.size()) - 1), {ConnectingRole, ActiveRole});
}

ServiceProfilePtr ServiceListModel::profileAt(int row) const
{
    return row >= 0 && row < m_services.size() ? m_services.at(row) : nullptr;
}

int ServiceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_services.size());
}

QVariant ServiceListModel::data(const QModelIndex &index, int role) const
{
    const ServiceProfilePtr profile = index.isValid() ? profileAt(index.row()) : nullptr;
    if (!profile)
        return {};
    const ServiceKind &kind = serviceKind(profile->kind());
    switch (role) {
    case IdRole:
        return profile->id();
    case Qt::DisplayRole:
    case DisplayNameRole:
        return profile->displayName();
    case SubtitleRole:
        return profile->subtitle();
    case KindRole:
        return kind.key;
    case MacRole:
        // The callback is optional, and a kind without one gives an empty string.
        return kind.deviceMac ? kind.deviceMac(*profile) : QString();
    case ConnectingRole:
        // An empty id means nothing is connecting, so it must not match a profile.
        return !m_connectingId.isEmpty() && profile->id() == m_connectingId;
    case ActiveRole:
        return !m_activeId.isEmpty() && profile->id() == m_activeId;
    case BadgeRole:
        return kind.badge;
    case IconRole:
        return kind.icon;
    case AccentRole:
        return kind.accent;
    default:
        return {};
    }
}

QHash<int, QByteArray> ServiceListModel::roleNames() const
{
    return {{IdRole, "serviceId"}, {DisplayNameRole, "displayName"}, {SubtitleRole, "subtitle"},
            {KindRole, "kind"},     {MacRole, "mac"},                 {ConnectingRole, "connecting"},
            {ActiveRole, "active"}, {BadgeRole, "badge"},             {IconRole, "icon"},
            {AccentRole, "accent"}};
}
