import QtQuick
import QtTest
import Pelicore.Ui
import Pelicore.Screens.Series

// The download arrow's tooltip belongs to the row under the pointer (drawn
// inside that row, not over the one above) and goes once the arrow is used.
Item {
    id: scene
    width: 700
    height: 400

    Column {
        y: 100
        width: 600
        spacing: 8
        Repeater {
            id: rows
            model: 3
            EpisodeRow {
                numberLabel: "E" + (index + 1)
                title: "Episode " + (index + 1)
                saved: false
                opening: false
                progress: 0
                watched: false
                width: 600
                onDownload: (row) => { scene.downloaded = row; saved = true }
            }
        }
    }
    property int downloaded: -1

    TestCase {
        name: "EpisodeRow"
        when: windowShown

        function tipOf(row) {
            const tip = findChild(row, "episodeTip")
            return tip && tip.object && tip.object.visible ? tip.object : null
        }

        function test_tooltipStaysInItsRowAndGoesAfterTheAction() {
            const row = rows.itemAt(1)
            verify(row, "row built")
            const arrow = findChild(row, "downloadArrow")
            verify(arrow)
            mouseMove(arrow, arrow.width / 2, arrow.height / 2)
            tryVerify(() => tipOf(row) !== null, 3000, "the tooltip shows")
            const tip = tipOf(row)
            const top = tip.contentItem.mapToItem(row, 0, 0).y
            const bottom = tip.contentItem.mapToItem(row, 0, tip.contentItem.height).y
            verify(top >= 0 && bottom <= row.height,
                   "tooltip inside its own row: " + top + ".." + bottom + " of " + row.height)
            // No other row shows one.
            compare(tipOf(rows.itemAt(0)), null)
            compare(tipOf(rows.itemAt(2)), null)

            mouseClick(arrow, arrow.width / 2, arrow.height / 2)
            compare(scene.downloaded, 1)
            verify(row.saved)
            // The pointer has not moved: the tooltip is gone all the same.
            tryVerify(() => tipOf(row) === null, 3000, "the tooltip goes after the action")
            wait(600)
            compare(tipOf(row), null)
        }
    }
}
