import QtQuick
import Pelicore.Ui

// A title of the Continue watching rail: its picture, its name, what is
// left and how far it got.
FocusableCard {
    id: card
    property string name: ""
    property string note: ""
    property string picture: ""
    property string timeLeft: ""
    property real share: 0
    signal removeRequested()

    radius: 10
    width: 232
    height: 130
    Accessible.role: Accessible.Button
    Accessible.name: name
    // The menu key, or Delete on a keyboard, takes it off the rail.
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Menu || event.key === Qt.Key_Delete) {
            card.removeRequested()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: PelicorePalette.card
    }
    PlainText {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -14
        visible: image.status !== Image.Ready
        text: "▶"
        font.pixelSize: 30
        color: Qt.rgba(1, 1, 1, 0.3)
    }
    WebImage {
        id: image
        anchors.fill: parent
        address: card.picture
        sourceSize.width: Math.ceil(card.width)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: true
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.25; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.9) }
        }
    }
    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: strip.top
        anchors.margins: 10
        anchors.bottomMargin: 8
        spacing: 2
        PlainText {
            width: parent.width
            text: card.name
            color: "white"
            font.pixelSize: 14
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        PlainText {
            width: parent.width
            text: card.note === "" ? card.timeLeft : card.note + " · " + card.timeLeft
            color: Qt.rgba(1, 1, 1, 0.65)
            font.pixelSize: 11
            elide: Text.ElideRight
        }
    }
    ProgressStrip {
        id: strip
        objectName: "continueProgress"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        value: card.share
    }
}
