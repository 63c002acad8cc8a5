import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Services

// The saved services while disconnected: connect, retry, add, edit, forget.
ArrowFocusScope {
    id: root
    required property AppState appState
    readonly property ServicesController controller: servicesController

    ServicesController {
        id: servicesController
        appState: root.appState
    }

    // A root screen: Back does nothing here. Green edits and Red forgets the
    // focused card.
    Keys.onPressed: (event) => {
        if (RemoteKeys.isGreen(event.key)) {
            servicesController.editFocused()
            event.accepted = true
        } else if (RemoteKeys.isRed(event.key)) {
            servicesController.forgetFocused()
            event.accepted = true
        }
    }
    // The first screen: there is nothing to go back to.
    function handleBack(): bool {
        return true
    }

    Component.onCompleted: Qt.callLater(root.focusFirst) // qmllint disable 
    function focusFirst() {
        const first = cards.itemAt(0)
        if (first)
            first.forceActiveFocus()
        else
            addButton.forceActiveFocus()
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 64
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(520, root.width - 44)
            x: (root.width - width) / 2
            y: 32
            spacing: 14

            PelicoreLogo { size: 30; anchors.horizontalCenter: parent.horizontalCenter }
            PlainText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("YOUR SERVICES")
                color: "white"
                font.pixelSize: 17
                font.weight: Font.Bold
                font.letterSpacing: 2
            }
            ErrorBox {
                objectName: "servicesError"
                width: parent.width
                visible: servicesController.showError
                text: servicesController.error
                actionText: servicesController.canRetry ? qsTr("Retry") : ""
                actionIcon: "↻"
                onAction: servicesController.retry()
            }
            Repeater {
                id: cards
                model: servicesController.services
                ServiceCard {
                    required property int index
                    width: column.width // qmllint disable unqualified
                    onFocusGained: servicesController.focusedIndex = index // qmllint disable unqualified
                    onTap: servicesController.connectTo(index) // qmllint disable unqualified
                    onEditClicked: servicesController.edit(index) // qmllint disable unqualified
                    onRemoveClicked: servicesController.askForget(index) // qmllint disable unqualified
                }
            }
            PillButton {
                id: addButton
                objectName: "addService"
                width: parent.width
                text: qsTr("ADD SERVICE")
                icon: "+"
                onFocusGained: servicesController.focusedIndex = -1
                onActivated: servicesController.addService()
            }
        }
    }

    ForgetServiceDialog {
        controller: servicesController
        onClosed: root.focusFirst()
    }
}
