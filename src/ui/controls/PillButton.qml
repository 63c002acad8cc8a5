import QtQuick
import Pelicore.Ui

// A rounded button for forms and dialogs: filled (primary), outlined or red,
// with an optional leading glyph. `busy` shows a spinner in place of the
// text and ignores activation.
Focusable {
    id: root
    property string text: ""
    property string icon: ""
    property bool filled: false
    property bool danger: false
    property bool busy: false
    readonly property color accent: danger ? PelicorePalette.red : PelicorePalette.cyan

    signal activated()

    radius: 14
    implicitWidth: Math.max(label.implicitWidth + 40, 96)
    implicitHeight: 46
    Accessible.role: Accessible.Button
    Accessible.name: text
    onTap: if (!busy) root.activated()

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.filled ? root.accent : PelicorePalette.alpha(root.accent, 0.10)
        border.width: root.filled ? 0 : 1
        border.color: PelicorePalette.alpha(root.accent, 0.55)
    }
    Row {
        id: label
        anchors.centerIn: parent
        spacing: 8
        visible: !root.busy
        PlainText {
            visible: root.icon !== ""
            text: root.icon
            color: root.filled ? "black" : root.accent
            font.pixelSize: 16
            anchors.verticalCenter: parent.verticalCenter
        }
        PlainText {
            text: root.text
            color: root.filled ? "black" : root.accent
            font.pixelSize: 14
            font.weight: Font.Bold
            font.letterSpacing: 1.2
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    ProgressSpinner {
        anchors.centerIn: parent
        width: 22
        height: 22
        visible: root.busy
        running: root.busy
        color: root.filled ? "black" : root.accent
    }
}
