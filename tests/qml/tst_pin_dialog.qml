import QtQuick
import QtTest
import Pelicore.Ui

Item {
    id: scene
    width: 800
    height: 600

    PinDialogHost {
        id: host
        anchors.fill: parent
    }

    TestCase {
        name: "PinDialog"
        when: windowShown

        property var results: []

        function ask() {
            results = []
            PinDialog.askNewPinThen(scene, (pin) => { results = results.concat([pin]) })
            tryVerify(() => host.current !== null && host.current.opened)
            return host.current
        }
        function key(dialog, label) { return findChild(dialog.contentItem, "pinKey_" + label) }
        function typeDigits(text) {
            for (const ch of text)
                keyClick(ch)
        }
        function cleanup() {
            while (host.current && host.current.opened) {
                keyClick(Qt.Key_Escape)
                wait(0)
            }
        }

        function test_keypadFocusAndKeyboardDigits() {
            const first = ask()
            compare(first.request.title, "New PIN")
            tryVerify(() => key(first, "1").activeFocus, 2000, "key 1 has the focus")
            keyClick(Qt.Key_Right)
            verify(key(first, "2").activeFocus)
            keyClick(Qt.Key_Down)
            verify(key(first, "5").activeFocus)
            keyClick(Qt.Key_Return) // enters 5 through the focused key
            compare(first.request.length, 1)
            keyClick(Qt.Key_Backspace)
            compare(first.request.length, 0)
            keyClick(Qt.Key_Backspace) // nothing left to delete
            compare(first.request.length, 0)
            // Only four: a fifth typed at once may already reach the
            // confirmation once the fourth dot is on screen (the request's own
            // test covers that a fifth digit is ignored).
            typeDigits("1357")
            // Submitted by itself once drawn: the confirmation follows.
            tryVerify(() => host.current !== first && host.current !== null && host.current.opened)
            const second = host.current
            compare(second.request.title, "Confirm PIN")
            tryVerify(() => key(second, "1").activeFocus)
            typeDigits("1357")
            tryVerify(() => results.length === 1)
            compare(results[0], "1357")
        }

        function test_mismatchGivesEmptyText() {
            ask()
            typeDigits("2468")
            tryVerify(() => host.current && host.current.request.title === "Confirm PIN" && host.current.opened)
            typeDigits("2469")
            tryVerify(() => results.length === 1)
            compare(results[0], "")
        }

        function test_escapeCancels() {
            const dialog = ask()
            typeDigits("12")
            keyClick(Qt.Key_Escape)
            tryVerify(() => results.length === 1)
            compare(results[0], null)
            verify(!dialog.request || !dialog.request.open)
        }

        function test_clickOutsideCancels() {
            ask()
            mouseClick(scene, 5, 5)
            tryVerify(() => results.length === 1)
            compare(results[0], null)
        }
    }
}
