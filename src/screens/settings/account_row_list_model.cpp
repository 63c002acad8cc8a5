/*
 * Turns an optional account into label and value texts for a flat list, rebuilding all rows on
 * each call and resetting the model when a text differs; no account gives an empty list.
 */
#include "account_row_list_model.h"

AccountRowListModel::AccountRowListModel(QObject *parent) : QAbstractListModel(parent) {}

void AccountRowListModel::setAccount(const std::optional<AccountInfo> &account)
{
    QList<std::pair<QString, QString>> rows;
    if (account) {
        // The day is taken after conversion to local time: an expiry at 23:00 UTC on 2030-05-31
        // shows as 2030-06-01 at UTC+2.
        const QString expires = account->expiresAt
            ? account->expiresAt->toLocalTime().date().toString(u"yyyy-MM-dd")
            : tr("Unlimited");
        rows = {
            {tr("Username"), account->username},
            {tr("Expires"), expires},
            {tr("Connections"), QStringLiteral("%1 / %2").arg(account->activeConnections).arg(account->maxConnections)},
            {tr("Trial"), account->isTrial ? tr("Yes") : tr("No")},
            {tr("Formats"), account->outputFormats.join(u", ")},
        };
    }
    // A state change often leaves the account as it was. Returning here spares the views a reset,
    // which would drop their delegates and current position.
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int AccountRowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AccountRowListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const auto &row = m_rows.at(index.row());
    switch (role) {
    case LabelRole: return row.first;
    case Qt::DisplayRole:
    case ValueRole: return row.second;
    default: return {};
    }
}

QHash<int, QByteArray> AccountRowListModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValueRole, "value"}};
}
