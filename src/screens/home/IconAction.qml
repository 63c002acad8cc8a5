import QtQuick
import Pelicore.Ui

// A round icon button of the top bar; its label shows as a tooltip.
Focusable {
    id: root
    property string icon: ""
    property string label: ""
    property bool danger: false
    readonly property color tint: danger ? PelicorePalette.red : "#D0D6E0"

    radius: 18
    implicitWidth: 36
    implicitHeight: 36
    Accessible.name: label

    Rectangle {
        width: 36
        height: 36
        radius: 18
        color: root.activeFocus || hover.hovered ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(1, 1, 1, 0.05)
        border.width: 1
        border.color: root.danger ? PelicorePalette.alpha(PelicorePalette.red, 0.5) : Qt.rgba(1, 1, 1, 0.10)
        PlainText {
            anchors.centerIn: parent
            text: root.icon
            color: root.tint
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
    }
    HoverHandler { id: hover }
    PlainToolTip {
        target: root
        shown: hover.hovered || root.activeFocus
        delay: 400
        text: root.label
    }
}
