import QtQuick
import Pelicore.Ui

// Chooses the screen from the application state's status: the splash while
// unknown, the home screen when logged in, otherwise the login screen when no
// service is saved or the services screen. A screen type that is not part of
// the program yet is stood in for by a plain page.
FocusScope {
    id: root
    readonly property string status: App.status
    readonly property string screenName: status === "unknown" ? "SplashScreen"
                                       : status === "loggedIn" ? "HomeScreen"
                                       : App.hasServices ? "ServicesScreen" : "LoginScreen"
    property Item current: null

    onScreenNameChanged: show()
    Component.onCompleted: show()

    function show() {
        if (current && current.objectName === screenName)
            return
        if (current)
            current.destroy()
        current = null
        let screen = null
        // The splash is always there and compiled ahead; the other screens
        // are looked up by name.
        if (screenName === "SplashScreen") {
            screen = splash.createObject(root)
        } else {
            try {
                screen = Qt.createQmlObject("import Pelicore.Ui\n" + screenName + " { anchors.fill: parent }",
                                            root, "Root/" + screenName)
            } catch (e) {
                screen = null
            }
        }
        if (!screen)
            screen = placeholder.createObject(root, { screen: screenName })
        screen.objectName = screenName
        screen.focus = true
        current = screen
    }

    Component {
        id: splash
        SplashScreen { anchors.fill: parent }
    }
    Component {
        id: placeholder
        PlaceholderPage { anchors.fill: parent }
    }
}
