import QtQuick
import Pelicore.Ui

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
        ProgressSpinner {
            objectName: "splashSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            running: root.visible
        }
        PlainText {
            objectName: "splashCaption"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("INITIALIZING")
            color: Qt.rgba(1, 1, 1, 0.45)
            font.pixelSize: 11
            font.letterSpacing: 4
        }
    }
}
