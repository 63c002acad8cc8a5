import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Services

// The saved services while disconnected: connect, retry, add, edit, forget.
ArrowFocusScope {
    id: root
    required property AppState appState
    readonly property ServicesController controller: controller

    ServicesController {
        id: controller
        appState: root.appState
    }

    // A root screen: Back does nothing here. Green edits and Red forgets the
    // focused card.
    Keys.onPressed: (event) => {
        if (RemoteKeys.isGreen(event.key)) {
            controller.editFocused()
            event.accepted = true
        } else if (RemoteKeys.isRed(event.key)) {
            controller.forgetFocused()
            event.accepted = true
        } else if (RemoteKeys.isBack(event.key)) {
            event.accepted = true
        }
    }

    Component.onCompleted: Qt.callLater(root.focusFirst)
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
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "YOUR SERVICES"
                color: "white"
                font.pixelSize: 17
                font.weight: Font.Bold
                font.letterSpacing: 2
            }
            ErrorBox {
                objectName: "servicesError"
                width: parent.width
                visible: controller.showError
                text: controller.error
                actionText: controller.canRetry ? "Retry" : ""
                actionIcon: "↻"
                onAction: controller.retry()
            }
            Repeater {
                id: cards
                model: controller.services
                ServiceCard {
                    required property int index
                    width: column.width
                    onFocusGained: controller.focusedIndex = index
                    onTap: controller.connectTo(index)
                    onEditClicked: controller.edit(index)
                    onRemoveClicked: controller.askForget(index)
                }
            }
            PillButton {
                id: addButton
                objectName: "addService"
                width: parent.width
                text: "ADD SERVICE"
                icon: "+"
                onFocusGained: controller.focusedIndex = -1
                onActivated: controller.addService()
            }
        }
    }

    ForgetServiceDialog {
        controller: controller
        onClosed: root.focusFirst()
    }
}
