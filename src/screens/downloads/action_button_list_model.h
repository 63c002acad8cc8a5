#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The buttons a screen offers at the moment, in order, first focused first.
// A button without an action is drawn dimmed and does nothing.
class ActionButtonListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a controller.")
public:
    enum Role { ActionRole = Qt::UserRole + 1, LabelRole, StyleRole, IconRole, EnabledRole };
    Q_ENUM(Role)

    struct Button
    {
        QString action;  // what the controller's trigger() is given
        QString label;
        QString style;   // "primary", "danger" or "plain"
        QString icon;
        bool enabled = true;
        bool operator==(const Button &) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    void setButtons(const QList<Button> &buttons);
    QList<Button> buttons() const { return m_buttons; }
    QStringList labels() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Button> m_buttons;
};
