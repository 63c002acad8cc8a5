import QtQuick
import Pelicore.Ui
import QtQuick.Controls
import QtQuick.Controls.Material

// Shown while the saved service is being reconnected.
Item {
    id: root
    Column {
        anchors.centerIn: parent
        spacing: 28
        PelicoreLogo {
            size: 44
            vertical: true
            animated: true
            anchors.horizontalCenter: parent.horizontalCenter
        }
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 28
            height: 28
            running: root.visible
            Material.accent: PelicorePalette.cyan
        }
        Text {
            objectName: "splashCaption"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "INITIALIZING"
            color: Qt.rgba(1, 1, 1, 0.45)
            font.pixelSize: 11
            font.letterSpacing: 4
        }
    }
}
