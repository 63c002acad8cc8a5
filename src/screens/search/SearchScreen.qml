import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Search

// One field, then the results as rows: channels, movies, series, each a
// horizontal list of tiles. Down from the field goes into the rows, Up
// from the first row back to the field.
FocusScope {
    id: root
    required property AppState appState
    readonly property SearchController controller: searchController

    function focusField() {
        field.beginEditing()
    }
    function focusRow(row: int) {
        if (row < 0 || row >= rowList.count) {
            root.focusField()
            return
        }
        rowList.currentIndex = row
        rowList.positionViewAtIndex(row, ListView.Contain)
        rowList.forceLayout()
        const item = rowList.itemAtIndex(row)
        if (item)
            item.focusTiles() // qmllint disable
    }

    Component.onCompleted: Qt.callLater(root.focusField) // qmllint disable

    SearchController {
        id: searchController
        appState: root.appState
    }

    Rectangle { anchors.fill: parent; color: PelicorePalette.bgDeep }
    SciFiBackground { anchors.fill: parent }
    Rectangle { anchors.fill: parent; color: Qt.rgba(0.016, 0.024, 0.055, 0.6) }

    Column {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        spacing: 14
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
                text: qsTr("SEARCH")
                color: "white"
                font.pixelSize: 18
                font.weight: Font.Bold
                font.letterSpacing: 2
            }
        }
        TvField {
            id: field
            objectName: "searchAllField"
            width: Math.min(parent.width, 720)
            leadingIcon: "⌕"
            hint: qsTr("Channels, movies, series…")
            onTextChanged: root.controller.query = text
            Keys.onDownPressed: root.focusRow(0)
        }
    }

    ProgressSpinner {
        anchors.centerIn: parent
        width: 40
        height: 40
        visible: root.controller.loading
        running: visible
    }
    ErrorBox {
        objectName: "searchError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 460)
        visible: !root.controller.loading && root.controller.error !== ""
        text: root.controller.error
        actionText: qsTr("Retry")
        onAction: root.controller.load()
    }
    PlainText {
        objectName: "searchMessage"
        anchors.horizontalCenter: parent.horizontalCenter
        y: header.y + header.height + 60
        visible: text !== ""
        text: root.controller.message
        color: Qt.rgba(1, 1, 1, 0.6)
        font.pixelSize: 16
    }

    ListView {
        id: rowList
        objectName: "searchRows"
        anchors.top: header.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 24
        clip: true
        spacing: 18
        model: root.controller.results
        // qmllint disable unqualified
        delegate: FocusScope {
            id: resultRow
            required property int index
            required property string heading
            required property string kind
            required property var tiles
            required property int count
            readonly property bool poster: kind !== "channel" && kind !== "programme"
            width: rowList.width
            height: 34 + tileList.height
            function focusTiles() {
                const at = Math.max(0, Math.min(tileList.currentIndex, tileList.count - 1))
                tileList.currentIndex = at
                tileList.positionViewAtIndex(at, ListView.Contain)
                const item = tileList.itemAtIndex(at)
                if (item)
                    item.forceActiveFocus()
            }
            PlainText {
                text: resultRow.heading + "  ·  " + resultRow.count
                color: "white"
                font.pixelSize: 17
                font.weight: Font.Bold
            }
            ListView {
                id: tileList
                objectName: "searchTiles_" + resultRow.kind
                y: 30
                width: parent.width
                height: resultRow.poster ? 210 : 96
                orientation: ListView.Horizontal
                spacing: 12
                clip: true
                model: resultRow.tiles
                keyNavigationEnabled: true
                delegate: FocusableCard {
                    id: card
                    required property int index
                    required property var modelData
                    objectName: "searchTile_" + resultRow.kind + "_" + index
                    width: resultRow.poster ? 140 : 200
                    height: tileList.height - 6
                    y: 3
                    radius: 10
                    Accessible.name: card.modelData.title
                    onFocusGained: tileList.currentIndex = index
                    onTap: root.controller.activate(resultRow.index, card.index)
                    Keys.onUpPressed: (event) => { root.focusRow(resultRow.index - 1); event.accepted = true }
                    Keys.onDownPressed: (event) => {
                        if (resultRow.index + 1 < rowList.count)
                            root.focusRow(resultRow.index + 1)
                        event.accepted = true
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: PelicorePalette.card
                    }
                    WebImage {
                        id: picture
                        anchors.fill: parent
                        anchors.margins: resultRow.poster ? 0 : 18
                        anchors.bottomMargin: resultRow.poster ? 0 : 34
                        address: card.modelData.picture
                        sourceSize.width: Math.ceil(width)
                        sourceSize.height: Math.ceil(height)
                        fillMode: resultRow.poster ? Image.PreserveAspectCrop : Image.PreserveAspectFit
                        asynchronous: true
                    }
                    Rectangle {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: 44
                        radius: 10
                        color: Qt.rgba(0.016, 0.024, 0.055, 0.8)
                        Column {
                            anchors.fill: parent
                            anchors.margins: 6
                            PlainText {
                                width: parent.width
                                text: card.modelData.title
                                color: "white"
                                font.pixelSize: 13
                                font.weight: Font.Bold
                                elide: Text.ElideRight
                            }
                            PlainText {
                                width: parent.width
                                text: card.modelData.subtitle
                                color: Qt.rgba(1, 1, 1, 0.6)
                                font.pixelSize: 11
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
}
