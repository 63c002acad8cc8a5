pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pelicore.Ui
import Pelicore.Screens.Player

// The audio and subtitle tracks of the playing stream: Up and Down move, OK
// picks the track (the picker stays open, so audio and subtitles can both be
// chosen), Back closes it. The rows are the engine's list.
ModalPopup {
    id: picker
    objectName: "trackPicker"
    required property PlayerExtras extras

    function show() {
        open()
    }
    // The focusable part of row `i`, or null.
    function buttonAt(i: int): Item {
        const row = rows.itemAt(i)
        return row ? row.rowButton : null // qmllint disable
    }
    function focusFirst() {
        const button = buttonAt(Math.max(0, picker.extras.tracks.currentAudioRow))
        if (button)
            button.forceActiveFocus()
    }

    dim: true
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }
    parent: Overlay.overlay
    width: Math.min(560, parent ? parent.width - 32 : 560)
    x: parent ? (parent.width - width) / 2 : 0
    padding: 20
    contentHeight: content.implicitHeight
    height: Math.min(contentHeight + topPadding + bottomPadding, parent ? parent.height - 32 : 600)
    y: parent ? (parent.height - height) / 2 : 0
    onOpened: focusFirst()

    background: Rectangle {
        radius: 18
        color: PelicorePalette.surface
        border.width: 1
        border.color: Qt.rgba(PelicorePalette.cyan.r, PelicorePalette.cyan.g, PelicorePalette.cyan.b, 0.45)
    }

    contentItem: Flickable { // qmllint disable deferred-property-id
        id: flick
        clip: true
        contentHeight: content.implicitHeight
        interactive: contentHeight > height
        Column {
            id: content
            width: flick.width
            spacing: 6
            Keys.onPressed: (event) => {
                event.accepted = false
                if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                    let focused = -1
                    for (let i = 0; i < rows.count; ++i)
                        if (picker.buttonAt(i) && picker.buttonAt(i).activeFocus)
                            focused = i
                    const next = focused + (event.key === Qt.Key_Down ? 1 : -1)
                    if (focused >= 0 && next >= 0 && next < rows.count) {
                        const item = picker.buttonAt(next)
                        item.forceActiveFocus()
                        const y = item.mapToItem(content, 0, 0).y
                        if (y < flick.contentY)
                            flick.contentY = y
                        else if (y + item.height > flick.contentY + flick.height)
                            flick.contentY = y + item.height - flick.height
                    }
                    event.accepted = true
                }
            }
            PlainText {
                text: qsTr("AUDIO AND SUBTITLES")
                color: PelicorePalette.cyan
                font.pixelSize: 12
                font.weight: Font.Bold
                font.letterSpacing: 2
                bottomPadding: 6
            }
            Repeater {
                id: rows
                model: picker.extras.tracks
                delegate: Column {
                    id: entry
                    required property int index
                    required property string kind
                    required property string label
                    required property bool selected
                    required property bool firstOfKind
                    width: content.width
                    spacing: 4
                    readonly property Item rowButton: button
                    PlainText {
                        visible: entry.firstOfKind
                        topPadding: entry.index > 0 ? 8 : 0
                        text: entry.kind === "audio" ? qsTr("Audio") : qsTr("Subtitles")
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 13
                        font.bold: true
                    }
                    Focusable {
                        id: button
                        objectName: "trackRow" + entry.index
                        width: entry.width
                        height: 44
                        radius: 10
                        onTap: picker.extras.selectRow(entry.index)
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 12
                            spacing: 12
                            Rectangle {
                                width: 18; height: 18; radius: 9
                                anchors.verticalCenter: parent.verticalCenter
                                color: "transparent"
                                border.width: 2
                                border.color: entry.selected ? PelicorePalette.cyan : Qt.rgba(1, 1, 1, 0.5)
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 8; height: 8; radius: 4
                                    visible: entry.selected
                                    color: PelicorePalette.cyan
                                }
                            }
                            PlainText {
                                width: button.width - 54
                                text: entry.label
                                color: "white"
                                font.pixelSize: 15
                                font.bold: entry.selected
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                }
            }
        }
    }
}
