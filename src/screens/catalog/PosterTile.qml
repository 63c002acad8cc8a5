import QtQuick
import Pelicore.Ui

// A tall poster tile: picture (or the screen's icon), title over a dark
// gradient, badge pill, favourite star and download button.
FocusableCard {
    id: tile
    required property int index
    required property string title
    required property string imageUrl
    required property string badge
    required property bool favorite
    required property bool downloaded
    required property real progress
    property string icon: ""
    property bool favoriteControl: false
    property bool downloadControl: false

    signal favoriteTapped()
    signal downloadTapped()
    signal menuRequested(real x, real y)

    Accessible.name: title
    radius: 10

    Rectangle {
        anchors.fill: parent
        color: PelicorePalette.card
    }
    PlainText {
        anchors.centerIn: parent
        visible: poster.status !== Image.Ready
        text: tile.icon
        font.pixelSize: 34
        color: Qt.rgba(1, 1, 1, 0.35)
    }
    WebImage {
        id: poster
        objectName: "poster"
        anchors.fill: parent
        address: tile.imageUrl
        // Decoded at the size it is drawn, never larger.
        sourceSize.width: Math.ceil(tile.width)
        sourceSize.height: Math.ceil(tile.height)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: true
    }
    // Made only for a picture still loading after a moment: a held key
    // passes tiles faster than that, and makes no spinners.
    Timer {
        id: spinnerDelay
        property string waitedFor: ""
        interval: 400
        running: poster.status === Image.Loading
        onTriggered: waitedFor = tile.imageUrl
    }
    Loader {
        anchors.centerIn: parent
        active: poster.status === Image.Loading && spinnerDelay.waitedFor === tile.imageUrl
        sourceComponent: ProgressSpinner {
            width: 20
            height: 20
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.max(titleText.implicitHeight + 18, parent.height * 0.4)
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.88) }
        }
    }
    PlainText {
        id: titleText
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        text: tile.title
        color: "white"
        font.pixelSize: 12
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Rectangle {
        objectName: "badge"
        visible: tile.badge !== ""
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        radius: height / 2
        width: badgeText.implicitWidth + 12
        height: badgeText.implicitHeight + 4
        color: Qt.rgba(0, 0, 0, 0.7)
        border.width: 1
        border.color: Qt.rgba(PelicorePalette.cyan.r, PelicorePalette.cyan.g, PelicorePalette.cyan.b, 0.4)
        PlainText {
            id: badgeText
            anchors.centerIn: parent
            text: tile.badge
            color: "#FFD54F"
            font.pixelSize: 10
            font.bold: true
        }
    }
    Row {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 6
        spacing: 4
        // A star to toggle, or a read-only mark for favourites.
        Item {
            objectName: "favStar"
            visible: tile.favoriteControl || tile.favorite
            width: 26
            height: 26
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Qt.rgba(0, 0, 0, 0.55)
            }
            PlainText {
                anchors.centerIn: parent
                text: tile.favorite ? "★" : "☆"
                color: tile.favorite ? "#FFD54F" : "#D0D6E0"
                font.pixelSize: 15
            }
            TapHandler {
                enabled: tile.favoriteControl
                onTapped: tile.favoriteTapped()
            }
        }
        DownloadToggle {
            objectName: "downloadToggle"
            visible: tile.downloadControl
            saved: tile.downloaded
            onTapped: tile.downloadTapped()
        }
    }
    ProgressStrip {
        objectName: "posterProgress"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 4 }
        value: tile.progress
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => tile.menuRequested(eventPoint.position.x, eventPoint.position.y)
    }
}
