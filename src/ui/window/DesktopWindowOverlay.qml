import QtQuick
import Pelicore.Ui

// The full-screen controls layer: a 6-pixel hover strip along the top edge and
// the control panel at the top right. Draws nothing while not full screen.
Item {
    id: root
    property alias controller: controller

    WindowOverlayController {
        id: controller
        hovering: strip.hovered || panel.hovered
    }

    Item {
        id: layer
        anchors.fill: parent
        visible: controller.full

        Item {
            id: strip
            objectName: "hoverStrip"
            readonly property bool hovered: stripHover.hovered
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 6
            HoverHandler { id: stripHover }
        }

        WindowControls {
            id: panel
            objectName: "windowControls"
            anchors.right: parent.right
            anchors.rightMargin: 8
            y: controller.controlsVisible ? 6 : -1.2 * height
            opacity: controller.controlsVisible ? 1 : 0
            enabled: controller.controlsVisible
            Behavior on y { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
            Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
        }
    }
}
