import QtQuick
import Pelicore.Ui

// A small padlock in `color`.
Item {
    id: root
    property color color: "white"
    property real size: 12
    width: size
    height: size
    Rectangle {
        width: root.size * 0.56; height: root.size * 0.62
        x: (root.size - width) / 2; y: root.size * 0.05
        radius: width / 2
        color: "transparent"
        border.width: Math.max(1.2, root.size * 0.12)
        border.color: root.color
    }
    Rectangle {
        width: root.size * 0.8; height: root.size * 0.55
        x: (root.size - width) / 2; y: root.size * 0.45
        radius: root.size * 0.1
        color: root.color
    }
}
