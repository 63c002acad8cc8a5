import QtQuick
import Pelicore.Ui

// One channel: in the list a row with the number badge and the name, in the
// rail the badge above the name. High-contrast chips use the set-top-box row
// style without a focus ring.
FocusableCard {
    id: card
    required property int index
    required property string displayName
    required property int number
    required property bool favorite
    property bool rail: false
    property bool highContrast: true
    readonly property var rowStyle: PelicoreTheme.stbRow(activeFocus, 10)
    readonly property color textColor: highContrast ? (activeFocus ? "#0A1020" : "#FFFFFF")
                                                    : (activeFocus ? "#FFFFFF" : "#D0D6E0")

    radius: 10
    ring: !highContrast
    scale: activeFocus ? 1.03 : 1.0

    Rectangle {
        anchors.fill: parent
        radius: card.radius
        visible: card.highContrast
        gradient: Gradient {
            GradientStop { position: 0; color: card.rowStyle.gradientTop }
            GradientStop { position: 1; color: card.rowStyle.gradientBottom }
        }
        border.width: card.rowStyle.borderWidth
        border.color: card.rowStyle.borderColor
    }
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        visible: !card.highContrast
        gradient: Gradient {
            GradientStop { position: 0; color: card.activeFocus ? "#1D2A44" : "#141C2E" }
            GradientStop { position: 1; color: card.activeFocus ? "#121B2E" : "#0B111E" }
        }
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }

    component Badge: Rectangle {
        id: badge
        required property int number
        required property bool highContrast
        width: 58
        height: 24
        radius: 6
        color: highContrast ? PelicorePalette.blue : Qt.rgba(0.16, 0.91, 1, 0.10)
        border.width: highContrast ? 0 : 1
        border.color: PelicorePalette.cyan
        PlainText {
            anchors.centerIn: parent
            text: badge.highContrast ? String(badge.number) : qsTr("CH %1").arg(badge.number)
            color: badge.highContrast ? "#FFFFFF" : PelicorePalette.cyan
            font.pixelSize: 12
            font.weight: Font.Bold
        }
    }

    // In the list.
    Row {
        visible: !card.rail
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 10
        Badge {
            objectName: "numberBadge"
            visible: card.number > 0
            anchors.verticalCenter: parent.verticalCenter
            number: card.number
            highContrast: card.highContrast
        }
        PlainText {
            width: parent.width - (card.number > 0 ? 68 : 0) - (card.favorite ? 24 : 0)
            anchors.verticalCenter: parent.verticalCenter
            text: card.displayName
            elide: Text.ElideRight
            maximumLineCount: 1
            color: card.textColor
            font.pixelSize: 15
            font.weight: card.activeFocus ? Font.DemiBold : Font.Normal
        }
        PlainText {
            visible: card.favorite
            anchors.verticalCenter: parent.verticalCenter
            text: "★"
            color: card.highContrast && card.activeFocus ? "#B8860B" : "#FFD54A"
            font.pixelSize: 14
        }
    }

    // In the rail.
    Column {
        visible: card.rail
        anchors.centerIn: parent
        width: parent.width - 10
        spacing: 4
        Badge {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: card.number > 0
            number: card.number
            highContrast: card.highContrast
        }
        PlainText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: (card.favorite ? "★ " : "") + card.displayName
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            color: card.textColor
            font.pixelSize: 12
            font.weight: card.activeFocus ? Font.DemiBold : Font.Normal
        }
    }
}
