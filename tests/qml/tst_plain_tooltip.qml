import QtQuick
import QtQuick.Controls
import QtTest
import Pelicore.Ui

Item {
    id: scene
    width: 800
    height: 600

    Rectangle {
        id: button
        x: 700
        y: 20
        width: 40
        height: 40
    }
    Rectangle {
        id: elsewhere
        x: 50
        y: 500
        width: 100
        height: 60
    }
    PlainToolTip {
        id: tip
        target: button
        text: "Settings"
        shown: false
    }

    TestCase {
        name: "PlainToolTip"
        when: windowShown

        function shownTip() {
            return tip.object && tip.object.opened ? tip.object : null
        }

        // The pointer leaves the target and presses elsewhere before the event
        // loop turns: the tooltip is already given up (its QML context gone)
        // but still shown, and the press outside closes it. That close once ran
        // the style's fade-out on the torn-down tooltip and crashed.
        function test_pressRightAfterLeavingTheTarget() {
            tip.shown = true
            tryVerify(() => shownTip() !== null, 3000, "the tooltip shows")
            wait(400) // its fade-in is over
            tip.shown = false
            mousePress(elsewhere, 10, 10)
            mouseRelease(elsewhere, 10, 10)
            tryVerify(() => tip.object === null, 3000, "the tooltip is gone")
            // Showing it again still works.
            tip.shown = true
            tryVerify(() => shownTip() !== null, 3000, "the tooltip shows again")
            tip.shown = false
        }
    }
}
