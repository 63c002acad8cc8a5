import QtQuick
import QtTest
import Pelicore.Ui

Item {
    id: scene
    width: 400
    height: 400

    property int parentKeys: 0
    Keys.onPressed: (event) => { scene.parentKeys++; event.accepted = true }

    LoopList {
        id: listLoop
        width: 200; height: 200
        view: list
        itemCount: list.count
        ListView {
            id: list
            anchors.fill: parent
            model: 20
            clip: true
            focus: true
            delegate: Focusable {
                required property int index
                objectName: "row" + index
                width: 200; height: 40
            }
        }
    }

    LoopList {
        id: gridLoop
        x: 200
        width: 200; height: 400
        view: grid
        itemCount: grid.count
        span: 5
        property int pastEndCalls: 0
        property bool pastEndHandles: false
        GridView {
            id: grid
            anchors.fill: parent
            model: 23
            cellWidth: 40; cellHeight: 40
            focus: true
            delegate: Focusable {
                required property int index
                objectName: "cell" + index
                width: 40; height: 40
            }
        }
    }

    LoopList {
        id: singleLoop
        y: 250
        width: 200; height: 50
        view: single
        ListView {
            id: single
            anchors.fill: parent
            model: 1
            delegate: Focusable { width: 200; height: 40 }
        }
    }

    TestCase {
        name: "LoopList"
        when: windowShown

        function focusItem(view, index) {
            view.positionViewAtIndex(index, ListView.Contain)
            view.currentIndex = index
            const item = view.itemAtIndex(index)
            verify(item, "item " + index + " is built")
            item.forceActiveFocus()
            verify(item.activeFocus)
            return item
        }
        function focusedIndex(view) {
            for (let i = 0; i < view.count; ++i) {
                const item = view.itemAtIndex(i)
                if (item && item.activeFocus)
                    return i
            }
            return -1
        }

        function init() {
            scene.parentKeys = 0
            listLoop.wrapToEnd = false
            gridLoop.pastEndCalls = 0
            gridLoop.pastEndAction = null
        }

        function test_downOnLastWrapsToFirstAndScrollsUp() {
            focusItem(list, 19)
            verify(list.contentY > 0)
            keyClick(Qt.Key_Down)
            tryCompare(list.itemAtIndex(0) || {}, "activeFocus", true)
            compare(focusedIndex(list), 0)
            tryCompare(list, "contentY", list.originY)
            compare(scene.parentKeys, 0)
        }

        function test_downInTheMiddleMovesNormally() {
            focusItem(list, 5)
            keyClick(Qt.Key_Down)
            compare(focusedIndex(list), 6)
        }

        function test_upOnFirst_data() {
            return [{ tag: "wrap to end off", wrap: false, expected: 0, passed: 1 },
                    { tag: "wrap to end on", wrap: true, expected: 19, passed: 0 }]
        }
        function test_upOnFirst(data) {
            listLoop.wrapToEnd = data.wrap
            focusItem(list, 0)
            keyClick(Qt.Key_Up)
            tryVerify(function() { return focusedIndex(list) === data.expected })
            compare(scene.parentKeys, data.passed)
        }

        function test_gridWrapRule_data() {
            return [{ tag: "from 17 moves down", from: 17, expected: 22 },
                    { tag: "from 18 wraps", from: 18, expected: 0 },
                    { tag: "from 20 wraps", from: 20, expected: 0 },
                    { tag: "from 22 wraps", from: 22, expected: 0 }]
        }
        function test_gridWrapRule(data) {
            focusItem(grid, data.from)
            keyClick(Qt.Key_Down)
            tryVerify(function() { return focusedIndex(grid) === data.expected })
        }

        function test_gridPastEnd_data() {
            return [{ tag: "handled: loads more", handles: true, expected: 19 },
                    { tag: "not handled: wraps", handles: false, expected: 0 }]
        }
        function test_gridPastEnd(data) {
            gridLoop.pastEndAction = function() { gridLoop.pastEndCalls++; return data.handles }
            focusItem(grid, 19)
            keyClick(Qt.Key_Down)
            compare(gridLoop.pastEndCalls, 1)
            tryVerify(function() { return focusedIndex(grid) === data.expected })
            compare(scene.parentKeys, 0)
        }

        function test_oneItemIgnoresWrapKeys() {
            const only = single.itemAtIndex(0)
            only.forceActiveFocus()
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Up)
            verify(only.activeFocus)
            compare(scene.parentKeys, 2)
        }
    }
}
