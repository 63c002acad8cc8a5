#pragma once

#include "domain/records.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppState;

// The categories of a catalogue, pseudo categories first. The locked and
// selected marks are roles refreshed in place.
class CategoryListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a controller.")
public:
    enum Role {
        CategoryIdRole = Qt::UserRole + 1,
        NameRole,
        LockedRole,
        SelectedRole,
    };
    Q_ENUM(Role)

    explicit CategoryListModel(QObject *parent = nullptr);

    void setAppState(AppState *state) { m_state = state; }
    void setCategories(const QList<Category> &categories);
    const QList<Category> &categories() const { return m_categories; }
    void setSelected(int row);
    // The lock marks follow the state's adult unlock.
    void refreshLocks();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QPointer<AppState> m_state;
    QList<Category> m_categories;
    int m_selected = -1;
};
