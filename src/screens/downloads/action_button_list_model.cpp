/*
 * Serves a flat list of buttons to views and picks the smallest change signal for each update. An
 * equal list sends nothing, the same actions in the same order send dataChanged for altered rows,
 * and anything else resets the model.
 */
#include "screens/downloads/action_button_list_model.h"

void ActionButtonListModel::setButtons(const QList<Button> &buttons)
{
    if (buttons == m_buttons)
        return;
    bool sameActions = buttons.size() == m_buttons.size();
    // The size comparison stops this loop before it can read past the shorter list.
    for (int i = 0; sameActions && i < buttons.size(); ++i)
        sameActions = buttons.at(i).action == m_buttons.at(i).action;
    if (!sameActions) {
        beginResetModel();
        m_buttons = buttons;
        endResetModel();
        return;
    }
    // Updating rows in place lets a view keep its delegates. If only "play" becomes enabled, just
    // row 0 is signalled.
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i) == m_buttons.at(i))
            continue;
        m_buttons[i] = buttons.at(i);
        emit dataChanged(index(i), index(i));
    }
}

QStringList ActionButtonListModel::labels() const
{
    QStringList out;
    for (const Button &b : m_buttons)
        out << b.label;
    return out;
}

int ActionButtonListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_buttons.size());
}

QVariant ActionButtonListModel::data(const QModelIndex &index, int role) const
{
    // Indexes that are invalid, out of range or from another model get an empty value, so at()
    // below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Button &b = m_buttons.at(index.row());
    switch (role) {
    case ActionRole:
        return b.action;
    case LabelRole:
    case Qt::DisplayRole:
        return b.label;
    case StyleRole:
        return b.style;
    case IconRole:
        return b.icon;
    case EnabledRole:
        return b.enabled;
    default:
        return {};
    }
}

QHash<int, QByteArray> ActionButtonListModel::roleNames() const
{
    // QML must use buttonStyle and usable for the style and enabled roles.
    return {{ActionRole, "action"}, {LabelRole, "label"}, {StyleRole, "buttonStyle"}, {IconRole, "icon"},
            {EnabledRole, "usable"}};
}
