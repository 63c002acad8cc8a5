import QtQuick
import Pelicore.Ui
import Pelicore.Shell
import Pelicore.Screens.Player

// The base screen follows the state's status: the splash while unknown, the
// home screen when connected, otherwise the login screen when no service is
// saved or the services screen. Screens that are not part of the program yet
// are stood in for by a plain page. Every screen is a declared component (so
// a screen with a QML error fails the build's lint or a test) and gets the
// state as a property when it is made.
FocusScope {
    id: root
    readonly property AppState appState: App.state
    readonly property int status: appState ? appState.status : AppState.Unknown
    readonly property string screenName: status === AppState.Unknown ? "SplashScreen"
                                       : status === AppState.LoggedIn ? "HomeScreen"
                                       : appState.hasServices ? "ServicesScreen" : "LoginScreen"
    // The screen the status asks for, and the screens opened over it, newest last.
    property var base: null
    property var pushed: []
    // The screen on show.
    readonly property Item current: pushed.length > 0 ? pushed[pushed.length - 1] : base

    // Opens a screen made from `component` over the current one. Screens
    // fill their parent, the root.
    function push(component: Component, properties: var) {
        const screen = component.createObject(root, properties)
        if (screen) {
            pushed = pushed.concat([screen])
            screen.forceActiveFocus()
        }
        return screen
    }
    // Closes the screen on top; the base screen stays.
    function pop() {
        if (pushed.length === 0)
            return
        const screen = pushed[pushed.length - 1]
        pushed = pushed.slice(0, -1)
        screen.destroy()
        current.forceActiveFocus()
    }

    function showBase() {
        if (base && base.objectName === screenName)
            return
        while (pushed.length > 0)
            pop()
        if (base)
            base.destroy()
        switch (screenName) {
        case "SplashScreen":
            base = splash.createObject(root)
            break
        default:
            base = placeholder.createObject(root, { screen: screenName, appState: appState })
        }
        base.objectName = screenName
        base.focus = true
    }
    onScreenNameChanged: showBase()
    Component.onCompleted: showBase()

    Connections {
        target: Navigation
        function onBackRequested() { root.pop() }
        function onPlayerRequested(request: PlayerRequest) {
            root.push(playerScreen, { appState: root.appState, request: request })
        }
    }
    Component {
        id: playerScreen
        PlayerScreen { anchors.fill: parent }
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
