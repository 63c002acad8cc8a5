import QtQuick
import Pelicore.Ui

// The sort control of a catalogue: shows the current mode and opens the sort
// picker; `changed` carries a newly chosen mode.
Focusable {
    id: root
    property string mode: "defaultOrder"
    property var modes: SortModes.all
    property bool compact: false
    readonly property bool active: !SortModes.isDefault(mode)
    readonly property color tint: active ? PelicorePalette.cyan : "#9AA4B5"
    property alias picker: picker

    signal changed(string mode)

    radius: 22
    implicitHeight: 44
    implicitWidth: contentRow.implicitWidth + 28
    Accessible.name: qsTr("Sort: %1").arg(SortModes.label(mode))
    Accessible.role: Accessible.Button

    onTap: picker.show(root.modes, root.mode)

    Rectangle {
        anchors.fill: parent
        radius: 22
        color: root.active ? Qt.rgba(PelicorePalette.cyan.r, PelicorePalette.cyan.g, PelicorePalette.cyan.b, 0.14)
                           : Qt.rgba(PelicorePalette.tile.r, PelicorePalette.tile.g, PelicorePalette.tile.b, 0.55)
        border.width: 1
        border.color: root.active ? PelicorePalette.cyan : Qt.rgba(1, 1, 1, 0.12)
    }
    Row {
        id: contentRow
        anchors.centerIn: parent
        spacing: 8
        PlainText { text: "\u21C5"; color: root.tint; font.pixelSize: 18; anchors.verticalCenter: parent.verticalCenter }
        PlainText {
            visible: !root.compact
            text: SortModes.label(root.mode)
            color: root.tint
            font.pixelSize: 14
            anchors.verticalCenter: parent.verticalCenter
        }
        PlainText {
            visible: !root.compact
            text: "\u25BE"
            color: root.tint
            font.pixelSize: 14
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    SortPicker {
        id: picker
        onPicked: (chosen) => {
            if (chosen !== root.mode)
                root.changed(chosen)
        }
    }
}
