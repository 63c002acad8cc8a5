import QtQuick
import Pelicore.Ui

// A round icon button of the player's controls.
Focusable {
    id: button
    property string glyph
    property string label
    property real size: 52
    property color glyphColor: "white"
    property string tip

    width: label.length > 0 ? labelText.implicitWidth + 36 : size
    height: size
    radius: size / 2

    Rectangle {
        anchors.fill: parent
        radius: button.radius
        color: Qt.rgba(0, 0, 0, 0.45)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.18)
    }
    PlainText {
        id: labelText
        anchors.centerIn: parent
        text: button.label.length > 0 ? button.label : button.glyph
        color: button.glyphColor
        font.pixelSize: button.label.length > 0 ? 15 : button.size * 0.42
        font.bold: button.label.length > 0
    }
    Rectangle {
        visible: button.tip.length > 0 && (hover.hovered || button.activeFocus)
        anchors.top: parent.bottom
        anchors.topMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
        width: tipText.implicitWidth + 16
        height: tipText.implicitHeight + 8
        radius: 4
        color: PelicorePalette.tile
        PlainText {
            id: tipText
            anchors.centerIn: parent
            text: button.tip
            color: "white"
            font.pixelSize: 12
        }
    }
    HoverHandler { id: hover }
}
