/*
 * A flat list model with a label and a value per row, filled only through setAccount(), which
 * replaces m_rows as a whole.
 */
#pragma once

#include "domain/records.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The label/value rows of the account panel.
class AccountRowListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by SettingsController.")
public:
    // Starting past Qt::UserRole keeps these roles clear of Qt's built-in ones.
    enum Role { LabelRole = Qt::UserRole + 1, ValueRole };
    Q_ENUM(Role)

    explicit AccountRowListModel(QObject *parent = nullptr);

    void setAccount(const std::optional<AccountInfo> &account);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<std::pair<QString, QString>> m_rows;
};
