import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Guide

// The notice of a reminder whose programme starts: switch to its channel or
// dismiss. While it shows it owns the keys; the focus goes back afterwards.
FocusScope {
    id: root
    property AppState appState: null
    readonly property ReminderWatcher watcher: reminderWatcher
    visible: reminderWatcher.showing

    // Held by the Back chain while it shows: Back dismisses it and only it,
    // and the focus goes back to where it was when it closes.
    function handleBack(): bool {
        reminderWatcher.dismiss()
        return true
    }

    ReminderWatcher {
        id: reminderWatcher
        appState: root.appState
        onShowingChanged: {
            if (showing) {
                BackChain.hold(root)
                Qt.callLater(switchButton.forceActiveFocus) // qmllint disable
            } else {
                BackChain.release(root)
            }
        }
    }
    Component.onDestruction: BackChain.release(root)

    // Nothing reaches the screen underneath while the notice shows.
    Keys.onPressed: (event) => { event.accepted = true }

    MouseArea { anchors.fill: parent }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
    }
    Rectangle {
        objectName: "reminderNotice"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 560)
        height: column.height + 48
        radius: 16
        color: PelicorePalette.surface
        border.width: 1
        border.color: PelicorePalette.alpha(PelicorePalette.cyan, 0.4)
        Column {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 18
            PlainText {
                text: qsTr("Reminder")
                color: PelicorePalette.cyan
                font.pixelSize: 14
                font.weight: Font.Bold
                font.letterSpacing: 1.5
            }
            PlainText {
                objectName: "reminderText"
                width: parent.width
                text: reminderWatcher.text
                color: "white"
                font.pixelSize: 20
                wrapMode: Text.Wrap
            }
            Row {
                spacing: 12
                PillButton {
                    id: switchButton
                    objectName: "reminderSwitch"
                    text: qsTr("Switch to the channel")
                    filled: true
                    KeyNavigation.right: dismissButton
                    onActivated: reminderWatcher.switchToChannel()
                }
                PillButton {
                    id: dismissButton
                    objectName: "reminderDismiss"
                    text: qsTr("Dismiss")
                    KeyNavigation.left: switchButton
                    onActivated: reminderWatcher.dismiss()
                }
            }
        }
    }
}
