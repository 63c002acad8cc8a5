import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Player

// A modal sheet rising from the bottom of the player with the channel's
// recorded programmes. Starts at 70 % of the height and can be dragged
// between 40 % and 92 %; dragging it further down dismisses it.
FocusScope {
    id: sheet
    objectName: "catchupSheet"
    readonly property CatchupController controller: catchup
    property real fraction: 0.7
    signal picked(int row)
    signal dismissed()

    CatchupController {
        id: catchup
        onChosen: (row) => sheet.picked(row)
    }

    // While open the sheet owns every key: nothing reaches the player
    // behind it (no zapping under the sheet), and Back closes only the sheet.
    Keys.onPressed: (event) => { event.accepted = true }
    function handleBack(): bool {
        sheet.dismissed()
        return true
    }
    Component.onCompleted: BackChain.hold(sheet)
    Component.onDestruction: BackChain.release(sheet)

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
        TapHandler { onTapped: sheet.dismissed() }
    }

    Rectangle {
        id: panel
        objectName: "catchupPanel"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: sheet.height * sheet.fraction
        color: PelicorePalette.surface
        radius: 20
        border.color: Qt.rgba(PelicorePalette.cyan.r, PelicorePalette.cyan.g, PelicorePalette.cyan.b, 0.2)
        TapHandler {}

        Item {
            id: grip
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 28
            Rectangle {
                anchors.centerIn: parent
                width: 44
                height: 5
                radius: 3
                color: Qt.rgba(1, 1, 1, 0.35)
            }
            DragHandler {
                id: drag
                target: null
                xAxis.enabled: false
                property real startFraction: 0.7
                onActiveChanged: {
                    if (active) {
                        startFraction = sheet.fraction
                    } else if (startFraction - translation.y / sheet.height < 0.3) {
                        sheet.dismissed()
                    }
                }
                onTranslationChanged: if (active) sheet.fraction = Math.max(0.4, Math.min(0.92,
                                          startFraction - translation.y / sheet.height))
            }
        }

        Row {
            id: header
            anchors { left: parent.left; right: parent.right; top: grip.bottom; leftMargin: 24; rightMargin: 24 }
            spacing: 10
            PlainText {
                text: "\u27F2"
                color: PelicorePalette.cyan
                font.pixelSize: 20
            }
            PlainText {
                objectName: "catchupHeading"
                width: header.width - 40
                text: catchup.heading
                color: "white"
                font.pixelSize: 18
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        Item {
            id: body
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; margins: 24 }

            ProgressSpinner {
                anchors.centerIn: parent
                width: 40
                height: 40
                visible: catchup.loading
                running: visible
            }
            Column {
                anchors.centerIn: parent
                visible: catchup.hasError
                spacing: 12
                PlainText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "\u2601"
                    color: PelicorePalette.errorText
                    font.pixelSize: 36
                }
                PlainText {
                    objectName: "catchupError"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(body.width, 520)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: catchup.error
                    color: "white"
                    font.pixelSize: 15
                }
                PlayerButton {
                    id: retry
                    objectName: "catchupRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    label: qsTr("Retry")
                    size: 38
                    glyphColor: PelicorePalette.cyan
                    onTap: catchup.load()
                }
                onVisibleChanged: if (visible) retry.forceActiveFocus()
            }
            PlainText {
                objectName: "catchupEmpty"
                anchors.centerIn: parent
                visible: catchup.empty && !catchup.hasError
                text: qsTr("No recorded programmes available")
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 16
            }
            ListView {
                id: list
                objectName: "catchupList"
                anchors.fill: parent
                visible: count > 0
                clip: true
                spacing: 8
                model: catchup.programmes
                keyNavigationEnabled: true
                onCountChanged: if (count > 0) {
                    currentIndex = 0
                    forceActiveFocus()
                }
                delegate: Focusable {
                    id: row
                    required property int index
                    required property string title
                    required property string timeLabel
                    width: ListView.view.width
                    height: 54
                    radius: 10
                    focus: ListView.isCurrentItem
                    onTap: catchup.choose(row.index) // qmllint disable unqualified
                    // Right reaches the row's save button, Left comes back.
                    Keys.onRightPressed: saveButton.forceActiveFocus()
                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: PelicorePalette.card
                    }
                    PlainText {
                        id: playIcon
                        anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                        text: "\u25B6"
                        color: PelicorePalette.cyan
                        font.pixelSize: 16
                    }
                    PlainText {
                        anchors { left: playIcon.right; leftMargin: 14; right: timeText.left; rightMargin: 14
                                  verticalCenter: parent.verticalCenter }
                        text: row.title
                        color: "white"
                        font.pixelSize: 16
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    PlayerButton {
                        id: saveButton
                        objectName: "catchupSave_" + row.index
                        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        glyph: "\u2913"
                        tip: qsTr("Save to Downloads")
                        size: 38
                        glyphColor: PelicorePalette.cyan
                        Keys.onLeftPressed: row.forceActiveFocus()
                        onTap: catchup.download(row.index) // qmllint disable unqualified
                    }
                    PlainText {
                        id: timeText
                        anchors { right: saveButton.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                        text: row.timeLabel
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.pixelSize: 14
                    }
                }
            }
        }
    }
}
