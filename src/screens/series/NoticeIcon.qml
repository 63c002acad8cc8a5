import QtQuick
import QtQuick.Shapes

// The notices' line icons, drawn so they need no icon font: an inbox tray
// or an hourglass.
Shape {
    id: icon
    enum Kind { Inbox, Hourglass }
    property int kind: NoticeIcon.Inbox
    property color color: Qt.rgba(1, 1, 1, 0.35)

    implicitWidth: 44
    implicitHeight: 44

    ShapePath {
        strokeColor: icon.color
        strokeWidth: 3
        fillColor: "transparent"
        joinStyle: ShapePath.RoundJoin
        capStyle: ShapePath.RoundCap
        PathSvg {
            path: icon.kind === NoticeIcon.Hourglass
                  // two glass bulbs between a top and a bottom bar
                  ? "M 10 5 L 34 5 M 10 39 L 34 39 M 13 5 L 13 11 L 22 22 L 13 33 L 13 39 M 31 5 L 31 11 L 22 22 L 31 33 L 31 39"
                  // a tray with raised sides and a dip in the middle
                  : "M 4 24 L 11 8 L 33 8 L 40 24 L 40 37 L 4 37 Z M 4 24 L 15 24 L 18 29 L 26 29 L 29 24 L 40 24"
        }
    }
    // The sand in the lower bulb.
    ShapePath {
        strokeColor: "transparent"
        fillColor: icon.kind === NoticeIcon.Hourglass ? icon.color : "transparent"
        PathSvg { path: "M 22 27 L 29 35 L 15 35 Z" }
    }
}
