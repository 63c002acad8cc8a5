import QtQuick
import Pelicore.Ui

// The product logo: a mint bolt in a glowing circle and the name "Pelicore"
// painted mint to cyan; side by side, or stacked when `vertical`.
Item {
    id: root
    property real size: 24
    property bool vertical: false
    property bool animated: false

    implicitWidth: vertical ? Math.max(badge.width, name.width) : badge.width + 6 + name.width
    implicitHeight: vertical ? badge.height + 6 + name.height : Math.max(badge.height, name.height)

    Item {
        id: badge
        width: root.size * 1.25 + root.size * 0.5
        height: width
        x: root.vertical ? (root.implicitWidth - width) / 2 : 0
        y: root.vertical ? 0 : (root.implicitHeight - height) / 2

        // The glow is painted once and only faded, so the splash needs no
        // shader effects.
        SoftGlow {
            anchors.centerIn: circle
            glowRadius: 16 / 2
            spread: 0.1
            cornerRadius: circle.radius + glowRadius
            width: circle.width + 2 * (glowRadius + cornerRadius)
            height: circle.height + 2 * (glowRadius + cornerRadius)
            color: Qt.rgba(PelicorePalette.mint.r, PelicorePalette.mint.g, PelicorePalette.mint.b, 0.55)
            opacity: root.animated ? pulse.value : 1
        }
        Rectangle {
            id: circle
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(PelicorePalette.mint.r, PelicorePalette.mint.g, PelicorePalette.mint.b, 0.12)
            border.width: 1.5
            border.color: Qt.rgba(PelicorePalette.mint.r, PelicorePalette.mint.g, PelicorePalette.mint.b, 0.7)
        }
        BoltIcon {
            anchors.centerIn: parent
            size: root.size * 1.25
            color: PelicorePalette.mint
        }
    }

    QtObject {
        id: pulse
        property real value: 1
        readonly property SequentialAnimation breathing: SequentialAnimation {
            running: root.animated && root.visible
            loops: Animation.Infinite
            NumberAnimation { target: pulse; property: "value"; from: 1; to: 0.45; duration: 900; easing.type: Easing.InOutSine }
            NumberAnimation { target: pulse; property: "value"; from: 0.45; to: 1; duration: 900; easing.type: Easing.InOutSine }
        }
    }

    GradientText {
        id: name
        text: qsTr("Pelicore")
        font.pixelSize: root.size
        font.weight: Font.Black
        font.letterSpacing: 1.5
        startColor: PelicorePalette.mint
        endColor: PelicorePalette.cyan
        x: root.vertical ? (root.implicitWidth - width) / 2 : badge.width + 6
        y: root.vertical ? badge.height + 6 : (root.implicitHeight - height) / 2
    }
}
