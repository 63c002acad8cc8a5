#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPair>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Label–value pairs of a fixed set (the download's statistics and
// information rows). Changed values are refreshed in place.
class FactListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a controller.")
public:
    enum Role { LabelRole = Qt::UserRole + 1, ValueRole };
    Q_ENUM(Role)
    using Fact = QPair<QString, QString>;

    using QAbstractListModel::QAbstractListModel;

    void setFacts(const QList<Fact> &facts);
    QList<Fact> facts() const { return m_facts; }
    // The value under `label`, empty when there is none.
    QString value(const QString &label) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Fact> m_facts;
};
