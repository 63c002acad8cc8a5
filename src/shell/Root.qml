import QtQuick
import Pelicore.Ui
import Pelicore.Shell
import Pelicore.Screens.Login
import Pelicore.Screens.Player
import Pelicore.Screens.Series
import Pelicore.Screens.Services
import Pelicore.Screens.Settings
import Pelicore.Screens.Downloads
import Pelicore.Screens.Home
import Pelicore.Screens.Guide
import Pelicore.Screens.Search

// The base screen follows the state's status: the splash while unknown, the
// home screen when connected, otherwise the login screen when no service is
// saved or the services screen. Every screen is a declared component (so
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
            // Only the screen on top is drawn.
            if (current)
                current.visible = false
            pushed = pushed.concat([screen])
            BackChain.focusInto(screen)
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
        current.visible = true
        // Back where the user was on the screen underneath.
        BackChain.focusInto(current)
    }
    // Closes `screen` wherever it is in the stack.
    function close(screen: Item) {
        const at = pushed.indexOf(screen)
        if (at < 0)
            return
        if (at === pushed.length - 1) {
            pop()
            return
        }
        pushed = pushed.slice(0, at).concat(pushed.slice(at + 1))
        screen.destroy()
    }
    // Where focus goes when it has nowhere better (the chain's fallback).
    function focusFirst() {
        if (current)
            BackChain.focusInto(current)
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
        case "LoginScreen":
            base = loginScreen.createObject(root, { appState: appState })
            break
        case "ServicesScreen":
            base = servicesScreen.createObject(root, { appState: appState })
            break
        default:
            base = homeScreen.createObject(root, { appState: appState })
        }
        base.objectName = screenName
        base.focus = true
        BackChain.focusInto(base)
    }
    onScreenNameChanged: showBase()
    Component.onCompleted: {
        BackChain.fallback = root
        showBase()
    }

    Connections {
        target: Navigation
        // Back that nothing on the screen used closes the screen on top.
        function onBackRequested() { root.pop() }
        function onCloseScreenRequested(screen: Item) { root.close(screen) }
        function onPlayerRequested(request: PlayerRequest) {
            root.push(playerScreen, { appState: root.appState, request: request })
        }
        function onAddServiceRequested() { root.push(loginScreen, { appState: root.appState, pushed: true }) }
        function onEditServiceRequested(serviceId: string) {
            root.push(loginScreen, { appState: root.appState, editId: serviceId, pushed: true })
        }
        function onSwitcherRequested() { root.openDialog(switcher) }
        function onSettingsRequested() { root.openDialog(settingsDialog) }
        function onMessageRequested(text: string, durationMs: int, floating: bool) {
            snackBar.show(text, durationMs, floating)
        }
        function onHideMessageRequested() { snackBar.hide() }
        function onSeriesRequested(request: SeriesRequest) {
            root.push(seriesDetailScreen, { appState: root.appState, request: request })
        }
        function onDownloadRequested(request: DownloadScreenRequest) {
            root.push(downloadScreen, { appState: root.appState, request: request })
        }
        function onDownloadsRequested() { root.push(downloadsScreen, { appState: root.appState }) }
        function onGuideRequested() { root.push(guideScreen, { appState: root.appState }) }
        function onSearchRequested() { root.push(searchScreen, { appState: root.appState }) }
    }

    // Opens a dialog made from `component`; it destroys itself when closed.
    function openDialog(component: Component) {
        if (!appState)
            return null
        const dialog = component.createObject(root, { appState: appState })
        // The dialog gives the keys back itself when it closes (BackChain).
        if (dialog)
            dialog.open()
        return dialog
    }

    SnackBar {
        id: snackBar
        anchors.fill: parent
        z: 9
    }

    // A reminder's notice, over whatever screen is on show.
    ReminderNotice {
        anchors.fill: parent
        z: 8
        appState: root.appState
    }

    // Every PIN request is shown over whatever screen is on show.
    PinDialogHost {
        anchors.fill: parent
        z: 10
    }

    Component {
        id: playerScreen
        PlayerScreen { anchors.fill: parent }
    }
    Component {
        id: seriesDetailScreen
        SeriesDetailScreen { anchors.fill: parent }
    }
    Component {
        id: loginScreen
        LoginScreen { anchors.fill: parent }
    }
    Component {
        id: servicesScreen
        ServicesScreen { anchors.fill: parent }
    }
    Component {
        id: switcher
        ServiceSwitcher { }
    }
    Component {
        id: settingsDialog
        SettingsDialog { }
    }
    Component {
        id: splash
        SplashScreen { anchors.fill: parent }
    }
    Component {
        id: downloadScreen
        DownloadScreen { anchors.fill: parent }
    }
    Component {
        id: downloadsScreen
        DownloadsScreen { anchors.fill: parent }
    }
    Component {
        id: guideScreen
        GuideScreen { anchors.fill: parent }
    }
    Component {
        id: searchScreen
        SearchScreen { anchors.fill: parent }
    }
    Component {
        id: homeScreen
        HomeScreen { anchors.fill: parent }
    }
}
