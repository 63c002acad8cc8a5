import QtQuick
import Pelicore.Ui

// A nearly square logo tile: the logo fitted inside (or the screen's icon),
// the name on one line and the badge in the accent colour.
FocusableCard {
    id: tile
    required property int index
    required property string title
    required property string imageUrl
    required property string badge
    property string icon: ""

    Accessible.name: title
    radius: 10

    Rectangle {
        anchors.fill: parent
        color: PelicorePalette.card
    }
    Item {
        id: logoBox
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: nameText.top
        anchors.margins: 10
        PlainText {
            anchors.centerIn: parent
            visible: logo.status !== Image.Ready
            text: tile.icon
            font.pixelSize: 30
            color: Qt.rgba(1, 1, 1, 0.35)
        }
        WebImage {
            id: logo
            anchors.fill: parent
            address: tile.imageUrl
            sourceSize.width: Math.ceil(logoBox.width)
            sourceSize.height: Math.ceil(logoBox.height)
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
    }
    PlainText {
        id: nameText
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: badgeText.top
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        text: tile.title
        color: "white"
        font.pixelSize: 12
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
    }
    PlainText {
        id: badgeText
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        height: tile.badge !== "" ? implicitHeight : 0
        text: tile.badge
        color: PelicorePalette.cyan
        font.pixelSize: 11
        horizontalAlignment: Text.AlignHCenter
    }
}
