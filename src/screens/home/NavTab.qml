import QtQuick
import Pelicore.Ui

// One tab of the gold top bar: bright and bold on a light fill when current.
Focusable {
    id: root
    property string label: ""
    property bool current: false

    radius: 17
    implicitWidth: text.implicitWidth + 30
    implicitHeight: 34

    Rectangle {
        width: root.implicitWidth
        height: root.implicitHeight
        radius: root.radius
        color: root.current ? Qt.rgba(1, 1, 1, 0.16) : "transparent"
        PlainText {
            id: text
            anchors.centerIn: parent
            text: root.label
            color: root.current ? "white" : Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 15
            font.weight: root.current ? Font.Bold : Font.Medium
        }
    }
}
