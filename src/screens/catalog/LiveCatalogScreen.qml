import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Catalog

// The live channels as a catalogue of logos (the Live TV tab of a narrow window).
FocusScope {
    id: root
    required property AppState appState
    property bool active: true
    readonly property LiveCatalogController controller: screenController

    LiveCatalogController {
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
