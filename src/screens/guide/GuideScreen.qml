import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Catalog
import Pelicore.Screens.Guide

// The programme grid: categories at the left, channels as rows, time from
// left to right, the focused programme in the header with the channel's
// preview. Narrow windows get a list of channels with now and next.
FocusScope {
    id: root
    required property AppState appState
    property bool active: true
    readonly property GuideController controller: guideController
    readonly property bool narrow: width < 720
    readonly property bool highContrast: appState ? appState.settings.readableChips : true
    readonly property int rowHeight: 58
    readonly property int channelColumn: narrow ? 0 : 230

    function focusGrid() {
        if (root.narrow)
            narrowList.forceActiveFocus()
        else
            gridKeys.forceActiveFocus()
    }
    function focusCategories() {
        const row = Math.max(0, controller.selectedRow)
        categoryList.currentIndex = row
        categoryList.positionViewAtIndex(row, ListView.Contain)
        categoryList.forceLayout()
        const item = categoryList.itemAtIndex(row)
        if (item)
            item.forceActiveFocus()
    }
    function rowsPerPage(): int {
        return Math.max(1, Math.floor(rowList.height / root.rowHeight))
    }
    function reportVisible() {
        const step = root.narrow ? 70 : root.rowHeight
        const view = root.narrow ? narrowList : rowList
        const first = Math.floor(view.contentY / step)
        controller.setVisibleRows(first, first + Math.ceil(view.height / step))
    }

    onActiveChanged: controller.active = active
    // The grid and the narrow list are different items: the keys follow.
    onNarrowChanged: if (gridKeys.activeFocus || narrowList.activeFocus) Qt.callLater(root.focusGrid) // qmllint disable
    Component.onCompleted: {
        controller.active = root.active
        Qt.callLater(root.focusGrid) // qmllint disable
    }

    // The Record key on the focused programme: a choice, then record or schedule.
    function openRecordChoice() {
        if (!guideRecorder.request())
            return
        const dialog = recordChoiceComponent.createObject(root, {
            choices: guideRecorder.choices(),
            programme: controller.focusedTitle,
            when: controller.focusedTime + (controller.focusedChannel !== "" ? "   ·   " + controller.focusedChannel : "")
        }) as GuideRecordChoice
        if (!dialog)
            return
        dialog.picked.connect((key) => {
            guideRecorder.choose(key)
            dialog.destroy()
            root.focusGrid()
        })
        dialog.dismissed.connect(() => {
            dialog.destroy()
            root.focusGrid()
        })
        dialog.forceActiveFocus()
    }
    Component {
        id: recordChoiceComponent
        GuideRecordChoice { anchors.fill: parent }
    }
    GuideRecorder {
        id: guideRecorder
        controller: guideController
    }

    GuideController {
        id: guideController
        appState: root.appState
        viewSpan: root.narrow ? 7200 : Math.max(1, Math.round((root.width - root.channelColumn - 300) / 180)) * 1800
    }

    Connections {
        target: root.controller
        function onFocusGridRequested() { Qt.callLater(root.focusGrid) } // qmllint disable
        function onFocusChanged() {
            const view = root.narrow ? narrowList : rowList
            if (root.controller.focusRow >= 0) {
                view.currentIndex = root.controller.focusRow
                view.positionViewAtIndex(root.controller.focusRow, ListView.Contain)
            }
        }
    }

    Keys.onPressed: (event) => {
        if (RemoteKeys.isGreen(event.key)) {
            root.focusCategories()
            event.accepted = true
        }
    }

    Rectangle { anchors.fill: parent; color: PelicorePalette.bgDeep }
    SciFiBackground { anchors.fill: parent }
    Rectangle { anchors.fill: parent; color: Qt.rgba(0.016, 0.024, 0.055, 0.7) }

    // ---- header: the focused programme and the channel's preview
    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        height: root.narrow ? 110 : 190

        Column {
            anchors.left: parent.left
            anchors.right: previewFrame.visible ? previewFrame.left : parent.right
            anchors.rightMargin: 20
            spacing: 6
            Row {
                spacing: 12
                Rectangle {
                    width: 4
                    height: 22
                    radius: 2
                    color: PelicorePalette.cyan
                    anchors.verticalCenter: parent.verticalCenter
                }
                PlainText {
                    objectName: "guideTitle"
                    text: qsTr("TV GUIDE")
                    color: "white"
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    font.letterSpacing: 2
                    anchors.verticalCenter: parent.verticalCenter
                }
                PlainText {
                    text: root.controller.dayText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 15
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            PlainText {
                objectName: "focusedTitle"
                width: parent.width
                text: root.controller.focusedTitle
                color: "white"
                font.pixelSize: root.narrow ? 22 : 30
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            PlainText {
                objectName: "focusedTime"
                width: parent.width
                text: root.controller.focusedTime + (root.controller.focusedChannel !== "" ? "   ·   " + root.controller.focusedChannel : "")
                color: PelicorePalette.cyan
                font.pixelSize: 16
                elide: Text.ElideRight
            }
            PlainText {
                objectName: "focusedDescription"
                width: parent.width
                visible: !root.narrow && text !== ""
                text: root.controller.focusedDescription
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 14
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Row {
                visible: !root.narrow
                width: parent.width
                spacing: 18
                PlainText {
                    id: okHint
                    objectName: "focusedHint"
                    width: Math.min(implicitWidth, parent.width - (recordHint.visible ? recordHint.width + parent.spacing : 0))
                    elide: Text.ElideRight
                    text: root.controller.focusedAction === "live" ? qsTr("OK: watch live")
                        : root.controller.focusedAction === "catchup" ? qsTr("OK: watch from the archive")
                        : root.controller.focusedAction === "reminder"
                            ? (root.controller.focusedReminder ? qsTr("OK: remove the reminder") : qsTr("OK: remind me when it starts"))
                        : ""
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 14
                }
                // What the Record key does here, beside what OK does.
                Row {
                    id: recordHint
                    objectName: "recordHint"
                    visible: recordHintText.text !== ""
                    spacing: 6
                    Rectangle {
                        width: 9
                        height: 9
                        radius: 4.5
                        color: PelicorePalette.red
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    PlainText {
                        id: recordHintText
                        objectName: "recordHintText"
                        text: guideRecorder.hint === "record" ? qsTr("R: record")
                            : guideRecorder.hint === "stop" ? qsTr("R: stop recording")
                            : guideRecorder.hint === "unschedule" ? qsTr("Set to record · R: cancel it")
                            : ""
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.pixelSize: 14
                    }
                }
            }
            PlainText {
                visible: !root.narrow
                // Kept left of the preview, however long the translation.
                width: parent.width
                elide: Text.ElideRight
                text: qsTr("Home: back to now   ·   Green: categories   ·   Page Up/Down: a screen of channels")
                color: Qt.rgba(1, 1, 1, 0.45)
                font.pixelSize: 12
            }
        }
        Rectangle {
            id: previewFrame
            objectName: "guidePreview"
            visible: !root.narrow && (root.controller.preview.engine !== null || root.controller.preview.refusal !== "")
            anchors.right: parent.right
            anchors.top: parent.top
            height: parent.height
            width: height * 16 / 9
            radius: 10
            color: "#05070D"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.18)
            clip: true
            PlainText {
                anchors.centerIn: parent
                visible: !root.controller.preview.showsPicture && root.controller.preview.refusal === ""
                text: "◉"
                color: Qt.rgba(1, 1, 1, 0.3)
                font.pixelSize: 40
            }
            Loader {
                anchors.fill: parent
                anchors.margins: 1
                active: previewFrame.visible && root.controller.preview.engine !== null
                sourceComponent: VideoView {
                    engine: root.controller.preview.engine // qmllint disable unqualified
                    fit: VideoView.Cover
                }
            }
            PreviewRefusal {
                anchors.centerIn: parent
                width: parent.width - 24
                preview: root.controller.preview
            }
        }
    }

    // ---- body
    Item {
        id: body
        anchors.top: header.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.rightMargin: 20

        ProgressSpinner {
            anchors.centerIn: parent
            width: 40
            height: 40
            visible: root.controller.loading
            running: visible
        }
        ErrorBox {
            objectName: "guideError"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 460)
            visible: !root.controller.loading && root.controller.error !== ""
            text: root.controller.error
            actionText: qsTr("Retry")
            onAction: root.controller.load()
        }

        LoopList {
            id: categoryPanel
            visible: !root.narrow && !root.controller.loading && root.controller.error === ""
            width: 200
            height: body.height - 16
            view: categoryList
            wrapToEnd: true
            ListView {
                id: categoryList
                objectName: "guideCategories"
                anchors.fill: parent
                model: root.controller.categories
                spacing: 4
                clip: true
                keyNavigationEnabled: true
                onActiveFocusChanged: if (!activeFocus) currentIndex = root.controller.selectedRow
                delegate: CategoryRow {
                    objectName: "guideCategory_" + index
                    // qmllint disable unqualified
                    width: categoryList.width
                    highContrast: root.highContrast
                    onTap: root.controller.openCategory(index)
                    rightAction: function() { root.focusGrid() }
                    onFocusGained: {
                        categoryList.currentIndex = index
                        root.controller.selectCategory(index)
                    }
                    // qmllint enable unqualified
                }
            }
        }

        // The grid.
        FocusScope {
            id: gridKeys
            objectName: "guideGrid"
            visible: !root.narrow && !root.controller.loading && root.controller.error === ""
            x: categoryPanel.width + 16
            width: body.width - x
            height: body.height
            readonly property real timeWidth: width - root.channelColumn

            Keys.onPressed: (event) => {
                const c = root.controller
                const key = event.key
                let used = true
                if (key === Qt.Key_Left) {
                    if (!c.moveLeft())
                        root.focusCategories()
                } else if (key === Qt.Key_Right) {
                    c.moveRight()
                } else if (key === Qt.Key_Up) {
                    c.moveUp()
                } else if (key === Qt.Key_Down) {
                    c.moveDown()
                } else if (RemoteKeys.isPageUp(key)) {
                    c.pageUp(root.rowsPerPage())
                } else if (RemoteKeys.isPageDown(key)) {
                    c.pageDown(root.rowsPerPage())
                } else if (key === Qt.Key_Home) {
                    c.focusNow()
                } else if (RemoteKeys.isCardSelect(key)) {
                    c.activate()
                } else if (RemoteKeys.isRecord(key)) {
                    root.openRecordChoice()
                } else {
                    used = false
                }
                event.accepted = used
            }

            // The focus ring of the grid as a whole, so focus is never invisible.
            Rectangle {
                anchors.fill: parent
                color: "transparent"
                radius: 8
                border.width: gridKeys.activeFocus ? 0 : 1
                border.color: Qt.rgba(1, 1, 1, 0.08)
            }

            // Time marks.
            Item {
                id: ruler
                x: root.channelColumn
                width: gridKeys.timeWidth
                height: 28
                Repeater {
                    model: root.controller.timeMarks
                    // qmllint disable unqualified
                    delegate: Item {
                        id: mark
                        required property var modelData
                        x: mark.modelData.position * ruler.width
                        height: ruler.height
                        width: 80
                        Rectangle { width: 1; height: 10; y: 18; color: Qt.rgba(1, 1, 1, 0.3) }
                        PlainText {
                            x: 6
                            text: mark.modelData.text
                            color: Qt.rgba(1, 1, 1, 0.75)
                            font.pixelSize: 13
                        }
                    }
                    // qmllint enable unqualified
                }
            }

            ListView {
                id: rowList
                objectName: "guideRows"
                y: ruler.height + 4
                width: parent.width
                height: parent.height - y - 8
                clip: true
                model: root.controller.rows
                interactive: true
                highlightFollowsCurrentItem: false
                reuseItems: true
                onContentYChanged: root.reportVisible()
                onHeightChanged: root.reportVisible()
                // qmllint disable unqualified
                delegate: Item {
                    id: rowItem
                    required property int index
                    required property var number
                    required property string name
                    required property string logo
                    required property bool focused
                    required property bool loading
                    required property var blocks
                    width: rowList.width
                    height: root.rowHeight
                    Rectangle {
                        width: root.channelColumn - 8
                        height: parent.height - 6
                        radius: 8
                        color: rowItem.focused ? Qt.rgba(0.16, 0.91, 1, 0.14) : PelicorePalette.alpha(PelicorePalette.card, 0.8)
                        Row {
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            spacing: 10
                            PlainText {
                                width: 34
                                anchors.verticalCenter: parent.verticalCenter
                                text: rowItem.number > 0 ? rowItem.number : ""
                                color: Qt.rgba(1, 1, 1, 0.6)
                                font.pixelSize: 14
                            }
                            WebImage {
                                width: 40
                                height: 30
                                anchors.verticalCenter: parent.verticalCenter
                                address: rowItem.logo
                                fillMode: Image.PreserveAspectFit
                                asynchronous: true
                                sourceSize.width: 80
                                sourceSize.height: 60
                            }
                            PlainText {
                                width: parent.width - 34 - 40 - 30
                                anchors.verticalCenter: parent.verticalCenter
                                text: rowItem.name
                                color: "white"
                                font.pixelSize: 15
                                font.weight: rowItem.focused ? Font.Bold : Font.Normal
                                elide: Text.ElideRight
                            }
                        }
                    }
                    Item {
                        id: lane
                        x: root.channelColumn
                        width: gridKeys.timeWidth
                        height: parent.height - 6
                        MouseArea {
                            anchors.fill: parent
                            onClicked: (mouse) => {
                                root.controller.focusAt(rowItem.index, mouse.x / lane.width)
                                gridKeys.forceActiveFocus()
                            }
                            onDoubleClicked: root.controller.activate()
                        }
                        PlainText {
                            visible: rowItem.blocks.length === 0
                            anchors.verticalCenter: parent.verticalCenter
                            x: 12
                            text: rowItem.loading ? qsTr("Loading…") : ""
                            color: Qt.rgba(1, 1, 1, 0.4)
                            font.pixelSize: 13
                        }
                        Repeater {
                            model: rowItem.blocks
                            delegate: Rectangle {
                                id: block
                                required property var modelData
                                readonly property bool isFocused: modelData.focused && gridKeys.activeFocus
                                x: modelData.position * lane.width + 1
                                width: Math.max(2, modelData.width * lane.width - 3)
                                height: lane.height
                                radius: 6
                                color: isFocused ? (root.highContrast ? PelicorePalette.cyan : Qt.rgba(0.16, 0.91, 1, 0.3))
                                     : modelData.kind === "live" ? Qt.rgba(0.6, 0.42, 1, 0.28)
                                     : modelData.kind === "past" ? Qt.rgba(1, 1, 1, 0.05)
                                     : Qt.rgba(1, 1, 1, 0.1)
                                border.width: modelData.focused ? 2 : 0
                                border.color: PelicorePalette.cyan
                                // Set to record (or recording now): a red dot at its start.
                                Rectangle {
                                    objectName: "recordMark"
                                    visible: block.modelData.recording === true
                                    x: 7
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 10
                                    height: 10
                                    radius: 5
                                    color: PelicorePalette.red
                                    border.width: 1
                                    border.color: Qt.rgba(1, 1, 1, 0.7)
                                }
                                PlainText {
                                    anchors.fill: parent
                                    anchors.leftMargin: block.modelData.recording === true ? 22 : 8
                                    anchors.rightMargin: 6
                                    verticalAlignment: Text.AlignVCenter
                                    text: (block.modelData.reminder ? "◉ " : "") + block.modelData.title
                                    color: block.isFocused && root.highContrast ? PelicorePalette.bgDeep
                                         : block.modelData.kind === "past" ? Qt.rgba(1, 1, 1, 0.6) : "white"
                                    font.pixelSize: 14
                                    font.italic: !block.modelData.real
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                }
            }
            // qmllint enable unqualified
            // The line at "now".
            Rectangle {
                objectName: "nowLine"
                visible: root.controller.nowPosition >= 0 && root.controller.nowPosition <= 1
                x: root.channelColumn + root.controller.nowPosition * gridKeys.timeWidth - 1
                y: ruler.y + 14
                width: 2
                height: parent.height - y
                color: PelicorePalette.red
            }
        }

        // Narrow windows: channel, now and next.
        ListView {
            id: narrowList
            objectName: "guideList"
            readonly property int rowStep: 70
            visible: root.narrow && !root.controller.loading && root.controller.error === ""
            anchors.fill: parent
            clip: true
            model: root.controller.rows
            keyNavigationEnabled: false
            onContentYChanged: root.reportVisible()
            Keys.onPressed: (event) => {
                const c = root.controller
                if (event.key === Qt.Key_Up)
                    event.accepted = c.moveUp()
                else if (event.key === Qt.Key_Down)
                    event.accepted = c.moveDown()
                else if (RemoteKeys.isPageUp(event.key))
                    event.accepted = c.pageUp(Math.max(1, Math.floor(height / rowStep)))
                else if (RemoteKeys.isPageDown(event.key))
                    event.accepted = c.pageDown(Math.max(1, Math.floor(height / rowStep)))
                else if (RemoteKeys.isCardSelect(event.key)) {
                    c.focusNow()
                    c.activate()
                    event.accepted = true
                } else if (RemoteKeys.isRecord(event.key)) {
                    c.focusNow()
                    root.openRecordChoice()
                    event.accepted = true
                }
            }
            // qmllint disable unqualified
            delegate: Rectangle {
                id: narrowRow
                required property int index
                required property string name
                required property bool focused
                required property string nowTitle
                required property string nextTitle
                width: narrowList.width
                height: narrowList.rowStep - 6
                radius: 8
                color: focused && narrowList.activeFocus ? Qt.rgba(0.16, 0.91, 1, 0.2) : PelicorePalette.alpha(PelicorePalette.card, 0.8)
                border.width: focused ? 2 : 0
                border.color: PelicorePalette.cyan
                Column {
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 2
                    PlainText {
                        width: parent.width
                        text: narrowRow.name
                        color: "white"
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                    }
                    PlainText {
                        width: parent.width
                        text: qsTr("Now: %1").arg(narrowRow.nowTitle !== "" ? narrowRow.nowTitle : "—")
                        color: PelicorePalette.cyan
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }
                    PlainText {
                        width: parent.width
                        text: qsTr("Next: %1").arg(narrowRow.nextTitle !== "" ? narrowRow.nextTitle : "—")
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        root.controller.focusAt(narrowRow.index, 0)
                        root.controller.focusNow()
                        root.controller.activate()
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
