import QtQuick
import Pelicore.Ui

// How far a title was watched: a thin bar along the bottom of a tile or row.
// Drawn only once something was watched.
Item {
    id: strip
    // 0..1
    property real value: 0
    visible: value > 0
    height: 4
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.25)
    }
    Rectangle {
        objectName: "progressFill"
        width: Math.max(height, parent.width * Math.min(1, strip.value))
        height: parent.height
        radius: height / 2
        color: PelicorePalette.red
    }
}
