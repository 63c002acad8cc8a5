import QtQuick

// A television outline; `off` strikes it through.
Item {
    id: icon
    property bool off: false
    property color color: Qt.rgba(1, 1, 1, 0.35)
    implicitWidth: 48
    implicitHeight: 40

    Rectangle {
        id: screen
        width: parent.width
        height: parent.height * 0.78
        radius: width * 0.1
        color: "transparent"
        border.width: Math.max(2, icon.width / 16)
        border.color: icon.color
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        width: parent.width * 0.45
        height: Math.max(2, icon.width / 16)
        radius: height / 2
        color: icon.color
    }
    Rectangle {
        visible: icon.off
        anchors.centerIn: screen
        width: Math.hypot(screen.width, screen.height) * 0.8
        height: Math.max(2, icon.width / 16)
        radius: height / 2
        rotation: -Math.atan2(screen.height, screen.width) * 180 / Math.PI
        color: icon.color
    }
}
