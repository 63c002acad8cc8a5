#pragma once

#include "state/app_state.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The rows of the settings dialog in their order: toggles, the change-PIN
// action and the three player choices. A row of a declared setting names its
// getter and setter, so a new setting needs only its row here. `on` (switch on, choice current) is
// refreshed in place whenever the state changes.
class SettingRowListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by SettingsController.")
public:
    enum Role { SectionRole = Qt::UserRole + 1, FirstInSectionRole, TitleRole, DescriptionRole, TypeRole, OnRole };
    Q_ENUM(Role)
    // Cycle: OK steps a declared text through its values (the preferred languages).
    enum class Type { Toggle, Action, Choice, Cycle };
    Q_ENUM(Type)
    // What a row changes: a declared setting, or the parental lock and its PIN.
    enum class Target { Setting, AdultLock, ChangePin };

    struct Row
    {
        QString section;
        QString title;
        QString description;
        Type type;
        Target target = Target::Setting;
        // A toggle: the declared switch it flips.
        bool (Settings::*flag)() const = nullptr;
        void (Settings::*setFlag)(const bool &) = nullptr;
        // A choice: the declared text it sets to `choice`.
        QString (Settings::*text)() const = nullptr;
        void (Settings::*setText)(const QString &) = nullptr;
        QString choice;
    };

    explicit SettingRowListModel(QObject *parent = nullptr);

    void setAppState(AppState *state);
    const Row *rowAt(int row) const;
    // The player choice row that is current.
    int currentChoiceRow() const;
    bool isOn(const Row &row) const;
    // Flips the toggle or picks the choice of a Target::Setting row; throws
    // StorageError when the save fails.
    void change(const Row &row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void refresh();
    // A cycle row's current value, as its description.
    QString cycleText(const Row &row) const;

    QPointer<AppState> m_state;
    QList<Row> m_rows;
};
