import QtQuick
import QtTest
import Pelicore.Screens.Downloads

Item {
    id: scene
    width: 800
    height: 600

    ConfirmDialog {
        id: dialog
        title: "Delete this download?"
        noLabel: "Keep"
        yesLabel: "Delete"
    }
    SignalSpy { id: openedSpy; target: dialog; signalName: "opened" }
    SignalSpy { id: answerSpy; target: dialog; signalName: "answer" }

    TestCase {
        name: "ConfirmDialog"
        when: windowShown

        function focusedName() {
            return scene.Window.activeFocusItem ? scene.Window.activeFocusItem.objectName : ""
        }
        function init() {
            openedSpy.clear()
            answerSpy.clear()
        }
        function cleanup() {
            dialog.close()
            tryCompare(dialog, "visible", false)
        }

        function test_opensOnTheNoButton() {
            dialog.open()
            openedSpy.wait()
            compare(focusedName(), "confirmNo")
            keyClick(Qt.Key_Return)
            compare(answerSpy.count, 1)
            compare(answerSpy.signalArguments[0][0], false)
        }

        // A key pressed while the dialog still opens is not undone when the
        // opening ends.
        function test_keyDuringOpeningStays() {
            dialog.open()
            verify(!dialog.opened, "the dialog opens with an animation")
            compare(focusedName(), "confirmNo")
            keyClick(Qt.Key_Right)
            compare(focusedName(), "confirmYes")
            openedSpy.wait()
            compare(focusedName(), "confirmYes")
            keyClick(Qt.Key_Return)
            compare(answerSpy.count, 1)
            compare(answerSpy.signalArguments[0][0], true)
        }
    }
}
