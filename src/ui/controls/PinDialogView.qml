import QtQuick
import QtQuick.Controls
import Pelicore.Ui

// Draws one PinRequest: title, message, four dots, the error line and the
// keypad. Digits and Backspace typed anywhere in the dialog go to the
// request; the other keys work the focused keypad key. Cancel, Escape or a
// click outside cancels.
ModalPopup {
    id: dialog
    required property PinRequest request
    // Set while the fourth dot waits to be drawn before submitting.
    property bool submitPending: false

    anchors.centerIn: Overlay.overlay
    padding: 22
    background: Rectangle {
        color: PelicorePalette.surface
        radius: 18
        border.width: 1
        border.color: PelicorePalette.alpha(PelicorePalette.cyan, 0.45)
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }

    onOpened: keyRepeater.itemAt(0).forceActiveFocus()
    onClosed: {
        // The request may already be gone when the closing ends.
        if (dialog.request)
            dialog.request.cancel()
        dialog.destroy()
    }

    Connections {
        target: dialog.request
        function onFinished() { dialog.close() }
        function onSubmitDue() { dialog.submitPending = true }
    }
    // Submits once the frame showing the fourth dot is on screen.
    Connections {
        target: dialog.submitPending ? content.Window.window : null
        function onFrameSwapped() {
            dialog.submitPending = false
            dialog.request.submit()
        }
    }

    contentWidth: 300
    contentHeight: column.implicitHeight

    FocusScope {
        id: content
        objectName: "pinContent"
        anchors.fill: parent
        focus: true
        // Where the item is on the keypad (reading order), or -1.
        function keyIndex(item: Item): int {
            for (let i = 0; i < keyRepeater.count; ++i) {
                if (keyRepeater.itemAt(i) === item)
                    return i
            }
            return -1
        }
        Keys.onPressed: (event) => {
            const at = content.keyIndex(content.Window.activeFocusItem)
            const step = event.key === Qt.Key_Right ? 1 : event.key === Qt.Key_Left ? -1
                       : event.key === Qt.Key_Down ? 3 : event.key === Qt.Key_Up ? -3 : 0
            if (step !== 0 && at >= 0) {
                const to = at + step
                const sameRow = Math.abs(step) === 3 || Math.floor(to / 3) === Math.floor(at / 3)
                if (to >= 12)
                    cancelButton.forceActiveFocus()
                else if (to >= 0 && sameRow)
                    keyRepeater.itemAt(to).forceActiveFocus()
                event.accepted = true
            } else if (step === -3 && cancelButton.activeFocus) {
                keyRepeater.itemAt(10).forceActiveFocus()
                event.accepted = true
            } else if (event.text.length === 1 && event.text >= "0" && event.text <= "9") {
                dialog.request.enterDigit(Number(event.text))
                event.accepted = true
            } else if (event.key === Qt.Key_Backspace) {
                dialog.request.backspace()
                event.accepted = true
            }
        }

        Column {
            id: column
            width: parent.width
            spacing: 0

            Row {
                spacing: 10
                LockIcon { size: 20; color: PelicorePalette.cyan; anchors.verticalCenter: parent.verticalCenter }
                PlainText {
                    objectName: "pinTitle"
                    text: dialog.request?.title ?? ""
                    color: "white"
                    font.pixelSize: 19
                    font.weight: Font.DemiBold
                }
            }
            Item { width: 1; height: 14 }
            PlainText {
                width: parent.width
                text: dialog.request?.message ?? ""
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 13
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Item { width: 1; height: 16 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 14
                Repeater {
                    model: 4
                    Rectangle {
                        required property int index
                        objectName: "pinDot"
                        width: 16
                        height: 16
                        radius: 8
                        color: index < (dialog.request?.length ?? 0) ? PelicorePalette.cyan : "transparent" // qmllint disable unqualified
                        border.width: 1.5
                        border.color: index < (dialog.request?.length ?? 0) ? PelicorePalette.cyan : Qt.rgba(1, 1, 1, 0.35) // qmllint disable unqualified
                    }
                }
            }
            Item {
                width: parent.width
                height: 20
                PlainText {
                    objectName: "pinError"
                    anchors.centerIn: parent
                    text: dialog.request?.error ?? ""
                    color: PelicorePalette.errorText
                    font.pixelSize: 12
                }
            }
            Item { width: 1; height: 6 }
            Grid {
                anchors.horizontalCenter: parent.horizontalCenter
                columns: 3
                spacing: 8
                Repeater {
                    id: keyRepeater
                    model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "clear", "0", "back"]
                    Focusable {
                        id: key
                        required property string modelData
                        required property int index
                        objectName: "pinKey_" + modelData
                        width: 62
                        height: 46
                        radius: 10
                        onTap: {
                            if (modelData === "clear")
                                dialog.request.clear() // qmllint disable unqualified
                            else if (modelData === "back")
                                dialog.request.backspace()
                            else
                                dialog.request.enterDigit(Number(modelData))
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 10
                            color: PelicorePalette.alpha(PelicorePalette.tile, 0.8)
                        }
                        PlainText {
                            anchors.centerIn: parent
                            text: key.modelData === "clear" ? "✕" : key.modelData === "back" ? "⌫" : key.modelData
                            color: "white"
                            font.pixelSize: key.modelData.length === 1 ? 20 : 18
                        }
                    }
                }
            }
            Item { width: 1; height: 14 }
            PillButton {
                id: cancelButton
                objectName: "pinCancel"
                anchors.right: parent.right
                text: qsTr("Cancel")
                implicitHeight: 38
                onActivated: dialog.close()
            }
        }
    }
}
