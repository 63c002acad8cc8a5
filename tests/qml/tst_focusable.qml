import QtQuick
import QtTest
import Pelicore.Ui
import PelicoreTest

Item {
    id: scene
    width: 400
    height: 300

    property int parentKeys: 0
    Keys.onPressed: (event) => { scene.parentKeys++; event.accepted = true }

    Focusable {
        id: plain
        width: 100; height: 40
        SignalSpy { id: plainTaps; target: plain; signalName: "tap" }
        SignalSpy { id: plainFocus; target: plain; signalName: "focusGained" }
    }
    Focusable {
        id: withRight
        y: 60
        width: 100; height: 40
        property int rightCalls: 0
        rightAction: function() { withRight.rightCalls++ }
        SignalSpy { id: rightTaps; target: withRight; signalName: "tap" }
    }

    TestCase {
        name: "Focusable"
        when: windowShown

        function init() {
            scene.parentKeys = 0
            plainTaps.clear(); plainFocus.clear(); rightTaps.clear()
            withRight.rightCalls = 0
        }

        function test_enterHeldActivatesOnce_data() {
            return [{ tag: "Return", key: Qt.Key_Return }, { tag: "Numpad Enter", key: Qt.Key_Enter },
                    { tag: "Select", key: Qt.Key_Select }, { tag: "Space", key: Qt.Key_Space },
                    { tag: "Media Play/Pause", key: Qt.Key_MediaTogglePlayPause }]
        }
        function test_enterHeldActivatesOnce(data) {
            plain.forceActiveFocus()
            KeySender.hold(plain, data.key, 5)
            compare(plainTaps.count, 1)
            compare(scene.parentKeys, 0, "repeats are swallowed, not passed on")
        }

        function test_arrowRightHeldCallsRepeatedly() {
            withRight.forceActiveFocus()
            KeySender.hold(withRight, Qt.Key_Right, 4)
            compare(withRight.rightCalls, 5)
            compare(scene.parentKeys, 0)
            compare(rightTaps.count, 0)
        }

        function test_otherKeysPassOn() {
            plain.forceActiveFocus()
            keyClick(Qt.Key_Right)   // no rightAction: goes on to move focus
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_A)
            compare(scene.parentKeys, 3)
            compare(plainTaps.count, 0)
        }

        function test_clickActivates() {
            mouseClick(plain)
            compare(plainTaps.count, 1)
        }

        function test_focusGainedEachTime() {
            withRight.forceActiveFocus()
            plain.forceActiveFocus()
            withRight.forceActiveFocus()
            plain.forceActiveFocus()
            compare(plainFocus.count, 2)
        }

        function test_ringOnlyWhileFocused() {
            const ring = findChild(plain, "focusRing")
            withRight.forceActiveFocus()
            verify(!ring.visible)
            plain.forceActiveFocus()
            verify(ring.visible)
            compare(ring.border.width, 2.5)
            compare(ring.border.color, Qt.color("#29E7FF"))
            plain.ring = false
            verify(!ring.visible)
            plain.ring = true
        }
    }
}
