import QtQuick
import Pelicore.Ui

// The hero's Play button.
Focusable {
    id: root
    radius: 24
    implicitWidth: 150
    implicitHeight: 48
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Play")

    Rectangle {
        width: root.implicitWidth
        height: root.implicitHeight
        radius: root.radius
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: PelicorePalette.cyan }
            GradientStop { position: 1; color: PelicorePalette.violet }
        }
        Row {
            anchors.centerIn: parent
            spacing: 10
            PlainText { text: "▶"; color: "black"; font.pixelSize: 16; anchors.verticalCenter: parent.verticalCenter }
            PlainText { text: qsTr("Play"); color: "black"; font.pixelSize: 16; font.weight: Font.Bold; anchors.verticalCenter: parent.verticalCenter }
        }
    }
}
