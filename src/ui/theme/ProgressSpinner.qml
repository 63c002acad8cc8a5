import QtQuick
import QtQuick.Shapes
import Pelicore.Ui

// A small indeterminate spinner in the Material manner: an arc that turns
// while it grows and shrinks. Drawn as a shape, so the splash needs no
// controls module.
Item {
    id: spinner
    property color color: PelicorePalette.cyan
    property bool running: true
    property real lineWidth: 2.5
    // One grow-and-shrink per unit; 18 of them move the arc's tail by whole
    // turns (18 × 260° = 13 × 360°), so the loop has no visible seam.
    property real phase

    implicitWidth: 28
    implicitHeight: 28

    function ease(f) {
        return f < 0.5 ? 4 * f * f * f : 1 - Math.pow(-2 * f + 2, 3) / 2
    }
    readonly property real cycle: Math.floor(phase)
    readonly property real part: phase - cycle
    readonly property real tail: cycle * 260 + (part < 0.5 ? 0 : 260 * ease((part - 0.5) * 2))
    readonly property real sweep: part < 0.5 ? 10 + 260 * ease(part * 2) : 270 - 260 * ease((part - 0.5) * 2)

    NumberAnimation on phase {
        from: 0
        to: 18
        duration: 18 * 1333
        loops: Animation.Infinite
        running: spinner.running && spinner.visible
    }

    Shape {
        id: shape
        anchors.fill: parent
        RotationAnimation on rotation {
            from: 0
            to: 360
            duration: 1568
            loops: Animation.Infinite
            running: spinner.running && spinner.visible
        }
        ShapePath {
            strokeColor: spinner.color
            strokeWidth: spinner.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            PathAngleArc {
                centerX: spinner.width / 2
                centerY: spinner.height / 2
                radiusX: (spinner.width - spinner.lineWidth) / 2
                radiusY: (spinner.height - spinner.lineWidth) / 2
                startAngle: spinner.tail - 90
                sweepAngle: spinner.sweep
            }
        }
    }
}
