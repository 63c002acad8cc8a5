import QtQuick
import QtQuick.Controls
import Pelicore.Ui
import Pelicore.Screens.Settings

// Every setting in one scrolling dialog; each row flips or picks its value
// at once. Destroyed when closed, which abandons a PIN change midway.
ModalPopup {
    id: dialog
    required property AppState appState
    readonly property SettingsController controller: settingsController

    anchors.centerIn: Overlay.overlay
    width: 460
    height: Math.min(720, (parent ? parent.height : 720) - 60)
    padding: 22
    background: Rectangle {
        color: PelicorePalette.surface
        radius: 18
        border.width: 1
        border.color: PelicorePalette.alpha(PelicorePalette.cyan, 0.35)
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }
    onOpened: Qt.callLater(() => { const row = rows.itemAt(settingsController.initialFocusRow); if (row) row.forceActiveFocus() }) // qmllint disable 
    onClosed: dialog.destroy()

    SettingsController {
        id: settingsController
        appState: dialog.appState
    }

    ArrowFocusScope {
        anchors.fill: parent
        focus: true
        PlainText {
            id: title
            text: qsTr("Settings")
            color: "white"
            font.pixelSize: 19
            font.weight: Font.DemiBold
        }
        Flickable {
            id: flick
            anchors.top: title.bottom
            anchors.topMargin: 12
            anchors.bottom: footer.top
            anchors.bottomMargin: 12
            width: parent.width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Column {
                id: column
                width: flick.width
                spacing: 6
                AccountPanel {
                    width: column.width
                    controller: settingsController
                }
                Repeater {
                    id: rows
                    model: settingsController.rows
                    SettingRow {
                        width: column.width // qmllint disable unqualified
                        onTap: settingsController.activate(index) // qmllint disable unqualified
                        onActiveFocusChanged: if (activeFocus) flick.contentY = Math.max(0, Math.min(y - 40, flick.contentHeight - flick.height)) // qmllint disable unqualified
                    }
                }
                PlainText {
                    width: parent.width
                    text: qsTr("Applies the next time you start a stream.")
                    wrapMode: Text.WordWrap // a longer language takes two lines
                    color: Qt.rgba(1, 1, 1, 0.45)
                    font.pixelSize: 12
                    topPadding: 4
                }
            }
        }
        Item {
            id: footer
            anchors.bottom: parent.bottom
            width: parent.width
            height: 44
            PlainText {
                objectName: "settingsNotice"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - doneButton.width - 10
                text: settingsController.error !== "" ? settingsController.error : settingsController.notice
                color: settingsController.error !== "" ? PelicorePalette.errorText : PelicorePalette.mint
                font.pixelSize: 13
                wrapMode: Text.WordWrap
            }
            PillButton {
                id: doneButton
                objectName: "settingsDone"
                anchors.right: parent.right
                text: qsTr("Done")
                filled: true
                implicitHeight: 40
                onActivated: dialog.close()
            }
        }
    }

    // One row: section caption over the first row of a section, then the
    // title, description and a switch, chevron or radio mark.
    component SettingRow: Focusable {
        id: row
        required property int index
        required property string section
        required property string title
        required property string description
        required property int rowType
        required property bool on
        required property bool firstInSection
        implicitHeight: body.implicitHeight + 20
        radius: 12
        // The ring goes round the row itself, below the section caption.
        ring: false
        Accessible.role: rowType === SettingRowListModel.Choice ? Accessible.RadioButton : Accessible.CheckBox
        Accessible.name: title
        Accessible.checked: on
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: caption.visible ? caption.height + 6 : 0
            radius: row.radius
            color: PelicorePalette.surface
            border.width: row.activeFocus ? 2.5 : 0
            border.color: PelicorePalette.cyan
        }
        Column {
            id: body
            x: 10
            y: 10
            width: row.width - 20
            spacing: 4
            PlainText {
                id: caption
                visible: row.firstInSection
                text: row.section.toUpperCase()
                color: PelicorePalette.cyan
                font.pixelSize: 11
                font.weight: Font.Bold
                font.letterSpacing: 1.5
                bottomPadding: 4
            }
            Item {
                width: parent.width
                height: Math.max(texts.implicitHeight, 28)
                Row {
                    id: mark
                    visible: row.rowType === SettingRowListModel.Choice
                    anchors.verticalCenter: parent.verticalCenter
                    Rectangle {
                        width: 18
                        height: 18
                        radius: 9
                        color: "transparent"
                        border.width: 2
                        border.color: row.on ? PelicorePalette.cyan : Qt.rgba(1, 1, 1, 0.4)
                        Rectangle {
                            anchors.centerIn: parent
                            width: 8
                            height: 8
                            radius: 4
                            visible: row.on
                            color: PelicorePalette.cyan
                        }
                    }
                }
                Column {
                    id: texts
                    x: mark.visible ? 30 : 0
                    width: parent.width - x - 60
                    spacing: 3
                    PlainText {
                        width: parent.width
                        text: row.title
                        color: "white"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        wrapMode: Text.WordWrap
                    }
                    PlainText {
                        width: parent.width
                        text: row.description
                        color: Qt.rgba(1, 1, 1, 0.5)
                        font.pixelSize: 12
                        wrapMode: Text.WordWrap
                    }
                }
                Rectangle {
                    objectName: "switch"
                    visible: row.rowType === SettingRowListModel.Toggle
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 24
                    radius: 12
                    color: row.on ? PelicorePalette.alpha(PelicorePalette.cyan, 0.35) : Qt.rgba(1, 1, 1, 0.12)
                    Rectangle {
                        width: 18
                        height: 18
                        radius: 9
                        y: 3
                        x: row.on ? parent.width - width - 3 : 3
                        color: row.on ? PelicorePalette.cyan : Qt.rgba(1, 1, 1, 0.5)
                        Behavior on x { NumberAnimation { duration: 120 } }
                    }
                }
                PlainText {
                    visible: row.rowType === SettingRowListModel.Action
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "›"
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 24
                }
            }
        }
    }
}
