import QtQuick
import Pelicore.Ui

// The title bar (only while not full screen) above the content.
Item {
    id: root
    default property alias content: body.data
    readonly property bool showTitleBar: !DesktopWindow.full

    WindowTitleBar {
        id: titleBar
        visible: root.showTitleBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
    }
    Item {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: root.showTitleBar ? titleBar.bottom : parent.top
        anchors.bottom: parent.bottom
    }
}
