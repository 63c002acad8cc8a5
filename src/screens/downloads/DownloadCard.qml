import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Pelicore.Ui

// One saved title: poster, title, subtitle, a cyan detail line, the saved
// date, and Play / Folder / Delete. Choosing the card plays it; a right
// click opens the same three as a menu.
FocusableCard {
    id: card
    // Right from the card goes along its buttons; what leaves the card
    // (Up, Down, Left, Right past Delete) is the grid's to move.
    KeyNavigation.right: playButton
    required property int index
    required property string title
    required property string subtitle
    required property string poster
    required property string detail
    required property string saved

    signal play()
    signal reveal()
    signal remove()

    Accessible.name: title
    radius: 16
    onTap: card.play()

    Rectangle {
        anchors.fill: parent
        color: card.focused ? "#0A1120" : PelicorePalette.card
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.07)
        radius: 16
    }
    Rectangle {
        id: posterTile
        width: 100
        height: parent.height
        color: PelicorePalette.tile
        PlainText {
            anchors.centerIn: parent
            visible: posterImage.status !== Image.Ready
            text: "▤"
            color: Qt.rgba(1, 1, 1, 0.35)
            font.pixelSize: 30
        }
        WebImage {
            id: posterImage
            anchors.fill: parent
            address: card.poster
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            visible: status === Image.Ready
        }
    }
    Column {
        id: texts
        anchors.left: posterTile.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 3
        PlainText {
            width: parent.width
            text: card.title
            color: "white"
            font.pixelSize: 15
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        PlainText {
            width: parent.width
            visible: card.subtitle !== ""
            text: card.subtitle
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 12
            elide: Text.ElideRight
        }
    }
    Column {
        anchors.left: posterTile.right
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        spacing: 6
        PlainText {
            objectName: "cardDetail"
            width: parent.width
            text: card.detail
            color: PelicorePalette.cyan
            font.pixelSize: 12
            elide: Text.ElideRight
        }
        PlainText {
            objectName: "cardSaved"
            width: parent.width
            text: card.saved
            color: Qt.rgba(1, 1, 1, 0.45)
            font.pixelSize: 11
            elide: Text.ElideRight
        }
        Row {
            spacing: 6
            DownloadButton {
                id: playButton
                objectName: "cardPlay"
                KeyNavigation.left: card
                KeyNavigation.right: folderButton
                compact: true
                buttonStyle: "primary"
                icon: "▶"
                label: qsTr("Play")
                onActivated: card.play()
            }
            DownloadButton {
                id: folderButton
                objectName: "cardFolder"
                KeyNavigation.left: playButton
                KeyNavigation.right: deleteButton
                compact: true
                icon: "❐"
                label: qsTr("Folder")
                onActivated: card.reveal()
            }
            DownloadButton {
                id: deleteButton
                objectName: "cardDelete"
                KeyNavigation.left: folderButton
                compact: true
                buttonStyle: "danger"
                icon: "✕"
                label: qsTr("Delete")
                onActivated: card.remove()
            }
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => {
            const at = card.mapFromItem(null, point.scenePosition.x, point.scenePosition.y)
            menu.popup(card, at.x, at.y)
        }
    }
    Menu {
        id: menu
        // Owns the keys while open and gives the focus back (BackChain).
        onAboutToShow: BackChain.hold(menu)
        onAboutToHide: BackChain.release(menu)
        objectName: "cardMenu"
        PlainMenuItem { text: qsTr("Play"); onTriggered: card.play() }
        PlainMenuItem { text: qsTr("Show in folder"); onTriggered: card.reveal() }
        PlainMenuItem { text: qsTr("Delete"); onTriggered: card.remove() }
    }
}
