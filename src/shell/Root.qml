import QtQuick
import Pelicore.Ui
import Pelicore.Shell
// The reminder notice only; the screens are in ScreenSet.qml.
import Pelicore.Screens.Guide

// The base screen follows the state's status: the splash while unknown, the
// home screen when connected, otherwise the login screen when no service is
// saved or the services screen. Every screen is a declared component of
// ScreenSet.qml and gets the state as a property when it is made. The first
// frame shows the splash alone: the set is read in the background after it,
// then the status's screen follows (made at once if asked for earlier).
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
    // The ScreenSet once made; until then the base screen is the splash.
    property var screens: null
    property Component screensLoading: null

    // The screens, made now if the background read has not finished (a
    // request before it): a read in progress is completed, not started again.
    function screenSet() {
        if (!screens)
            useScreens(Qt.createComponent("ScreenSet.qml"))
        return screens
    }
    function useScreens(component: Component) {
        if (screens)
            return
        if (component.status !== Component.Ready) {
            console.error(component.errorString())
            return
        }
        screens = component.createObject(root)
        showBase()
    }
    // After the first frame: the screens' types are read off this thread.
    function loadScreensLater() {
        if (screens || screensLoading)
            return
        screensLoading = Qt.createComponent("ScreenSet.qml", Component.Asynchronous)
        if (screensLoading.status === Component.Loading)
            screensLoading.statusChanged.connect(() => root.useScreens(root.screensLoading))
        else
            useScreens(screensLoading)
    }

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
        // The splash stands in until the screens are there.
        const name = screens ? screenName : "SplashScreen"
        if (base && base.objectName === name)
            return
        while (pushed.length > 0)
            pop()
        if (base)
            base.destroy()
        switch (name) {
        case "SplashScreen":
            base = splash.createObject(root)
            break
        case "LoginScreen":
            base = screens.loginScreen.createObject(root, { appState: appState })
            break
        case "ServicesScreen":
            base = screens.servicesScreen.createObject(root, { appState: appState })
            break
        default:
            base = screens.homeScreen.createObject(root, { appState: appState })
        }
        base.objectName = name
        base.focus = true
        BackChain.focusInto(base)
    }
    onScreenNameChanged: showBase()
    Component.onCompleted: {
        BackChain.fallback = root
        showBase()
    }
    Connections {
        target: App
        function onSplashShown() { root.loadScreensLater() }
    }

    Connections {
        target: Navigation
        // Back that nothing on the screen used closes the screen on top.
        function onBackRequested() { root.pop() }
        function onCloseScreenRequested(screen: Item) { root.close(screen) }
        function onPlayerRequested(request: PlayerRequest) {
            root.push(root.screenSet().playerScreen, { appState: root.appState, request: request })
        }
        function onAddServiceRequested() { root.push(root.screenSet().loginScreen, { appState: root.appState, pushed: true }) }
        function onEditServiceRequested(serviceId: string) {
            root.push(root.screenSet().loginScreen, { appState: root.appState, editId: serviceId, pushed: true })
        }
        function onSwitcherRequested() { root.openDialog(root.screenSet().switcher) }
        function onSettingsRequested() { root.openDialog(root.screenSet().settingsDialog) }
        function onMessageRequested(text: string, durationMs: int, floating: bool) {
            snackBar.show(text, durationMs, floating)
        }
        function onHideMessageRequested() { snackBar.hide() }
        function onSeriesRequested(request: SeriesRequest) {
            root.push(root.screenSet().seriesDetailScreen, { appState: root.appState, request: request })
        }
        function onDownloadRequested(request: DownloadScreenRequest) {
            root.push(root.screenSet().downloadScreen, { appState: root.appState, request: request })
        }
        function onDownloadsRequested() { root.push(root.screenSet().downloadsScreen, { appState: root.appState }) }
        function onGuideRequested() { root.push(root.screenSet().guideScreen, { appState: root.appState }) }
        function onSearchRequested() { root.push(root.screenSet().searchScreen, { appState: root.appState }) }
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
        id: splash
        SplashScreen { anchors.fill: parent }
    }
}
