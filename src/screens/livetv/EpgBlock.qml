import QtQuick
import Pelicore.Ui

// The short guide: one entry a line, or rows of `columns` cells. The first
// entry (on air) stands out; the others are dimmed.
Item {
    id: block
    required property var model
    property int columns: 1
    // Compact lines in the one-column form.
    property bool narrow: false
    readonly property bool compact: columns > 1 || narrow
    readonly property real cellWidth: columns > 1 ? (width - 14 * (columns - 1)) / columns
                                                  : (compact ? width : Math.min(width, 720))

    readonly property alias count: repeater.count

    // The model's sentence when the guide could not be loaded.
    readonly property string failure: block.model ? block.model.failure : ""

    implicitHeight: count > 0 ? grid.implicitHeight : failureLine.implicitHeight
    height: count > 0 || failure.length > 0 ? implicitHeight : 0

    PlainText {
        id: failureLine
        visible: block.count === 0 && block.failure.length > 0
        text: block.failure
        color: Qt.rgba(1, 1, 1, 0.55)
        font.pixelSize: block.compact ? 13 : 15
    }

    Grid {
        id: grid
        columns: block.columns
        columnSpacing: 14
        rowSpacing: block.columns > 1 ? 4 : 3
        Repeater {
            id: repeater
            model: block.model
            // qmllint disable unqualified
            delegate: Row {
                id: line
                required property string start
                required property string title
                required property bool onAir
                width: block.cellWidth
                spacing: 6
                PlainText {
                    width: block.compact ? 58 : 72
                    text: line.start
                    color: line.onAir ? PelicorePalette.cyan : Qt.rgba(1, 1, 1, 0.5)
                    font.pixelSize: block.compact ? 13 : 15
                }
                PlainText {
                    width: line.width - (block.compact ? 64 : 78)
                    text: line.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: line.onAir ? "#FFFFFF" : Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: block.compact ? 13 : 15
                    font.weight: line.onAir ? Font.DemiBold : Font.Normal
                }
            }
            // qmllint enable unqualified
        }
    }
}
