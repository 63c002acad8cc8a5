import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Services

// Copies a MAC address to the clipboard; "COPIED" in green for 2 seconds
// after. Not shown for a blank MAC or "—". `compact` is icon-only.
Focusable {
    id: button
    property string mac: ""
    property string label: qsTr("MAC")
    property bool compact: false
    readonly property bool copied: copier.copied

    visible: copier.shown
    radius: 8
    implicitWidth: compact && !copied ? 30 : row.implicitWidth + 18
    implicitHeight: compact ? 30 : 36
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Copy MAC address")
    onTap: copier.copy()

    CopyMacController {
        id: copier
        mac: button.mac
    }
    Rectangle {
        anchors.fill: parent
        radius: button.radius
        color: "transparent"
        border.width: 1
        border.color: button.copied ? PelicorePalette.mint : Qt.rgba(1, 1, 1, 0.25)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        PlainText {
            text: button.copied ? "✓" : "❐"
            color: button.copied ? PelicorePalette.mint : Qt.rgba(1, 1, 1, 0.75)
            font.pixelSize: button.compact ? 14 : 16
            anchors.verticalCenter: parent.verticalCenter
        }
        PlainText {
            objectName: "copyLabel"
            visible: button.copied || (!button.compact && button.label !== "")
            text: button.copied ? qsTr("COPIED") : button.label
            color: button.copied ? PelicorePalette.mint : Qt.rgba(1, 1, 1, 0.75)
            font.pixelSize: 11
            font.weight: Font.Bold
            font.letterSpacing: 1
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
