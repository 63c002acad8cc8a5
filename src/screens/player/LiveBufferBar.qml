import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Player

// How far behind live a paused or rewound channel plays: the kept span as a
// bar, the playing point on it, and the time behind the newest point.
Item {
    id: bar
    required property PlayerExtras extras
    visible: extras.bufferKnown && !extras.atLiveEdge
    implicitWidth: 260
    implicitHeight: 30

    Rectangle {
        id: track
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - behind.implicitWidth - 12
        height: 6
        radius: 3
        color: Qt.rgba(1, 1, 1, 0.25)
        Rectangle {
            width: parent.width * bar.extras.bufferShare
            height: parent.height
            radius: 3
            color: PelicorePalette.cyan
        }
        Rectangle {
            x: parent.width * bar.extras.bufferShare - width / 2
            anchors.verticalCenter: parent.verticalCenter
            width: 14; height: 14; radius: 7
            color: "white"
        }
    }
    PlainText {
        id: behind
        objectName: "playerBehindLive"
        anchors { left: track.right; leftMargin: 12; verticalCenter: parent.verticalCenter }
        text: bar.extras.behindLiveText
        color: "white"
        font.pixelSize: 14
        font.bold: true
    }
}
