#pragma once

#include "providers/service_kind.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The fields of the chosen kind's form, in its descriptor's order, with the
// values the form keeps by field key.
class FormFieldListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by LoginController.")
public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        LabelRole,
        PlaceholderRole,
        IconRole,
        ValueRole,
        TypeRole,
        SecretRole,
        RequiredRole,
        AdvancedRole,
        SubmitsOnEnterRole,
        // The first field behind the fold: the fold's button sits above it.
        FoldAboveRole,
    };
    Q_ENUM(Role)
    // The editor a field needs (its "type" role).
    enum FieldType { PlainTextField, SecretTextField, MacAddressField, FileOrAddressField };
    Q_ENUM(FieldType)

    // Reads the values from `values`, which outlives the model.
    explicit FormFieldListModel(const ServiceForm *values, QObject *parent = nullptr);

    void setKind(const ServiceKind *kind);
    // The value of `key` changed (or was refused and is to be shown again).
    void valueChanged(const QString &key);
    // Every value may have changed.
    void valuesChanged();

    static FieldType typeOf(ServiceFormField::Editor editor);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const ServiceForm *m_values;
    const ServiceKind *m_kind = nullptr;
};
