#pragma once

#include "state/app_state.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The rows of the settings dialog in their order: toggles, the change-PIN
// action and the three player choices. `on` (switch on, choice current) is
// refreshed in place whenever the state changes.
class SettingRowListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by SettingsController.")
public:
    enum Role { SectionRole = Qt::UserRole + 1, FirstInSectionRole, TitleRole, DescriptionRole, TypeRole, OnRole };
    Q_ENUM(Role)
    enum class Type { Toggle, Action, Choice };
    Q_ENUM(Type)
    enum class Setting {
        ClassicUi, HomePreview, ChannelsAsList, PreviewInWindow, AdultLock, ChangePin,
        ReadableChips, SoftwareDecode, PlayerPref
    };
    Q_ENUM(Setting)

    struct Row
    {
        QString section;
        QString title;
        QString description;
        Type type;
        Setting setting;
        QString choice; // the player value of a choice row
    };

    explicit SettingRowListModel(QObject *parent = nullptr);

    void setAppState(AppState *state);
    const Row *rowAt(int row) const;
    // The player choice row that is current.
    int currentChoiceRow() const;
    bool isOn(const Row &row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void refresh();

    QPointer<AppState> m_state;
    QList<Row> m_rows;
};
