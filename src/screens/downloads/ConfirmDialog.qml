import QtQuick
import QtQuick.Controls
import Pelicore.Ui

// A yes/no question on the dark surface: a bold title, a text, a plain "no"
// button and a red filled "yes" button. Closing it any other way is a no.
ModalPopup {
    id: dialog
    property string title: ""
    property string text: ""
    property string noLabel: qsTr("Cancel")
    property string yesLabel: qsTr("OK")
    property bool answered: false

    signal answer(bool yes)

    function reply(yes: bool) {
        if (answered)
            return
        answered = true
        dialog.answer(yes)
        dialog.close()
    }

    anchors.centerIn: Overlay.overlay
    padding: 22
    width: 420
    background: Rectangle {
        color: PelicorePalette.surface
        radius: 18
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.10)
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }
    // The first focus is set before the opening animation, so keys pressed
    // during it are not undone when it ends.
    onAboutToShow: {
        answered = false
        noButton.focus = true
    }
    onOpened: if (!scope.activeFocus) noButton.forceActiveFocus()
    onClosed: reply(false)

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
                objectName: "confirmTitle"
                text: dialog.title
                color: "white"
                font.pixelSize: 19
                font.weight: Font.Bold
            }
            PlainText {
                objectName: "confirmText"
                width: parent.width
                text: dialog.text
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 14
                wrapMode: Text.WordWrap
            }
            Row {
                anchors.right: parent.right
                spacing: 10
                PillButton {
                    id: noButton
                    objectName: "confirmNo"
                    text: dialog.noLabel
                    implicitHeight: 40
                    onActivated: dialog.reply(false)
                }
                Focusable {
                    objectName: "confirmYes"
                    radius: 14
                    implicitWidth: yesText.implicitWidth + 40
                    implicitHeight: 40
                    onTap: dialog.reply(true)
                    Rectangle {
                        anchors.fill: parent
                        radius: 14
                        color: PelicorePalette.red
                    }
                    PlainText {
                        id: yesText
                        anchors.centerIn: parent
                        text: dialog.yesLabel
                        color: "white"
                        font.pixelSize: 14
                        font.weight: Font.Bold
                    }
                }
            }
        }
    }
}
