import QtQuick
import Qt5Compat.GraphicalEffects
import Pelicore.Ui

// A pill-shaped focusable chip; selected chips carry the cyan–violet gradient.
Focusable {
    id: root
    property string label: ""
    property bool selected: false
    property bool locked: false
    radius: 30

    readonly property color textColor: selected ? "#000000" : "#D0D6E0"

    // From the label's own width: the row's width follows the chip's, so
    // taking the row's would shrink the chip to nothing.
    implicitWidth: labelText.implicitWidth + (locked ? lockIcon.width + chipRow.spacing : 0) + 36
    implicitHeight: chipRow.implicitHeight + 20

    RectangularGlow {
        anchors.fill: chip
        visible: root.selected
        glowRadius: 7
        cornerRadius: chip.radius + glowRadius
        color: Qt.rgba(PelicorePalette.cyan.r, PelicorePalette.cyan.g, PelicorePalette.cyan.b, 0.55)
    }
    Rectangle {
        id: chip
        anchors.fill: parent
        radius: height / 2 < 30 ? height / 2 : 30
        color: root.selected ? "transparent" : Qt.rgba(PelicorePalette.tile.r, PelicorePalette.tile.g, PelicorePalette.tile.b, 0.5)
        border.width: root.selected ? 0 : 1
        border.color: Qt.rgba(PelicorePalette.cyan.r, PelicorePalette.cyan.g, PelicorePalette.cyan.b, 0.22)
        Behavior on color { ColorAnimation { duration: 180 } }
        gradient: root.selected ? selectedGradient : null
        Gradient {
            id: selectedGradient
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: PelicorePalette.cyan }
            GradientStop { position: 1; color: PelicorePalette.violet }
        }
    }
    Row {
        id: chipRow
        anchors.centerIn: parent
        spacing: 6
        width: Math.min(implicitWidth, root.width - 36)
        LockIcon {
            id: lockIcon
            objectName: "lockIcon"
            visible: root.locked
            color: root.textColor
            size: 13
            anchors.verticalCenter: parent.verticalCenter
        }
        PlainText {
            id: labelText
            objectName: "label"
            text: root.label
            color: root.textColor
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 14
            font.weight: root.selected ? Font.DemiBold : Font.Normal
            width: Math.min(implicitWidth, root.width - 36 - (lockIcon.visible ? lockIcon.width + 6 : 0))
            Behavior on color { ColorAnimation { duration: 180 } }
        }
    }
}
