import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Catalog

// The Live TV tab: the wide browser from 720 pixels, the live catalogue below.
FocusScope {
    id: root
    required property AppState appState
    property bool active: true
    property var registerBack: null
    readonly property bool wide: width >= 720

    // Back goes to whichever layout shows; each registers its own handler.
    property var backHandler: null
    function handleBack(): bool {
        return typeof root.backHandler === "function" ? root.backHandler() : false // qmllint disable
    }
    function takeBack(handler: var) {
        root.backHandler = handler
    }
    Component.onCompleted: {
        if (typeof root.registerBack === "function")
            root.registerBack(root.handleBack) // qmllint disable
    }

    Loader {
        id: loader
        objectName: root.wide ? "liveTvWideLoader" : "liveCatalogLoader"
        anchors.fill: parent
        focus: true
        sourceComponent: root.wide ? wideScreen : narrowScreen
    }
    Component {
        id: wideScreen
        LiveTvWide {
            // qmllint disable unqualified
            appState: root.appState
            active: root.active
            registerBack: root.takeBack
            focus: true
            // qmllint enable unqualified
        }
    }
    Component {
        id: narrowScreen
        LiveCatalogScreen {
            // qmllint disable unqualified
            appState: root.appState
            active: root.active
            registerBack: root.takeBack
            focus: true
            // qmllint enable unqualified
        }
    }
}
