import QtQuick
import Pelicore.Ui

// One episode: its number, its title, the saved mark or the download arrow
// (mouse only, not a focus stop), and the play icon or a spinner while the
// episode is being opened.
Focusable {
    id: row
    required property int index
    required property string numberLabel
    required property string title
    required property bool saved
    required property bool opening
    required property real progress
    required property bool watched
    signal play(int index)
    signal download(int index)

    Accessible.name: title
    height: 50
    radius: 10
    onTap: row.play(row.index)

    Rectangle {
        anchors.fill: parent
        radius: row.radius
        color: Qt.rgba(0.02, 0.03, 0.07, 0.6)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.06)
    }
    PlainText {
        id: number
        x: 14
        width: 48
        anchors.verticalCenter: parent.verticalCenter
        text: row.numberLabel
        color: row.watched ? Qt.rgba(1, 1, 1, 0.45) : PelicorePalette.cyan
        font.pixelSize: 15
        font.bold: true
    }
    PlainText {
        id: watchedMark
        objectName: "watchedMark"
        visible: row.watched
        anchors { right: mark.left; verticalCenter: parent.verticalCenter; rightMargin: 4 }
        text: qsTr("✓ Watched")
        color: Qt.rgba(1, 1, 1, 0.55)
        font.pixelSize: 12
    }
    ProgressStrip {
        objectName: "episodeProgress"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 10; rightMargin: 10; bottomMargin: 3 }
        value: row.watched ? 0 : row.progress
    }
    PlainText {
        objectName: "episodeTitle"
        anchors { left: number.right; right: row.watched ? watchedMark.left : mark.left; verticalCenter: parent.verticalCenter; rightMargin: 12 }
        text: row.title
        color: row.watched ? Qt.rgba(1, 1, 1, 0.6) : "white"
        font.pixelSize: 15
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Item {
        id: mark
        objectName: row.saved ? "savedMark" : "downloadArrow"
        width: 34
        height: 34
        anchors { right: playMark.left; verticalCenter: parent.verticalCenter; rightMargin: 8 }
        PlainText {
            anchors.centerIn: parent
            text: row.saved ? "\u2714" : "\u2B07"
            color: row.saved ? PelicorePalette.mint
                             : (hover.containsMouse ? "white" : Qt.rgba(1, 1, 1, 0.45))
            font.pixelSize: 18
        }
        MouseArea {
            id: hover
            // Used once, the tooltip stays away until the pointer comes back.
            property bool used: false
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: row.saved ? Qt.ArrowCursor : Qt.PointingHandCursor
            onContainsMouseChanged: if (!containsMouse) used = false
            onClicked: {
                used = true
                if (!row.saved)
                    row.download(row.index)
            }
        }
        PlainToolTip {
            objectName: "episodeTip"
            target: mark
            beside: true
            shown: hover.containsMouse && !hover.used
            text: row.saved ? qsTr("Saved in Downloads") : qsTr("Download to this PC")
            delay: 400
        }
    }
    Item {
        id: playMark
        width: 30
        height: 30
        anchors { right: parent.right; verticalCenter: parent.verticalCenter; rightMargin: 12 }
        PlainText {
            anchors.centerIn: parent
            visible: !row.opening
            text: "\u25B6"
            color: row.activeFocus ? PelicorePalette.cyan : Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 16
        }
        ProgressSpinner {
            objectName: "openingSpinner"
            anchors.centerIn: parent
            width: 22
            height: 22
            visible: row.opening
            running: visible
        }
    }
}
