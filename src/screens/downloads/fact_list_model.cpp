/*
 * Holds label and value pairs as list rows and signals as little change as it can: a list of
 * another length resets the model, one of the same length is compared row by row. Lookup by label
 * is a linear scan that returns the first match.
 */
#include "screens/downloads/fact_list_model.h"

void FactListModel::setFacts(const QList<Fact> &facts)
{
    if (facts.size() != m_facts.size()) {
        beginResetModel();
        m_facts = facts;
        endResetModel();
        return;
    }
    // Labels are compared too, so a row whose label changes is also replaced in place.
    for (int i = 0; i < facts.size(); ++i) {
        if (facts.at(i) == m_facts.at(i))
            continue;
        m_facts[i] = facts.at(i);
        emit dataChanged(index(i), index(i));
    }
}

QString FactListModel::value(const QString &label) const
{
    for (const Fact &f : m_facts) {
        if (f.first == label)
            return f.second;
    }
    return QString();
}

int FactListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_facts.size());
}

QVariant FactListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Fact &f = m_facts.at(index.row());
    switch (role) {
    case LabelRole:
        return f.first;
    case ValueRole:
    case Qt::DisplayRole:
        return f.second;
    default:
        return {};
    }
}

QHash<int, QByteArray> FactListModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValueRole, "value"}};
}
