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

    FocusableCard {
        id: card
        x: 50; y: 50
        width: 120; height: 160
        property int leftCalls: 0
        SignalSpy { id: taps; target: card; signalName: "tap" }
    }

    TestCase {
        name: "FocusableCard"
        when: windowShown

        function init() {
            taps.clear()
            scene.parentKeys = 0
            card.leftCalls = 0
            card.leftAction = null
            card.forceActiveFocus()
        }

        function test_selectKeys_data() {
            return [{ tag: "Return", key: Qt.Key_Return, taps: 1 }, { tag: "Numpad Enter", key: Qt.Key_Enter, taps: 1 },
                    { tag: "Select", key: Qt.Key_Select, taps: 1 }, { tag: "Space", key: Qt.Key_Space, taps: 0 },
                    { tag: "Media Play/Pause", key: Qt.Key_MediaTogglePlayPause, taps: 0 }]
        }
        function test_selectKeys(data) {
            KeySender.hold(card, data.key, 3)
            compare(taps.count, data.taps)
            // Keys that do not activate the card are passed on (down and repeats).
            compare(scene.parentKeys, data.taps ? 0 : 4)
        }

        function test_leftAction() {
            keyClick(Qt.Key_Left)
            compare(scene.parentKeys, 1, "without leftAction Left moves focus")
            card.leftAction = function() { card.leftCalls++ }
            keyClick(Qt.Key_Left)
            compare(card.leftCalls, 1)
            compare(scene.parentKeys, 1)
        }

        function test_growsWhenFocused() {
            tryCompare(card, "scale", 1.06)
            scene.forceActiveFocus()
            tryCompare(card, "scale", 1.0)
        }

        function test_clickActivates() {
            mouseClick(card)
            compare(taps.count, 1)
        }
    }
}
