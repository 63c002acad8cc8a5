import QtQuick
import QtQuick.Controls
import Pelicore.Ui
import Pelicore.Screens.Downloads

// Every title saved on this PC, newest first. Works without a service.
ArrowFocusScope {
    id: root
    // Not needed: the saved titles play without a service.
    property AppState appState: null
    readonly property DownloadsController controller: downloadsController

    DownloadsController { id: downloadsController }

    Component.onCompleted: {
        downloadsController.open()
        Qt.callLater(root.focusFirst) // qmllint disable
    }
    // From the card at `index`: the card beside, above or below it (Up from
    // the first row: the back button). True when the key was used.
    function moveFrom(index: int, key: int): bool {
        let next = -1
        if (key === Qt.Key_Right)
            next = index + 1
        else if (key === Qt.Key_Left)
            next = index - 1
        else if (key === Qt.Key_Down)
            next = Math.min(grid.count - 1, index + grid.columns)
        else if (key === Qt.Key_Up)
            next = index - grid.columns
        else
            return false
        if (key === Qt.Key_Up && next < 0) {
            if (inProgress.count > 0)
                inProgress.focusLast()
            else
                backButton.forceActiveFocus()
            return true
        }
        if (next < 0 || next >= grid.count || next === index)
            return true
        grid.currentIndex = next
        grid.positionViewAtIndex(next, GridView.Contain)
        const cell = grid.itemAtIndex(next)
        if (cell)
            BackChain.focusInto(cell)
        return true
    }
    // Down from the header: the downloads in progress first, then the saved titles.
    function focusBelowHeader() {
        if (inProgress.count > 0)
            inProgress.focusFirst()
        else
            focusFirst()
    }
    function focusFirst() {
        if (grid.count > 0) {
            grid.currentIndex = 0
            if (grid.currentItem)
                grid.currentItem.forceActiveFocus()
        } else {
            backButton.forceActiveFocus()
        }
    }
    Connections {
        target: downloadsController
        function onLoadedChanged() { Qt.callLater(root.focusFirst) } // qmllint disable
        function onConfirmingDeleteChanged() {
            if (downloadsController.confirmingDelete)
                deleteDialog.open()
        }
    }
    Rectangle { anchors.fill: parent; color: PelicorePalette.bgDeep }
    SciFiBackground { anchors.fill: parent }
    Rectangle { anchors.fill: parent; color: Qt.rgba(0.016, 0.024, 0.055, 0.6) }

    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 22
        height: 56
        Row {
            spacing: 14
            anchors.verticalCenter: parent.verticalCenter
            DownloadButton {
                id: backButton
                objectName: "downloadsBack"
                icon: "←"
                label: ""
                implicitWidth: 46
                anchors.verticalCenter: parent.verticalCenter
                onActivated: downloadsController.back()
                KeyNavigation.right: openFolderButton
                Keys.onDownPressed: root.focusBelowHeader()
            }
            PlainText {
                text: "⇩"
                color: PelicorePalette.cyan
                font.pixelSize: 28
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                PlainText {
                    text: qsTr("Downloads")
                    color: "white"
                    font.pixelSize: 24
                    font.weight: Font.Bold
                }
                PlainText {
                    objectName: "downloadsSummary"
                    text: downloadsController.loaded ? downloadsController.summary : ""
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: 13
                }
            }
        }
        DownloadButton {
            id: openFolderButton
            objectName: "openFolder"
            KeyNavigation.left: backButton
            Keys.onDownPressed: root.focusBelowHeader()
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon: "❐"
            label: qsTr("Open folder")
            onActivated: downloadsController.openFolder()
        }
    }

    // Downloads still running, waiting or paused, above the saved titles.
    InProgressSection {
        id: inProgress
        objectName: "inProgress"
        anchors.top: header.bottom
        anchors.topMargin: visible ? 8 : 0
        anchors.left: parent.left
        anchors.right: parent.right
        onLeaveUp: backButton.forceActiveFocus()
        onLeaveDown: if (grid.count > 0) root.focusFirst()
        onEmptied: root.focusFirst()
    }

    Item {
        id: body
        anchors.top: inProgress.bottom
        anchors.topMargin: inProgress.visible ? 14 : 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ProgressSpinner {
            objectName: "downloadsSpinner"
            anchors.centerIn: parent
            width: 44
            height: 44
            visible: !downloadsController.loaded
            running: visible
        }

        GlassPanel {
            objectName: "downloadsEmpty"
            visible: downloadsController.loaded && downloadsController.empty
            anchors.centerIn: parent
            width: Math.min(520, body.width - 44)
            height: emptyColumn.height + 2 * padding
            padding: 28
            Column {
                id: emptyColumn
                width: parent.width
                spacing: 12
                PlainText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "⇩"
                    color: PelicorePalette.cyan
                    font.pixelSize: 56
                }
                PlainText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Nothing saved yet")
                    color: "white"
                    font.pixelSize: 20
                    font.weight: Font.Bold
                }
                PlainText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTr("In Movies, hover a poster and click its download arrow, right-click it and choose Download, or press D with it selected. In a series, use the arrow beside an episode. Saved titles appear here and play even when the service is slow or down.")
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 14
                }
                PlainText {
                    objectName: "downloadsFolder"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WrapAnywhere
                    text: qsTr("Files are kept in %1").arg(downloadsController.folderPath)
                    color: Qt.rgba(1, 1, 1, 0.45)
                    font.pixelSize: 12
                }
            }
        }

        GridView {
            id: grid
            objectName: "downloadsGrid"
            readonly property real available: width - 44
            readonly property int columns: Math.max(1, Math.ceil((available + 14) / (320 + 14)))
            readonly property real cardWidth: (available - 14 * (columns - 1)) / columns
            anchors.fill: parent
            visible: downloadsController.loaded && !downloadsController.empty
            leftMargin: 22
            rightMargin: 8   // the last column's gap of 14 makes up the 22
            topMargin: 8
            bottomMargin: 8  // likewise below
            cellWidth: cardWidth + 14
            cellHeight: 150 + 14
            clip: true
            keyNavigationEnabled: false
            model: downloadsController.entries
            delegate: FocusScope {
                id: cell
                required property int index
                required property string title
                required property string subtitle
                required property string poster
                required property string detail
                required property string saved
                width: grid.cellWidth // qmllint disable unqualified
                height: grid.cellHeight // qmllint disable unqualified
                // Keys the card and its buttons left: to the neighbouring card.
                Keys.onPressed: (event) => { event.accepted = root.moveFrom(cell.index, event.key) } // qmllint disable unqualified
                DownloadCard {
                    width: grid.cardWidth // qmllint disable unqualified
                    height: 150
                    focus: true
                    index: cell.index
                    title: cell.title
                    subtitle: cell.subtitle
                    poster: cell.poster
                    detail: cell.detail
                    saved: cell.saved
                    onPlay: downloadsController.play(cell.index) // qmllint disable unqualified
                    onReveal: downloadsController.reveal(cell.index) // qmllint disable unqualified
                    onRemove: downloadsController.askDelete(cell.index) // qmllint disable unqualified
                }
            }
        }
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        title: qsTr("Delete this download?")
        text: downloadsController.deleteText
        noLabel: qsTr("Keep")
        yesLabel: qsTr("Delete")
        onAnswer: (yes) => downloadsController.answerDelete(yes)
        // The dialog lets go of the keys when it starts to fade out, not when
        // it has gone: take them back at once, or Back pressed meanwhile is lost.
        onAboutToHide: root.focusFirst()
    }
}
