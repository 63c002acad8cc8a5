import QtQuick
import Pelicore.Ui

// A channel of the Home rail: its name beside an accent edge, or its logo
// with the name below.
FocusableCard {
    id: root
    property bool logoTile: false
    property string name: ""
    property string logoUrl: ""

    radius: 10
    width: logoTile ? 150 : 136
    height: logoTile ? 100 : 60
    Accessible.role: Accessible.Button
    Accessible.name: name

    Rectangle {
        width: root.width
        height: root.height
        color: Qt.rgba(0.07, 0.10, 0.17, 0.88)
        Rectangle {
            visible: !root.logoTile
            width: 4
            height: parent.height
            color: PelicorePalette.cyan
        }
        PlainText {
            visible: !root.logoTile
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 8
            verticalAlignment: Text.AlignVCenter
            text: root.name
            color: "white"
            font.pixelSize: 14
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        WebImage {
            id: logo
            visible: root.logoTile && status === Image.Ready
            x: 12
            y: 8
            width: parent.width - 24
            height: parent.height - 38
            address: root.logoTile ? root.logoUrl : ""
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
        PlainText {
            visible: root.logoTile && logo.status !== Image.Ready
            x: 12
            y: 8
            width: parent.width - 24
            height: parent.height - 38
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: "📺"
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 28
        }
        PlainText {
            visible: root.logoTile
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            x: 8
            width: parent.width - 16
            horizontalAlignment: Text.AlignHCenter
            text: root.name
            color: "white"
            font.pixelSize: 12
            elide: Text.ElideRight
        }
    }
}
