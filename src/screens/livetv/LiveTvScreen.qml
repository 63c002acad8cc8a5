import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Catalog

// The Live TV tab: the wide browser from 720 pixels, the live catalogue below.
FocusScope {
    id: root
    required property AppState appState
    property bool active: true
    readonly property bool wide: width >= 720
    // The layout on show (it answers Back itself, through the focus chain).
    readonly property Item layout: loader.item as Item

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
            focus: true
            // qmllint enable unqualified
        }
    }
}
