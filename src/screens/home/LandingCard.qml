import QtQuick
import Pelicore.Ui

// A large card of the classic landing: its icon and label at the bottom left
// of a softly lit panel.
FocusableCard {
    id: root
    property string icon: ""
    property string label: ""

    radius: 20
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        width: root.width
        height: root.height
        radius: root.radius
        gradient: Gradient {
            GradientStop { position: 0; color: root.focused ? Qt.rgba(0.16, 0.91, 1, 0.22) : Qt.rgba(1, 1, 1, 0.10) }
            GradientStop { position: 1; color: Qt.rgba(0.05, 0.07, 0.13, 0.85) }
        }
        border.width: 1
        border.color: root.focused ? PelicorePalette.alpha(PelicorePalette.cyan, 0.7) : Qt.rgba(1, 1, 1, 0.12)
        PlainText {
            anchors.left: parent.left
            anchors.bottom: caption.top
            anchors.leftMargin: 22
            anchors.bottomMargin: 6
            text: root.icon
            color: root.focused ? PelicorePalette.cyan : "white"
            font.pixelSize: 40
        }
        PlainText {
            id: caption
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.rightMargin: 14
            // Three lines before eliding: "Favorite Channels" does not fit one
            // line of a fifth of a 1200-wide window, and longer languages
            // need more; a word longer than the card breaks inside.
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            anchors.bottom: parent.bottom
            anchors.leftMargin: 22
            anchors.bottomMargin: 20
            text: root.label
            color: "white"
            font.pixelSize: 19
            font.weight: Font.Bold
        }
    }
}
