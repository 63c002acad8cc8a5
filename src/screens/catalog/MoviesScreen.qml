import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Catalog

// The Movies catalogue.
FocusScope {
    id: root
    required property AppState appState
    property bool active: true
    readonly property MoviesController controller: screenController

    MoviesController {
        id: screenController
        appState: root.appState
    }
    CatalogScaffold {
        objectName: "catalogScaffold"
        anchors.fill: parent
        focus: true
        controller: screenController
        appState: root.appState
        active: root.active
    }
}
