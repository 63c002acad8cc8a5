import QtQuick
import QtQuick.Controls
import Pelicore.Ui
import Pelicore.Screens.Services

// The quick switcher over the connected screens: the saved services with
// the one in use marked ACTIVE.
ModalPopup {
    id: dialog
    required property AppState appState

    anchors.centerIn: Overlay.overlay
    width: Math.min(560, Overlay.overlay ? Overlay.overlay.width - 40 : 560)
    height: Math.min(implicitHeight, (parent ? parent.height : 600) - 60)
    padding: 22
    background: Rectangle {
        color: PelicorePalette.surface
        radius: 18
        border.width: 1
        border.color: PelicorePalette.alpha(PelicorePalette.cyan, 0.35)
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }
    onOpened: Qt.callLater(() => { const first = rows.itemAt(0); if (first) first.forceActiveFocus(); else addButton.forceActiveFocus() }) // qmllint disable 
    onClosed: dialog.destroy()

    ServicesController {
        id: switcherController
        appState: dialog.appState
        onCloseRequested: dialog.close()
    }

    contentHeight: column.implicitHeight

    ArrowFocusScope {
        anchors.fill: parent
        focus: true
        Flickable {
            anchors.fill: parent
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Column {
                id: column
                // Room at the sides for the focused row's grown ring.
                x: 14
                width: parent.width - 28
                spacing: 10
                PlainText {
                    text: qsTr("Switch service")
                    color: "white"
                    font.pixelSize: 19
                    font.weight: Font.DemiBold
                }
                Repeater {
                    id: rows
                    model: switcherController.services
                    FocusableCard {
                        id: row
                        required property int index
                        required property string serviceId
                        required property string displayName
                        required property string subtitle
                        required property string mac
                        required property bool active
                        width: column.width // qmllint disable unqualified
                        Accessible.name: displayName
                        height: 62
                        radius: 12
                        onTap: switcherController.switchTo(index) // qmllint disable unqualified
                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: PelicorePalette.alpha(PelicorePalette.card, 0.9)
                            border.width: row.active ? 1.5 : 1
                            border.color: row.active ? PelicorePalette.cyan : Qt.rgba(1, 1, 1, 0.1)
                        }
                        Column {
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - rowActions.width - 36
                            spacing: 3
                            Row {
                                id: nameRow
                                spacing: 8
                                PlainText {
                                    width: Math.min(implicitWidth, nameRow.parent.width - (activeBadge.visible ? activeBadge.width + nameRow.spacing : 0))
                                    text: row.displayName
                                    color: "white"
                                    font.pixelSize: 14
                                    font.weight: Font.Bold
                                    elide: Text.ElideRight
                                }
                                PlainText {
                                    id: activeBadge
                                    visible: row.active
                                    text: qsTr("ACTIVE")
                                    color: PelicorePalette.cyan
                                    font.pixelSize: 10
                                    font.weight: Font.Bold
                                    font.letterSpacing: 1
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                            PlainText {
                                width: parent.width
                                text: row.subtitle
                                color: Qt.rgba(1, 1, 1, 0.5)
                                font.pixelSize: 12
                                elide: Text.ElideRight
                            }
                        }
                        Row {
                            id: rowActions
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            CopyMacButton {
                                visible: row.mac !== ""
                                mac: row.mac
                                compact: true
                            }
                            PillButton {
                                text: qsTr("Edit")
                                icon: "✎"
                                implicitHeight: 30
                                onActivated: {
                                    dialog.close() // qmllint disable unqualified
                                    Navigation.editService(row.serviceId)
                                }
                            }
                            PillButton {
                                text: qsTr("Remove")
                                icon: "✕"
                                danger: true
                                implicitHeight: 30
                                onActivated: switcherController.askForget(row.index) // qmllint disable unqualified
                            }
                        }
                    }
                }
                Row {
                    width: parent.width
                    spacing: 10
                    PillButton {
                        id: addButton
                        objectName: "switcherAdd"
                        width: parent.width - backButton.width - 10
                        text: qsTr("ADD SERVICE")
                        icon: "+"
                        onActivated: {
                            dialog.close()
                            Navigation.addService()
                        }
                    }
                    PillButton {
                        id: backButton
                        text: qsTr("Back")
                        onActivated: dialog.close()
                    }
                }
            }
        }
    }

    ForgetServiceDialog {
        controller: switcherController
    }
}
