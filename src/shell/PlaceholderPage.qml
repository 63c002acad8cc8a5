import QtQuick
import Pelicore.Ui

// Stands in for a screen that is not part of the program yet.
FocusScope {
    id: root
    property string screen: ""
    required property AppState appState
    readonly property string heading: screen === "HomeScreen" ? "Connected"
                                    : screen === "ServicesScreen" ? "Your services" : "Add a service"

    Component.onCompleted: if (screen === "HomeScreen") switchButton.forceActiveFocus()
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
        Text {
            objectName: "placeholderService"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.appState ? root.appState.serviceLabel : ""
            color: PelicorePalette.cyan
            font.pixelSize: 14
        }
        // What the top bar will offer, until the home screens exist.
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            visible: root.screen === "HomeScreen"
            PillButton {
                id: switchButton
                objectName: "openSwitcher"
                text: "Switch service"
                onActivated: Navigation.openSwitcher()
                KeyNavigation.right: settingsButton
            }
            PillButton {
                id: settingsButton
                objectName: "openSettings"
                text: "Settings"
                onActivated: Navigation.openSettings()
                KeyNavigation.left: switchButton
                KeyNavigation.right: downloadsButton
            }
            PillButton {
                id: downloadsButton
                objectName: "openDownloads"
                text: "Downloads"
                onActivated: Navigation.openDownloads()
                KeyNavigation.left: settingsButton
            }
        }
    }
}
