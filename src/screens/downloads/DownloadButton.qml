import QtQuick
import Qt5Compat.GraphicalEffects
import Pelicore.Ui

// A button of the download screens: an icon and a label in one of three
// styles. Without an action (`usable` false) it is dimmed and does nothing.
Focusable {
    id: root
    property string label: ""
    property string icon: ""
    property string buttonStyle: "plain"   // "primary", "danger" or "plain"
    property bool usable: true
    // Small and square with the icon only (the label goes to a tooltip).
    property bool compact: false

    signal activated()

    readonly property bool primary: buttonStyle === "primary"
    readonly property bool danger: buttonStyle === "danger"

    radius: compact ? 10 : 14
    opacity: usable ? 1 : 0.5
    implicitWidth: compact ? 32 : row.implicitWidth + 40
    implicitHeight: compact ? 32 : 46
    Accessible.role: Accessible.Button
    Accessible.name: root.label
    onTap: if (usable) root.activated()

    HoverHandler { id: hover }
    PlainToolTip {
        target: root
        shown: root.compact && hover.hovered
        delay: 500
        text: root.label
    }

    RectangularGlow {
        anchors.fill: parent
        visible: root.primary && root.usable
        glowRadius: 10
        spread: 0.1
        cornerRadius: root.radius + glowRadius
        color: PelicorePalette.alpha(PelicorePalette.cyan, 0.30)
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.primary ? PelicorePalette.cyan
             : root.danger ? PelicorePalette.alpha(PelicorePalette.red, 0.14)
             : Qt.rgba(1, 1, 1, 0.07)
        border.width: root.primary ? 0 : 1
        border.color: root.danger ? PelicorePalette.alpha(PelicorePalette.red, 0.6) : Qt.rgba(1, 1, 1, 0.12)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: root.compact ? 6 : 8
        PlainText {
            visible: root.icon !== ""
            text: root.icon
            color: labelText.color
            font.pixelSize: root.compact ? 13 : 16
            anchors.verticalCenter: parent.verticalCenter
        }
        PlainText {
            id: labelText
            visible: !root.compact && root.label !== ""
            text: root.label
            color: root.primary ? "black" : root.danger ? PelicorePalette.red : "white"
            font.pixelSize: root.compact ? 12 : 14
            font.weight: Font.Bold
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
