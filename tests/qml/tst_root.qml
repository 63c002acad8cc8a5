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
    }
}
