import QtQuick
import Pelicore.Ui

// Stands in for a screen that is not part of the program yet.
FocusScope {
    id: root
    property string screen: ""
    required property AppState appState
    readonly property string heading: screen === "HomeScreen" ? "Connected"
                                    : screen === "ServicesScreen" ? "Your services" : "Add a service"

    Column {
        anchors.centerIn: parent
        spacing: 16
        PelicoreLogo { size: 28; anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            objectName: "placeholderHeading"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.heading
            color: "white"
            font.pixelSize: 22
            font.weight: Font.DemiBold
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.appState && root.appState.error ? root.appState.error : "This screen arrives in a later version."
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 14
        }
    }
}
