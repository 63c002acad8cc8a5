/*
 * Presents the fields of one service kind as rows for a form, taking the descriptions from the
 * kind and the current text from a ServiceForm by field name. Both are borrowed pointers that must
 * stay valid while the model uses them. The model does not watch the values, so whoever changes
 * them has to call valueChanged or valuesChanged.
 */
#include "form_field_list_model.h"

FormFieldListModel::FormFieldListModel(const ServiceForm *values, QObject *parent)
    : QAbstractListModel(parent), m_values(values)
{
}

void FormFieldListModel::setKind(const ServiceKind *kind)
{
    if (kind == m_kind)
        return;
    // Another kind can change the number of rows and all their roles, hence a full reset.
    beginResetModel();
    m_kind = kind;
    endResetModel();
}

void FormFieldListModel::valueChanged(const QString &key)
{
    if (!m_kind)
        return;
    for (int row = 0; row < m_kind->fields.size(); ++row) {
        if (m_kind->fields.at(row).name == key)
            emit dataChanged(index(row), index(row), {ValueRole});
    }
}

void FormFieldListModel::valuesChanged()
{
    // Without rows the last index would be -1, so nothing is sent.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {ValueRole});
}

FormFieldListModel::FieldType FormFieldListModel::typeOf(ServiceFormField::Editor editor)
{
    switch (editor) {
    case ServiceFormField::Editor::text: return PlainTextField;
    case ServiceFormField::Editor::secretText: return SecretTextField;
    case ServiceFormField::Editor::macAddress: return MacAddressField;
    case ServiceFormField::Editor::fileOrAddress: return FileOrAddressField;
    }
    return PlainTextField;
}

int FormFieldListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_kind ? 0 : int(m_kind->fields.size());
}

QVariant FormFieldListModel::data(const QModelIndex &index, int role) const
{
    // rowCount is 0 without a kind, so this check also keeps m_kind from being used while null.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ServiceFormField &field = m_kind->fields.at(index.row());
    switch (role) {
    case KeyRole: return field.name;
    case Qt::DisplayRole:
    case LabelRole: return field.label;
    case PlaceholderRole: return field.placeholder;
    case IconRole: return field.icon;
    case ValueRole: return m_values->value(field.name);
    case TypeRole: return int(typeOf(field.editor));
    case SecretRole: return field.secret;
    case RequiredRole: return field.required;
    case AdvancedRole: return field.advanced;
    case SubmitsOnEnterRole: return field.submitsOnEnter;
    // True where a run of advanced fields begins: for plain, plain, advanced, advanced only row 2
    // has it. An advanced first field counts too, having no row before it.
    case FoldAboveRole: return field.advanced && (index.row() == 0 || !m_kind->fields.at(index.row() - 1).advanced);
    default: return {};
    }
}

QHash<int, QByteArray> FormFieldListModel::roleNames() const
{
    return {{KeyRole, "key"},
            {LabelRole, "label"},
            {PlaceholderRole, "placeholder"},
            {IconRole, "icon"},
            {ValueRole, "value"},
            {TypeRole, "type"},
            {SecretRole, "secret"},
            {RequiredRole, "required"},
            {AdvancedRole, "advanced"},
            {SubmitsOnEnterRole, "submitsOnEnter"},
            {FoldAboveRole, "foldAbove"}};
}
