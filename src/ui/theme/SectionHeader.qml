import QtQuick
import Qt5Compat.GraphicalEffects
import Pelicore.Ui

// A section title: a glowing accent bar, a cyan icon, the title in capitals
// and optional trailing content at the right end.
Item {
    id: root
    property string icon: ""
    property string title: ""
    default property alias trailing: trailingHolder.data

    implicitHeight: Math.max(28, trailingHolder.childrenRect.height)
    implicitWidth: row.implicitWidth + trailingHolder.childrenRect.width

    Row {
        id: row
        spacing: 10
        anchors.verticalCenter: parent.verticalCenter
        Item {
            width: 4; height: 22
            anchors.verticalCenter: parent.verticalCenter
            RectangularGlow {
                anchors.fill: bar
                glowRadius: 6
                cornerRadius: 2 + glowRadius
                color: Qt.rgba(PelicorePalette.cyan.r, PelicorePalette.cyan.g, PelicorePalette.cyan.b, 0.55)
            }
            Rectangle {
                id: bar
                anchors.fill: parent
                radius: 2
                gradient: Gradient {
                    GradientStop { position: 0; color: PelicorePalette.cyan }
                    GradientStop { position: 1; color: PelicorePalette.violet }
                }
            }
        }
        PlainText {
            visible: root.icon !== ""
            text: root.icon
            color: PelicorePalette.cyan
            font.pixelSize: 20
            anchors.verticalCenter: parent.verticalCenter
        }
        PlainText {
            text: root.title.toUpperCase()
            color: "white"
            font.pixelSize: 18
            font.weight: Font.Black
            font.letterSpacing: 1.5
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Item {
        id: trailingHolder
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
