import QtQuick
import QtTest
import Pelicore.Ui
import Pelicore.Shell

Item {
    id: scene
    width: 600
    height: 400

    Root {
        id: root
        anchors.fill: parent
    }
    Component {
        id: page
        FocusScope {
            property string label
            anchors.fill: parent
        }
    }

    TestCase {
        name: "Root"
        when: windowShown

        function test_backClosesOnlyPushedScreens() {
            // No application object: the splash is the base screen.
            compare(root.screenName, "SplashScreen")
            const base = root.current
            verify(base !== null)
            const first = root.push(page, { label: "first" })
            const second = root.push(page, { label: "second" })
            compare(root.current, second)
            verify(second.activeFocus)
            verify(!base.visible && !first.visible, "only the top screen is drawn")
            Navigation.back()
            compare(root.current, first)
            verify(first.activeFocus)
            Navigation.back()
            compare(root.current, base)
            verify(base.visible)
            Navigation.back() // nothing over the base: it stays
            compare(root.current, base)
            compare(root.screenName, "SplashScreen")
        }

        function test_messageReplacesAndHides() {
            const bar = findChild(root, "snackBar")
            const label = findChild(root, "snackBarText")
            Navigation.showMessage("First", 60000, false)
            tryCompare(bar, "opacity", 1)
            Navigation.showMessage("Second", 150, true)
            compare(label.text, "Second")
            verify(bar.radius > 0, "a floating message is a rounded card")
            verify(!bar.activeFocus)
            // The second message's own duration ends it, not the first's.
            tryCompare(bar, "visible", false, 2000)
            Navigation.showMessage("Third", 60000, false)
            tryCompare(bar, "opacity", 1)
            compare(bar.width, root.width)
            Navigation.hideMessage()
            tryCompare(bar, "visible", false)
        }
    }
}
