import QtQuick
import Pelicore.Ui

// The program's own title bar: drag to move, double-click to maximise or
// restore, right-click for the system menu, and the three caption buttons.
Rectangle {
    id: root
    height: 36
    color: PelicorePalette.bgDeep

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Qt.rgba(1, 1, 1, 0.06)
    }

    Item {
        id: dragArea
        objectName: "dragArea"
        anchors.left: parent.left
        anchors.right: buttons.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        Row {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            BoltIcon { size: 14; color: PelicorePalette.mint; anchors.verticalCenter: parent.verticalCenter }
            PlainText {
                text: qsTr("Pelicore")
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 12
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        DragHandler {
            target: null
            onActiveChanged: if (active) DesktopWindow.startDrag()
        }
        TapHandler {
            acceptedButtons: Qt.LeftButton
            onDoubleTapped: DesktopWindow.toggleMaximizeWindow()
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (point) => {
                const p = dragArea.mapToGlobal(point.position.x, point.position.y)
                DesktopWindow.showSystemMenu(p.x, p.y)
            }
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.top: parent.top
        CaptionButton {
            objectName: "minimizeButton"
            kind: "minimize"
            label: qsTr("Minimize")
            onClicked: DesktopWindow.minimizeWindow()
        }
        CaptionButton {
            objectName: "maximizeButton"
            kind: DesktopWindow.max ? "restore" : "maximize"
            label: DesktopWindow.max ? qsTr("Restore down") : qsTr("Maximize")
            onClicked: DesktopWindow.toggleMaximizeWindow()
        }
        CaptionButton {
            objectName: "closeButton"
            kind: "close"
            label: qsTr("Close")
            hoverColor: PelicorePalette.red
            onClicked: DesktopWindow.quitApp()
        }
    }
}
