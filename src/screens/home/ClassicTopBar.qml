import QtQuick
import Pelicore.Ui

// The classic top bar: "Back" (not on the landing), the clock and the actions.
BarScope {
    id: root
    property bool showBack: true
    readonly property Item backButton: back
    readonly property Item firstAction: actions.first
    signal backChosen()
    signal shutDownAsked()

    implicitHeight: 64

    PillButton {
        id: back
        objectName: "classicBack"
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        visible: root.showBack
        icon: "←"
        text: qsTr("Back")
        onActivated: root.backChosen()
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16
        Clock { anchors.verticalCenter: parent.verticalCenter }
        TopBarActions {
            id: actions
            anchors.verticalCenter: parent.verticalCenter
            onShutDownAsked: root.shutDownAsked()
        }
    }
}
