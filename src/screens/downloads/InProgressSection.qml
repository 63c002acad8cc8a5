import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Downloads

// The downloads not yet saved, above the saved titles: each with its
// progress, speed and time left, and pause, resume and cancel. Runs in the
// program-wide queue, so they go on while the user browses elsewhere.
Column {
    id: root
    readonly property int count: queue.count
    // At most this many rows show at once; the list scrolls for the rest.
    property int shownRows: 3
    spacing: 8
    visible: queue.count > 0
    height: visible ? implicitHeight : 0

    // Up from the first row, Down from the last: the screen moves on.
    signal leaveUp()
    signal leaveDown()
    // The focus was on a row and the last row went.
    signal emptied()

    // Every change of the queue builds the rows again: the focus a row's
    // button had goes back to the same place instead of being lost.
    property int focusedIndex: 0
    property bool focusedCancel: false
    property bool refocus: false
    Connections {
        target: queue
        function onModelAboutToBeReset() { root.refocus = list.activeFocus }
        function onModelReset() {
            if (root.refocus)
                Qt.callLater(root.restoreFocus) // qmllint disable
        }
    }
    // Lost: on nothing, on the emptied list, or on a container above this
    // section. Focus that went on elsewhere (another screen) is left alone.
    function focusLost(): bool {
        const item = root.Window.activeFocusItem
        if (!item || list.activeFocus)
            return true
        for (let p = root.parent; p; p = p.parent) {
            if (p === item)
                return true
        }
        return false
    }
    function restoreFocus() {
        refocus = false
        if (!focusLost())
            return
        if (queue.count > 0)
            focusRow(focusedIndex, focusedCancel)
        else
            root.emptied()
    }

    // The focus on a row's Pause/Resume button (or its Cancel), kept in view.
    function focusRow(index: int, cancel: bool) {
        if (queue.count === 0)
            return
        const i = Math.max(0, Math.min(queue.count - 1, index))
        list.positionViewAtIndex(i, ListView.Contain)
        const row = list.itemAtIndex(i)
        if (row)
            row.focusButton(cancel) // qmllint disable type
    }
    function focusFirst() { focusRow(0, false) }
    function focusLast() { focusRow(queue.count - 1, false) }
    // Up and Down go row by row in the same column, then leave the section.
    function step(index: int, down: bool, cancel: bool) {
        const next = index + (down ? 1 : -1)
        if (next < 0)
            root.leaveUp()
        else if (next >= queue.count)
            root.leaveDown()
        else
            focusRow(next, cancel)
    }

    DownloadQueueListModel { id: queue }

    PlainText {
        objectName: "inProgressHeading"
        x: 22
        text: qsTr("In progress")
        color: "white"
        font.pixelSize: 17
        font.weight: Font.Bold
    }

    ListView {
        id: list
        objectName: "inProgressList"
        x: 22
        width: root.width - 44
        height: Math.min(queue.count, root.shownRows) * 84 - 8
        spacing: 8
        clip: true
        interactive: contentHeight > height
        keyNavigationEnabled: false
        model: queue
        delegate: Rectangle {
            id: row
            required property int index
            required property string title
            required property string subtitle
            required property string queueState
            required property string stateText
            required property real progress
            required property string facts
            required property bool canPause
            required property bool canResume
            objectName: "inProgressRow" + index
            width: list.width // qmllint disable unqualified
            height: 76
            radius: 14
            color: Qt.rgba(1, 1, 1, row.activeFocus || pauseButton.activeFocus || cancelButton.activeFocus ? 0.10 : 0.06)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.10)
            // A focused row's buttons are always in view.
            function reveal() { list.positionViewAtIndex(row.index, ListView.Contain) } // qmllint disable unqualified
            function focusButton(cancel: bool) { (cancel ? cancelButton : pauseButton).forceActiveFocus() }

            Column {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: buttons.left
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                Row {
                    spacing: 8
                    width: parent.width
                    PlainText {
                        text: row.title
                        color: "white"
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                        width: Math.min(implicitWidth, parent.width * 0.5)
                    }
                    PlainText {
                        visible: row.subtitle !== ""
                        text: row.subtitle
                        color: Qt.rgba(1, 1, 1, 0.55)
                        font.pixelSize: 13
                        elide: Text.ElideRight
                        width: Math.min(implicitWidth, parent.width * 0.45)
                        anchors.baseline: parent.children[0].baseline
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 6
                    radius: 3
                    color: Qt.rgba(1, 1, 1, 0.10)
                    Rectangle {
                        objectName: "inProgressBar"
                        width: parent.width * Math.max(0, row.progress)
                        height: parent.height
                        radius: 3
                        color: row.queueState === "failed" ? PelicorePalette.red
                             : row.queueState === "running" ? PelicorePalette.cyan
                             : Qt.rgba(1, 1, 1, 0.45)
                        Behavior on width { NumberAnimation { duration: 350 } }
                    }
                }
                PlainText {
                    objectName: "inProgressFacts"
                    width: parent.width
                    elide: Text.ElideRight
                    text: row.facts
                    color: row.queueState === "failed" ? PelicorePalette.red
                         : row.queueState === "running" ? PelicorePalette.cyan : Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 12
                }
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                DownloadButton {
                    id: pauseButton
                    objectName: row.canPause ? "pauseDownload" : "resumeDownload"
                    icon: row.canPause ? "❚❚" : "▶"
                    label: row.canPause ? qsTr("Pause") : qsTr("Resume")
                    buttonStyle: row.canPause ? "plain" : "primary"
                    implicitHeight: 40
                    onFocusGained: { row.reveal(); root.focusedIndex = row.index; root.focusedCancel = false } // qmllint disable unqualified
                    onActivated: row.canPause ? queue.pause(row.index) : queue.resume(row.index) // qmllint disable unqualified
                    KeyNavigation.right: cancelButton
                    Keys.onUpPressed: root.step(row.index, false, false) // qmllint disable unqualified
                    Keys.onDownPressed: root.step(row.index, true, false) // qmllint disable unqualified
                }
                DownloadButton {
                    id: cancelButton
                    objectName: "cancelDownload"
                    icon: "✕"
                    label: qsTr("Cancel")
                    buttonStyle: "danger"
                    implicitHeight: 40
                    onFocusGained: { row.reveal(); root.focusedIndex = row.index; root.focusedCancel = true } // qmllint disable unqualified
                    onActivated: queue.cancel(row.index) // qmllint disable unqualified
                    KeyNavigation.left: pauseButton
                    Keys.onUpPressed: root.step(row.index, false, true) // qmllint disable unqualified
                    Keys.onDownPressed: root.step(row.index, true, true) // qmllint disable unqualified
                }
            }
        }
    }
}
