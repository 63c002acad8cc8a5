import QtQuick
import Pelicore.Ui

// The floating window controls shown in full screen, with the label of the
// button under the pointer below the row.
Rectangle {
    id: root
    readonly property bool hovered: panelHover.hovered
    readonly property string hoverLabel: {
        for (const button of [exitButton, minimizeButton, maximizeButton, closeButton])
            if (button.visible && button.hovered)
                return button.label
        return ""
    }

    radius: 10
    color: Qt.rgba(0.03, 0.05, 0.09, 0.92)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.08)
    width: row.width + 12
    height: row.height + 12 + (hoverLabel !== "" ? label.implicitHeight + 4 : 0)
    clip: true
    Behavior on height { NumberAnimation { duration: 120 } }

    HoverHandler { id: panelHover }

    Row {
        id: row
        x: 6
        y: 6
        spacing: 4
        CaptionButton {
            id: exitButton
            objectName: "exitFullScreenButton"
            visible: DesktopWindow.full
            kind: "exitFullScreen"
            label: qsTr("Exit full screen (F11)")
            width: 40; height: 30; radius: 7
            hoverColor: PelicorePalette.tile
            onClicked: DesktopWindow.setFullscreen(false)
        }
        CaptionButton {
            id: minimizeButton
            kind: "minimize"
            label: qsTr("Minimize")
            width: 40; height: 30; radius: 7
            hoverColor: PelicorePalette.tile
            onClicked: DesktopWindow.minimizeWindow()
        }
        CaptionButton {
            id: maximizeButton
            kind: DesktopWindow.max ? "restore" : "maximize"
            label: DesktopWindow.max ? qsTr("Restore down") : qsTr("Maximize")
            width: 40; height: 30; radius: 7
            hoverColor: PelicorePalette.tile
            onClicked: DesktopWindow.toggleMaximizeWindow()
        }
        CaptionButton {
            id: closeButton
            kind: "close"
            label: qsTr("Close")
            width: 40; height: 30; radius: 7
            hoverColor: PelicorePalette.red
            onClicked: DesktopWindow.quitApp()
        }
    }
    PlainText {
        id: label
        anchors.horizontalCenter: parent.horizontalCenter
        y: row.y + row.height + 4
        text: root.hoverLabel
        color: Qt.rgba(1, 1, 1, 0.75)
        font.pixelSize: 11
    }
}
