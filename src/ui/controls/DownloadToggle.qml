import QtQuick
import Pelicore.Ui

// The small round download button of a poster: an arrow, or a mint tick
// once the title is saved. A click always asks for a download, so a saved
// title can be saved again.
Item {
    id: root
    property bool saved: false
    readonly property string tooltip: saved ? qsTr("Saved in Downloads (click to download again)") : qsTr("Download to this PC")

    signal tapped()

    implicitWidth: 16 + 2 * 5
    implicitHeight: implicitWidth

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.55)
        border.width: 1.2
        border.color: root.saved ? Qt.rgba(0x3D / 255, 1, 0xC0 / 255, 0.7)
                                 : Qt.rgba(PelicorePalette.cyan.r, PelicorePalette.cyan.g, PelicorePalette.cyan.b, 0.3)
    }
    PlainText {
        objectName: "downloadGlyph"
        anchors.centerIn: parent
        text: root.saved ? "✓" : "↓"
        color: root.saved ? PelicorePalette.mint : "#D0D6E0"
        font.pixelSize: 16
        font.bold: true
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: root.tapped()
    }
    PlainToolTip {
        target: root
        shown: hover.hovered
        delay: 500
        text: root.tooltip
    }
}
