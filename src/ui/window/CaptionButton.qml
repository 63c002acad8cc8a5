import QtQuick
import Pelicore.Ui

// A caption button of the title bar or of the full-screen controls.
Item {
    id: root
    // "minimize", "maximize", "restore", "close", "exitFullScreen"
    property string kind: "minimize"
    property string label: ""
    property color hoverColor: Qt.rgba(1, 1, 1, 0.10)
    property real radius: 0
    readonly property bool hovered: hover.hovered
    readonly property bool redHover: kind === "close" && hovered
    readonly property color iconColor: redHover ? "white" : Qt.rgba(1, 1, 1, 0.85)

    signal clicked()

    width: 46
    height: 36
    Accessible.name: label
    Accessible.role: Accessible.Button
    Accessible.onPressAction: root.clicked()

    Rectangle {
        objectName: "hoverBackground"
        anchors.fill: parent
        radius: root.radius
        color: root.hovered ? root.hoverColor : "transparent"
    }

    HoverHandler { id: hover }
    TapHandler { onTapped: root.clicked() }

    Item {
        anchors.centerIn: parent
        width: 10
        height: 10
        // A dash.
        Rectangle {
            visible: root.kind === "minimize"
            anchors.verticalCenter: parent.verticalCenter
            width: 10; height: 1.2
            color: root.iconColor
        }
        // A square.
        Rectangle {
            visible: root.kind === "maximize"
            anchors.fill: parent
            color: "transparent"
            border.width: 1.2
            border.color: root.iconColor
        }
        // Two overlapping squares.
        Rectangle {
            visible: root.kind === "restore"
            x: 2; y: 0; width: 8; height: 8
            color: "transparent"
            border.width: 1.2
            border.color: root.iconColor
        }
        Rectangle {
            visible: root.kind === "restore"
            x: 0; y: 2; width: 8; height: 8
            color: root.hovered ? Qt.rgba(0.06, 0.08, 0.12, 1) : "#04060E"
            border.width: 1.2
            border.color: root.iconColor
        }
        // A cross.
        Repeater {
            model: root.kind === "close" ? [45, -45] : []
            // qmllint disable unqualified
            Rectangle {
                required property int modelData
                anchors.centerIn: parent
                width: 13; height: 1.2
                rotation: modelData
                color: root.iconColor
            }
        }
        // Leaving full screen: four inward corners.
        Repeater {
            model: root.kind === "exitFullScreen" ? [0, 90, 180, 270] : []
            Item {
                required property int modelData
                anchors.fill: parent
                rotation: modelData
                Rectangle { x: 0; y: 3; width: 4; height: 1.2; color: root.iconColor }
                Rectangle { x: 3; y: 0; width: 1.2; height: 4; color: root.iconColor }
            }
            // qmllint enable unqualified
        }
    }
}
