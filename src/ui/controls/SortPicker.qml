import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Pelicore.Ui

// The bottom sheet that picks a sort mode. open() shows the offered modes with
// the current one focused; `picked` carries the chosen mode, `dismissed` tells
// that the sheet was closed without a choice.
ModalPopup {
    id: sheet
    property var modes: []
    property string current: ""
    property bool choiceMade: false

    signal picked(string mode)
    signal dismissed()

    function show(offered, currentMode) {
        modes = offered
        current = currentMode
        choiceMade = false
        open()
    }

    dim: true
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }
    parent: Overlay.overlay
    width: Math.min(480, parent ? parent.width : 480)
    x: parent ? (parent.width - width) / 2 : 0
    padding: 20
    // Sized from its rows, not from the column's implicit size (which was
    // still the heading's alone when it opened), and always inside the window.
    contentHeight: heading.implicitHeight + modes.length * 54
    height: Math.min(contentHeight + topPadding + bottomPadding, parent ? parent.height - 16 : 600)
    y: parent ? parent.height - height - 8 : 0

    onOpened: {
        const index = modes.indexOf(current)
        const row = rows.itemAt(index >= 0 ? index : 0)
        if (row)
            row.forceActiveFocus()
    }
    onClosed: if (!choiceMade) dismissed()

    background: Item {
        RectangularGlow {
            anchors.fill: parent
            glowRadius: 7
            cornerRadius: 22 + glowRadius
            color: Qt.rgba(PelicorePalette.cyan.r, PelicorePalette.cyan.g, PelicorePalette.cyan.b, 0.35)
        }
        Rectangle {
            anchors.fill: parent
            radius: 22
            color: PelicorePalette.surface
            border.width: 1
            border.color: Qt.rgba(PelicorePalette.cyan.r, PelicorePalette.cyan.g, PelicorePalette.cyan.b, 0.45)
        }
    }

    contentItem: Column { // qmllint disable deferred-property-id
        spacing: 6
        Keys.onPressed: (event) => {
            event.accepted = false
            if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                let focused = -1
                for (let i = 0; i < rows.count; ++i)
                    if (rows.itemAt(i).activeFocus)
                        focused = i
                const next = focused + (event.key === Qt.Key_Down ? 1 : -1)
                if (focused >= 0 && next >= 0 && next < rows.count)
                    rows.itemAt(next).forceActiveFocus()
                event.accepted = true
            }
        }
        PlainText {
            id: heading
            text: qsTr("SORT BY")
            color: PelicorePalette.cyan
            font.pixelSize: 12
            font.weight: Font.Bold
            font.letterSpacing: 2
            bottomPadding: 6
        }
        Repeater {
            id: rows
            model: sheet.modes
            // qmllint disable unqualified
            delegate: Focusable {
                id: row
                required property string modelData
                readonly property bool isCurrent: modelData === sheet.current
                objectName: "sortRow_" + modelData
                width: sheet.availableWidth
                height: 48
                radius: 12
                onTap: {
                    sheet.choiceMade = true
                    sheet.close()
                    sheet.picked(modelData)
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 12
                    spacing: 12
                    Rectangle {
                        width: 18; height: 18; radius: 9
                        anchors.verticalCenter: parent.verticalCenter
                        color: "transparent"
                        border.width: 2
                        border.color: row.isCurrent ? PelicorePalette.cyan : Qt.rgba(1, 1, 1, 0.5)
                        Rectangle {
                            anchors.centerIn: parent
                            width: 8; height: 8; radius: 4
                            visible: row.isCurrent
                            color: PelicorePalette.cyan
                        }
                    }
                    PlainText {
                        text: SortModes.label(row.modelData)
                        color: "white"
                        font.pixelSize: 15
                        font.bold: row.isCurrent
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
