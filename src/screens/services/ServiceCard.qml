import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Services

// One saved service: kind tile, name with its badge, address, and the
// copy-MAC, Edit and Remove buttons (a spinner while it connects).
FocusableCard {
    id: card
    required property string displayName
    required property string subtitle
    required property string badge
    required property string icon
    // The palette colour the kind of service is shown in, by name.
    required property string accent
    required property string mac
    required property bool connecting
    property bool active: false
    readonly property color accentColour: PelicorePalette[accent]

    signal editClicked()
    signal removeClicked()

    height: 76
    radius: 16
    Accessible.role: Accessible.Button
    Accessible.name: displayName

    Rectangle {
        anchors.fill: parent
        color: PelicorePalette.alpha(PelicorePalette.card, 0.85)
        border.width: 1
        border.color: card.active ? PelicorePalette.cyan : PelicorePalette.alpha(card.accentColour, 0.25)
        radius: card.radius
    }
    Rectangle {
        id: tile
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 46
        height: 46
        radius: 12
        color: PelicorePalette.alpha(card.accentColour, 0.18)
        border.width: 1
        border.color: PelicorePalette.alpha(card.accentColour, 0.6)
        PlainText {
            anchors.centerIn: parent
            text: card.icon
            color: card.accentColour
            font.pixelSize: 24
        }
    }
    Column {
        anchors.left: tile.right
        anchors.leftMargin: 14
        anchors.right: actions.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Row {
            width: parent.width
            spacing: 8
            PlainText {
                objectName: "cardName"
                width: Math.min(implicitWidth, parent.width - badge.width - 8)
                text: card.displayName
                color: "white"
                font.pixelSize: 15
                font.weight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Rectangle {
                id: badge
                width: badgeText.implicitWidth + 12
                height: 18
                radius: 6
                color: PelicorePalette.alpha(card.accentColour, 0.18)
                anchors.verticalCenter: parent.verticalCenter
                PlainText {
                    id: badgeText
                    anchors.centerIn: parent
                    text: card.badge
                    color: card.accentColour
                    font.pixelSize: 10
                    font.weight: Font.Bold
                    font.letterSpacing: 1
                }
            }
        }
        PlainText {
            width: parent.width
            text: card.subtitle
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 12
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        ProgressSpinner {
            objectName: "cardSpinner"
            visible: card.connecting
            running: card.connecting
            width: 24
            height: 24
            anchors.verticalCenter: parent.verticalCenter
        }
        CopyMacButton {
            visible: !card.connecting && card.mac !== ""
            mac: card.mac
            compact: true
            anchors.verticalCenter: parent.verticalCenter
        }
        IconButton {
            objectName: "cardEdit"
            visible: !card.connecting
            glyph: "✎"
            tip: qsTr("Edit")
            onTap: card.editClicked()
        }
        IconButton {
            objectName: "cardRemove"
            visible: !card.connecting
            glyph: "✕"
            tip: qsTr("Remove")
            tint: PelicorePalette.red
            onTap: card.removeClicked()
        }
    }

    component IconButton: Focusable {
        id: iconButton
        property string glyph
        property string tip
        property color tint: Qt.rgba(1, 1, 1, 0.75)
        width: 34
        height: 34
        radius: 10
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        Accessible.role: Accessible.Button
        Accessible.name: tip
        PlainToolTip {
            target: iconButton
            shown: hover.hovered
            text: iconButton.tip
        }
        HoverHandler { id: hover }
        PlainText {
            anchors.centerIn: parent
            text: iconButton.glyph
            color: iconButton.tint
            font.pixelSize: 17
        }
    }
}
