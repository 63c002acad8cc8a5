import QtQuick
import QtQuick.Shapes
import Pelicore.Ui

// A lightning bolt drawn in `color`, filling a square of `size`.
Shape {
    id: root
    property real size: 24
    property color color: PelicorePalette.mint
    width: size
    height: size
    ShapePath {
        strokeWidth: -1
        fillColor: root.color
        scale: Qt.size(root.size / 24, root.size / 24)
        startX: 13; startY: 2
        PathLine { x: 4; y: 14 }
        PathLine { x: 11; y: 14 }
        PathLine { x: 10; y: 22 }
        PathLine { x: 20; y: 9 }
        PathLine { x: 13; y: 9 }
        PathLine { x: 13; y: 2 }
    }
}
