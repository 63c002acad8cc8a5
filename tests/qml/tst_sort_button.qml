import QtQuick
import QtTest
import Pelicore.Ui

Item {
    width: 600
    height: 500

    SortButton {
        id: button
        mode: "nameAsc"
        modes: ["defaultOrder", "nameAsc", "nameDesc", "newest"]
        SignalSpy { id: changedSpy; target: button; signalName: "changed" }
        SignalSpy { id: dismissedSpy; target: button.picker; signalName: "dismissed" }
    }

    TestCase {
        name: "SortButton"
        when: windowShown

        function openPicker() {
            button.forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryCompare(button.picker, "opened", true)
        }
        function init() {
            changedSpy.clear()
            dismissedSpy.clear()
        }
        function cleanup() {
            if (button.picker.visible)
                button.picker.close()
            tryCompare(button.picker, "visible", false)
        }

        function test_label() {
            compare(button.Accessible.name, "Sort: " + SortModes.label("nameAsc"))
            verify(button.active)
        }

        function test_opensWithCurrentFocused() {
            openPicker()
            const row = findChild(button.picker.contentItem, "sortRow_nameAsc")
            verify(row)
            tryCompare(row, "activeFocus", true)
        }

        // The whole sheet is in the window: it grows with its rows and sits on
        // the bottom edge, not below it.
        function test_sheetShowsEveryRow() {
            openPicker()
            const sheet = button.picker
            verify(sheet.height >= sheet.implicitHeight - 1, "height " + sheet.height + " of " + sheet.implicitHeight)
            const last = findChild(sheet.contentItem, "sortRow_newest")
            verify(last)
            const bottom = last.mapToItem(null, 0, last.height).y
            verify(bottom <= 500, "the last row ends at " + bottom)
        }

        function test_dismissChangesNothing() {
            openPicker()
            keyClick(Qt.Key_Escape)
            tryCompare(button.picker, "visible", false)
            compare(dismissedSpy.count, 1)
            compare(changedSpy.count, 0)
        }

        function test_sameModeAgainIsNoChange() {
            openPicker()
            keyClick(Qt.Key_Return)   // the current mode's row has focus
            tryCompare(button.picker, "visible", false)
            compare(changedSpy.count, 0)
            compare(dismissedSpy.count, 0)
        }

        function test_otherModeIsReported() {
            openPicker()
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryCompare(button.picker, "visible", false)
            compare(changedSpy.count, 1)
            compare(changedSpy.signalArguments[0][0], "nameDesc")
        }
    }
}
