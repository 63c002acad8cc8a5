import QtQuick
import Pelicore.Ui

// One row of the category list: a lock when locked, then the name. The
// focused row has a strong outline and glow, the selected one a tint.
Focusable {
    id: row
    required property int index
    required property string name
    required property bool locked
    required property bool selected
    property bool highContrast: false

    Accessible.name: name
    radius: 10
    height: 44
    ring: true

    Rectangle {
        anchors.fill: parent
        radius: row.radius
        color: row.activeFocus ? (row.highContrast ? PelicorePalette.cyan : Qt.rgba(0.16, 0.91, 1, 0.16))
             : row.selected ? Qt.rgba(0.16, 0.91, 1, 0.08) : "transparent"
        border.width: row.selected && !row.activeFocus ? 1 : 0
        border.color: Qt.rgba(0.16, 0.91, 1, 0.45)
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 14
        anchors.rightMargin: 10
        spacing: 8
        LockIcon {
            objectName: "lock"
            visible: row.locked
            // Dark on the high-contrast focused row's cyan fill, like the label.
            color: row.activeFocus && row.highContrast ? "#000000" : row.selected ? PelicorePalette.cyan : "#D0D6E0"
            anchors.verticalCenter: parent.verticalCenter
        }
        PlainText {
            width: parent.width - (row.locked ? 24 : 0)
            anchors.verticalCenter: parent.verticalCenter
            text: row.name
            elide: Text.ElideRight
            color: row.activeFocus && row.highContrast ? "#000000" : row.selected ? PelicorePalette.cyan : "#D0D6E0"
            font.pixelSize: 14
            font.weight: row.selected ? Font.DemiBold : Font.Normal
        }
    }
}
