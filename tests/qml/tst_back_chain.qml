import QtQuick
import QtQuick.Controls
import QtTest
import Pelicore.Ui

// The one Back chain and the keys and clicks an open dialog or sheet owns.
Item {
    id: scene
    width: 800
    height: 600

    property var log: []
    property int behindTaps: 0

    // A screen with a panel inside; both may answer Back.
    FocusScope {
        id: screen
        objectName: "screen"
        anchors.fill: parent
        focus: true
        property bool uses: false
        function handleBack(): bool {
            scene.log = scene.log.concat(["screen"])
            return screen.uses
        }
        FocusScope {
            id: panel
            objectName: "panel"
            width: 400
            height: 300
            focus: true
            property bool uses: false
            function handleBack(): bool {
                scene.log = scene.log.concat(["panel"])
                return panel.uses
            }
            Focusable {
                id: opener
                objectName: "opener"
                width: 100
                height: 40
                focus: true
            }
            Focusable {
                id: second
                objectName: "second"
                y: 50
                width: 100
                height: 40
            }
        }
        // Sits where the dialog's button is drawn.
        Focusable {
            id: behind
            objectName: "behind"
            x: 350
            y: 280
            width: 100
            height: 40
            onTap: scene.behindTaps++
        }
    }

    ModalPopup {
        id: dialog
        x: 300
        y: 200
        width: 200
        height: 200
        // A fade-out, so the case of a key pressed while it closes exists.
        exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 400 } }
        FocusScope {
            anchors.fill: parent
            focus: true
            Focusable {
                id: dialogButton
                objectName: "dialogButton"
                // At scene (350, 280): over `behind`.
                x: 50 - dialog.leftPadding
                y: 80 - dialog.topPadding
                width: 100
                height: 40
                focus: true
                onTap: dialog.close()
            }
        }
    }

    Component {
        id: sheetComponent
        FocusScope {
            id: sheet
            objectName: "sheet"
            anchors.fill: parent
            property int backs: 0
            function handleBack(): bool {
                sheet.backs++
                return true
            }
            Keys.onPressed: (event) => { event.accepted = true }
            Focusable {
                id: row
                objectName: "sheetRow"
                width: 100
                height: 40
                focus: true
            }
        }
    }

    TestCase {
        name: "BackChain"
        when: windowShown

        function focusedName() {
            return scene.Window.activeFocusItem ? scene.Window.activeFocusItem.objectName : ""
        }
        function init() {
            scene.log = []
            scene.behindTaps = 0
            screen.uses = false
            panel.uses = false
            opener.forceActiveFocus()
        }
        function cleanup() {
            if (dialog.visible) {
                dialog.close()
                tryCompare(dialog, "visible", false)
            }
        }

        // Innermost first; a handler that returns false passes Back on; when
        // nobody used it the screen on top closes (backRequested).
        function test_backGoesInnermostFirst() {
            const requests = signalSpy.createObject(scene, { target: Navigation, signalName: "backRequested" })
            panel.uses = true
            keyClick(Qt.Key_Escape)
            compare(scene.log, ["panel"])
            compare(requests.count, 0)
            panel.uses = false
            screen.uses = true
            keyClick(Qt.Key_Escape)
            compare(scene.log, ["panel", "panel", "screen"])
            compare(requests.count, 0)
            screen.uses = false
            keyClick(Qt.Key_Escape)
            compare(requests.count, 1)
            requests.destroy()
        }

        // An on-screen back button passes where Back starts: from inside the
        // scope it names, where the focus was in it.
        function test_backFromAScope() {
            second.forceActiveFocus()
            behind.forceActiveFocus()
            panel.uses = true
            Navigation.back(panel)
            compare(scene.log, ["panel"])
        }

        // Back with a dialog open closes the dialog, only it, and the focus
        // goes back to what opened it at once, so a key pressed during the
        // fade-out reaches the screen.
        function test_dialogTakesOneBackAndGivesTheFocusBack() {
            panel.uses = true
            dialog.open()
            tryCompare(dialog, "opened", true)
            compare(BackChain.depth, 1)
            compare(focusedName(), "dialogButton")
            keyClick(Qt.Key_Escape)
            compare(scene.log, [], "nothing behind the dialog heard Back")
            verify(dialog.visible, "still fading out")
            compare(focusedName(), "opener")
            compare(BackChain.depth, 0)
            keyClick(Qt.Key_Escape)
            compare(scene.log, ["panel"], "the key pressed while the dialog closed was not lost")
            keyClick(Qt.Key_Down)
            tryCompare(dialog, "visible", false)
            verify(focusedName() === "opener" || focusedName() === "second", "the fade-out's end keeps the focus: " + focusedName())
        }

        // While open, focus taken by something behind comes back to the
        // dialog before the next key, and Tab does not leave it.
        function test_dialogKeepsTheKeys() {
            dialog.open()
            tryCompare(dialog, "opened", true)
            second.forceActiveFocus()   // a screen behind refocusing itself
            tryCompare(scene, "dialogFocused", true)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(dialogButton.activeFocus || dialog.contentItem.activeFocus, focusedName())
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            compare(scene.behindTaps, 0)
        }

        // A press outside closes the dialog and reaches nothing behind; a
        // click on the dialog's own button that closes it does not also
        // click what is under the button.
        function test_clicksStayInTheDialog() {
            dialog.open()
            tryCompare(dialog, "opened", true)
            mouseClick(scene, 50, 500)
            compare(BackChain.depth, 0)
            tryCompare(dialog, "visible", false)
            dialog.open()
            tryCompare(dialog, "opened", true)
            mouseClick(scene, 400, 300)
            tryCompare(dialog, "visible", false)
            compare(scene.behindTaps, 0)
            mouseClick(scene, 400, 300)
            compare(scene.behindTaps, 1, "with the dialog gone the control behind works")
        }

        // A sheet (an item, not a popup) held while open: Back stops at it,
        // focus that strays behind comes back.
        function test_sheetOwnsBack() {
            const sheet = sheetComponent.createObject(screen)
            BackChain.hold(sheet)
            sheet.forceActiveFocus()
            compare(focusedName(), "sheetRow")
            screen.uses = true
            keyClick(Qt.Key_Escape)
            compare(sheet.backs, 1)
            compare(scene.log, [])
            opener.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(focusedName(), "sheetRow")
            BackChain.release(sheet)
            compare(focusedName(), "opener")
            sheet.destroy()
        }

        // A focused item that disappears does not leave the keys nowhere.
        function test_lostFocusIsMended() {
            second.forceActiveFocus()
            second.visible = false
            keyClick(Qt.Key_Down)
            compare(focusedName(), "opener", "back where the focus was before")
            second.visible = true
        }
    }
    readonly property bool dialogFocused: dialogButton.activeFocus
    Component {
        id: signalSpy
        SignalSpy { }
    }
}
