import QtQuick
import QtQuick.Controls
import Pelicore.Ui
import Pelicore.Screens.Services

// "Remove service?" for the controller's pending row; Remove is focused first.
ModalPopup {
    id: dialog
    required property ServicesController controller

    anchors.centerIn: Overlay.overlay
    padding: 22
    width: 400
    background: Rectangle {
        color: PelicorePalette.surface
        radius: 18
        border.width: 1
        border.color: PelicorePalette.alpha(PelicorePalette.cyan, 0.35)
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }
    Connections {
        target: dialog.controller
        function onForgetRowChanged() {
            if (dialog.controller.forgetRow >= 0)
                dialog.open()
            else
                dialog.close()
        }
    }
    // Focused before the opening animation, so keys pressed during it stay.
    onAboutToShow: removeButton.focus = true
    onOpened: if (!scope.activeFocus) removeButton.forceActiveFocus()
    onClosed: if (dialog.controller.forgetRow >= 0) dialog.controller.cancelForget()

    contentHeight: column.implicitHeight

    ArrowFocusScope {
        id: scope
        anchors.fill: parent
        focus: true
        Column {
            id: column
            width: parent.width
            spacing: 16
            PlainText {
                text: qsTr("Remove service?")
                color: "white"
                font.pixelSize: 19
                font.weight: Font.DemiBold
            }
            PlainText {
                objectName: "forgetText"
                width: parent.width
                text: dialog.controller.forgetText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 14
                wrapMode: Text.WordWrap
            }
            Row {
                anchors.right: parent.right
                spacing: 10
                PillButton {
                    objectName: "forgetCancel"
                    text: qsTr("Cancel")
                    implicitHeight: 40
                    onActivated: dialog.controller.cancelForget()
                }
                PillButton {
                    id: removeButton
                    objectName: "forgetRemove"
                    text: qsTr("Remove")
                    danger: true
                    filled: true
                    implicitHeight: 40
                    onActivated: dialog.controller.confirmForget()
                }
            }
        }
    }
}
