import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Catalog

// The Series catalogue.
FocusScope {
    id: root
    required property AppState appState
    property bool active: true
    readonly property SeriesController controller: screenController

    SeriesController {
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
