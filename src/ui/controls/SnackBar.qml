import QtQuick
import Pelicore.Ui

// The one short message at the bottom of the window. A new message replaces
// the one on show; a floating one is a rounded card above the bottom edge,
// the other a full-width bar along it. It never takes the keyboard focus.
Item {
    id: bar
    property string text: ""
    property bool floating: false
    readonly property bool showing: card.opacity > 0

    function show(message: string, durationMs: int, isFloating: bool) {
        text = message
        floating = isFloating
        hideTimer.interval = Math.max(500, durationMs)
        hideTimer.restart()
        card.shown = true
    }
    function hide() {
        hideTimer.stop()
        card.shown = false
    }

    Timer {
        id: hideTimer
        onTriggered: card.shown = false
    }

    Rectangle {
        id: card
        objectName: "snackBar"
        property bool shown: false
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: bar.floating ? 28 : 0
        width: bar.floating ? Math.min(label.implicitWidth + 48, parent.width - 48) : parent.width
        height: label.implicitHeight + 28
        radius: bar.floating ? 12 : 0
        color: PelicorePalette.alpha(PelicorePalette.card, 0.96)
        border.width: bar.floating ? 1 : 0
        border.color: PelicorePalette.alpha(PelicorePalette.cyan, 0.35)
        opacity: shown ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 180 } }

        PlainText {
            id: label
            objectName: "snackBarText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, bar.width - 96)
            text: bar.text
            color: "white"
            font.pixelSize: 14
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
