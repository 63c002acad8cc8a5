import QtQuick
import QtTest
import Pelicore.Ui
import Pelicore.Screens.Catalog
import PelicoreTest

// Keys in the catalogue browser: the grid's column count, Down at the end
// (more, or back to the first tile), no wrap upwards, page jumps, and the
// category list wrapping both ways.
Item {
    id: scene
    width: 1000
    height: 700

    Component {
        id: scaffoldComponent
        CatalogScaffold { }
    }

    TestCase {
        name: "CatalogGrid"
        when: windowShown

        property var scaffold: null

        function make(films, classic) {
            const controller = CatalogFixture.paged(films, classic)
            scaffold = createTemporaryObject(scaffoldComponent, scene, {
                controller: controller, appState: CatalogFixture.appState(), width: scene.width, height: scene.height
            })
            verify(scaffold)
            tryVerify(() => grid().count > 0)
            // The first tile takes the focus by itself (not on the classic category page).
            if (!classic)
                tryVerify(() => focusedTile() === 0)
            return controller
        }
        function grid() { return findChild(scaffold, "catalogGrid") }
        function list() { return findChild(scaffold, "categoryList") }
        function focusedTile() {
            const g = grid()
            for (let i = 0; i < g.count; ++i) {
                const item = g.itemAtIndex(i)
                if (item && item.activeFocus)
                    return i
            }
            return -1
        }
        function focusedRow() {
            const l = list()
            for (let i = 0; i < l.count; ++i) {
                const item = l.itemAtIndex(i)
                if (item && item.activeFocus)
                    return i
            }
            return -1
        }
        function focusTile(index) {
            scaffold.focusTile(index)
            tryVerify(() => focusedTile() === index)
        }

        function test_columnRule_data() {
            return [{ tag: "1000 wide", width: 1000 }, { tag: "720 wide", width: 720 }, { tag: "1600 wide", width: 1600 }]
        }
        function test_columnRule(data) {
            scene.width = data.width
            make(10, false)
            const g = grid()
            const expected = Math.max(1, Math.min(16, Math.ceil(g.width / 132)))
            compare(g.columns, expected)
            // Tiles never grow past the poster extent.
            verify(g.cellWidth - 12 <= 132)
            scene.width = 1000
        }

        function test_firstTileTakesFocus() {
            make(10, false)
            tryCompare(scaffold, "activeFocus", true)
            tryVerify(() => focusedTile() === 0)
        }

        function test_downAtTheEndLoadsMoreAndStepsIn() {
            const controller = make(100, false)
            const g = grid()
            compare(g.count, 42)
            const columns = g.columns
            const lastRowStart = Math.floor(41 / columns) * columns
            focusTile(lastRowStart)
            keyClick(Qt.Key_Down)
            tryCompare(g, "count", 84)
            tryVerify(() => focusedTile() === lastRowStart + columns)
            compare(controller.caption, "84 of 100 Movies · keep going for more")
        }

        function test_downAtTheEndOfEverythingWraps() {
            make(10, false)
            const g = grid()
            focusTile(g.count - 1)
            keyClick(Qt.Key_Down)
            tryVerify(() => focusedTile() === 0)
            compare(g.count, 10)
        }

        // Up on the first row does not wrap to the last row: it goes up to
        // the header (sort, or the search when there is no sort).
        function test_upOnTheFirstRowDoesNotWrap() {
            make(30, false)
            focusTile(1)
            keyClick(Qt.Key_Up)
            wait(50)
            compare(focusedTile(), -1)
            const header = scene.Window.activeFocusItem
            verify(header.objectName === "sortButton" || header.parent.parent.objectName === "searchField",
                   "the focus on the header: " + header)
            keyClick(Qt.Key_Down)
            tryVerify(() => focusedTile() === 0)
        }

        function test_pageDownJumpsFourRows() {
            make(200, false)
            const g = grid()
            focusTile(0)
            keyClick(Qt.Key_PageDown)
            tryVerify(() => focusedTile() === 4 * g.columns)
            keyClick(Qt.Key_PageUp)
            tryVerify(() => focusedTile() === 0)
        }

        function test_categoryListWrapsBothWays_data() {
            return [{ tag: "down on the last row", from: 5, key: Qt.Key_Down, to: 0 },
                    { tag: "up on the first row", from: 0, key: Qt.Key_Up, to: 5 }]
        }
        function test_categoryListWrapsBothWays(data) {
            make(10, false)
            const l = list()
            compare(l.count, 6)
            l.currentIndex = data.from
            l.positionViewAtIndex(data.from, ListView.Contain)
            l.forceLayout()
            l.itemAtIndex(data.from).forceActiveFocus()
            keyClick(data.key)
            tryVerify(() => focusedRow() === data.to)
        }

        function test_greenFocusesTheSelectedCategory() {
            const controller = make(10, false)
            focusTile(3)
            keyClick(Qt.Key_F2)
            tryVerify(() => focusedRow() === controller.selectedRow)
            // Right goes back to the grid.
            keyClick(Qt.Key_Right)
            tryVerify(() => focusedTile() === 0)
        }

        function test_downLeavesTheSearchField() {
            make(10, false)
            const field = findChild(scaffold, "searchField")
            field.forceActiveFocus()
            tryVerify(() => field.activeFocus)
            keyClick(Qt.Key_Down)
            tryVerify(() => focusedTile() === 0)
        }

        function test_classicRowDrillsInAndBackComesBack() {
            const controller = make(10, true)
            verify(!controller.drilledIn)
            verify(!grid().visible)
            tryVerify(() => list().count === 6)
            list().currentIndex = 2
            list().forceLayout()
            tryVerify(() => list().itemAtIndex(2) !== null)
            list().itemAtIndex(2).forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryVerify(() => controller.drilledIn)
            tryVerify(() => !list().visible)
            tryVerify(() => focusedTile() === 0)
            verify(scaffold.handleBack())
            tryVerify(() => !controller.drilledIn)
            tryVerify(() => focusedRow() === 2)
        }
    }
}
