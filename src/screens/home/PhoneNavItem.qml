import QtQuick
import Pelicore.Ui

// One item of the phone shell's navigation: an icon over a label, in the
// accent colour on a tinted, outlined and glowing background when chosen.
Focusable {
    id: root
    property string icon: ""
    property string label: ""
    property bool current: false

    radius: 16
    implicitWidth: 76
    implicitHeight: 56
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        width: root.implicitWidth
        height: root.implicitHeight
        radius: root.radius
        color: root.current ? PelicorePalette.alpha(PelicorePalette.cyan, 0.14) : "transparent"
        border.width: root.current ? 1 : 0
        border.color: PelicorePalette.alpha(PelicorePalette.cyan, 0.6)
        layer.enabled: root.current
        Column {
            anchors.centerIn: parent
            spacing: 2
            PlainText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.icon
                color: root.current ? PelicorePalette.cyan : Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 20
            }
            PlainText {
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.implicitWidth - 8
                horizontalAlignment: Text.AlignHCenter
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 8
                elide: Text.ElideRight
                text: root.label
                color: root.current ? PelicorePalette.cyan : Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
        }
    }
}
