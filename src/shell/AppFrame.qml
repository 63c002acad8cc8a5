import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Downloads

// Every screen is drawn inside this stack, from back to front: the animated
// background, the window shell with its title bar around the root screen, and
// the full-screen window controls. The controls' dark Material look comes from
// qtquickcontrols2.conf, so the first frame does not load the controls module.
// A focus scope, so the keyboard focus the frame is given reaches the root.
FocusScope {
    id: frame

    SciFiBackground {
        anchors.fill: parent
    }

    DesktopWindowShell {
        anchors.fill: parent
        Root {
            id: root
            anchors.fill: parent
            focus: true
        }
    }

    DesktopWindowOverlay {
        anchors.fill: parent
    }

    // Closing while a recording is due soon asks first; the dialog owns the keys.
    ConfirmDialog {
        id: quitDialog
        objectName: "quitDialog"
        property Item before: null
        title: qsTr("Close Pelicore?")
        noLabel: qsTr("Keep open")
        yesLabel: qsTr("Close")
        onAnswer: (yes) => { if (yes) DesktopWindow.quitNow() }
        onClosed: if (quitDialog.before) quitDialog.before.forceActiveFocus()
    }
    Connections {
        target: DesktopWindow
        function onQuitQuestion(question: string) {
            quitDialog.before = frame.Window.activeFocusItem
            quitDialog.text = question
            quitDialog.open()
        }
    }
}
