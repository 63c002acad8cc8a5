import QtQuick
import Qt5Compat.GraphicalEffects
import Pelicore.Ui
import Pelicore.Screens.Series

// One series: cover, name, rating and plot, the seasons as tabs and the
// episodes of the chosen season. Laid out here; every decision is the
// controller's.
ArrowFocusScope {
    id: root
    required property AppState appState
    required property SeriesRequest request
    readonly property SeriesDetailController controller: detail
    // Set once the first episode row has taken the focus.
    property bool rowsFocused: false

    SeriesDetailController {
        id: detail
        appState: root.appState
        request: root.request
    }

    // Keeps the focused control on screen while the arrows walk the column.
    function reveal(item: Item) {
        const y = item.mapToItem(flick.contentItem, 0, 0).y
        if (y < flick.contentY)
            flick.contentY = Math.max(0, y - 20)
        else if (y + item.height > flick.contentY + flick.height)
            flick.contentY = Math.min(flick.contentHeight - flick.height, y + item.height + 20 - flick.height)
    }

    // The first row takes the focus when the list first appears, and again
    // whenever the focused row went with a change of season.
    function rowAdded(index: int, item: Item) {
        // The next episode to watch, or the first.
        if (index !== detail.startRow)
            return
        if (!root.rowsFocused || root.focusLost()) {
            item.forceActiveFocus()
            root.rowsFocused = true
        }
    }
    function focusLost(): bool {
        const focused = root.Window.activeFocusItem
        return !focused || focused === root
    }
    // A season without rows leaves the keys on its tab.
    Connections {
        target: detail
        function onSelectedSeasonChanged() {
            const tab = tabRepeater.itemAt(detail.selectedRow)
            if (tab && detail.seasonEmpty && root.focusLost())
                tab.forceActiveFocus()
        }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: PelicorePalette.bgDeep }
            GradientStop { position: 1; color: PelicorePalette.bgEnd }
        }
    }

    // The title bar: Back and the series name.
    Item {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 64
        PillButton {
            id: backButton
            objectName: "seriesBack"
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Back")
            icon: "←"
            implicitHeight: 38
            onActivated: Navigation.back()
        }
        PlainText {
            objectName: "seriesTitle"
            anchors { left: backButton.right; right: parent.right; verticalCenter: parent.verticalCenter
                      leftMargin: 16; rightMargin: 20 }
            text: detail.name
            color: "white"
            font.pixelSize: 19
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; bottom: parent.bottom }

        ProgressSpinner {
            objectName: "seriesSpinner"
            anchors.centerIn: parent
            width: 44
            height: 44
            visible: detail.loading
            running: visible
        }

        Column {
            id: errorView
            objectName: "seriesError"
            anchors.centerIn: parent
            width: Math.min(body.width - 40, 520)
            visible: !detail.loading && detail.hasError
            spacing: 14
            PlainText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "\u2601"
                color: Qt.rgba(1, 1, 1, 0.4)
                font.pixelSize: 44
            }
            PlainText {
                objectName: "seriesErrorText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: detail.error
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 15
            }
            PillButton {
                id: retryButton
                objectName: "seriesRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Retry")
                icon: "⟳"
                onActivated: detail.load()
            }
            onVisibleChanged: if (visible) retryButton.forceActiveFocus()
        }

        Flickable {
            id: flick
            objectName: "seriesContent"
            anchors.fill: parent
            visible: !detail.loading && !detail.hasError && detail.loaded
            contentHeight: content.implicitHeight + 40
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: content
                x: 20
                y: 20
                width: flick.width - 40
                spacing: 18

                // The header: cover, name, rating, plot.
                Row {
                    width: parent.width
                    spacing: 20
                    Rectangle {
                        id: coverTile
                        width: 150
                        height: 220
                        radius: 12
                        color: PelicorePalette.tile
                        // The picture takes the tile's rounded corners.
                        layer.enabled: true
                        layer.effect: OpacityMask {
                            maskSource: Rectangle { width: 150; height: 220; radius: 12 }
                        }
                        PlainText {
                            anchors.centerIn: parent
                            visible: cover.status !== Image.Ready
                            text: "\u25A3"
                            color: Qt.rgba(1, 1, 1, 0.3)
                            font.pixelSize: 44
                        }
                        WebImage {
                            id: cover
                            objectName: "seriesCover"
                            anchors.fill: parent
                            address: detail.coverUrl
                            // Decoded at the drawn size (the image scales it by the screen's pixel ratio).
                            sourceSize.width: coverTile.width
                            sourceSize.height: coverTile.height
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                            visible: status === Image.Ready
                        }
                    }
                    Column {
                        width: parent.width - coverTile.width - 20
                        spacing: 10
                        PlainText {
                            objectName: "seriesName"
                            width: parent.width
                            text: detail.name
                            color: "white"
                            font.pixelSize: 28
                            font.bold: true
                            wrapMode: Text.Wrap
                        }
                        PlainText {
                            objectName: "seriesRating"
                            visible: detail.rating.length > 0
                            text: "★ " + detail.rating
                            color: PelicorePalette.cyan
                            font.pixelSize: 16
                        }
                        PlainText {
                            objectName: "seriesPlot"
                            width: parent.width
                            visible: detail.plot.length > 0
                            text: detail.plot
                            color: Qt.rgba(1, 1, 1, 0.75)
                            font.pixelSize: 14
                            wrapMode: Text.Wrap
                            lineHeight: 1.15
                        }
                    }
                }

                SeriesNotice {
                    objectName: "noEpisodesNotice"
                    width: parent.width
                    visible: detail.noSeasons
                    icon: NoticeIcon.Inbox
                    heading: qsTr("No episodes found")
                    text: qsTr("The provider lists this title but has no seasons or episodes under it yet. Try again later.")
                }

                // The season tabs, only with two seasons or more.
                Flickable {
                    id: tabStrip
                    objectName: "seasonTabs"
                    // Room around the tabs for the focus glow.
                    x: -8
                    width: parent.width + 16
                    height: 58
                    visible: detail.showTabs
                    contentWidth: tabRow.implicitWidth + 16
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    Row {
                        id: tabRow
                        x: 8
                        y: 8
                        spacing: 10
                        Repeater {
                            id: tabRepeater
                            model: detail.seasons
                            Focusable {
                                id: tab
                                required property int index
                                required property string label
                                required property bool selected
                                required property bool empty
                                objectName: "seasonTab_" + index
                                width: tabLabel.implicitWidth + 36
                                height: 42
                                radius: 21
                                onTap: detail.selectSeason(index) // qmllint disable unqualified
                                onFocusGained: {
                                    const x = tab.x + tabRow.x // qmllint disable unqualified
                                    if (x < tabStrip.contentX) // qmllint disable unqualified
                                        tabStrip.contentX = x - tabRow.x // qmllint disable unqualified
                                    else if (x + tab.width > tabStrip.contentX + tabStrip.width) // qmllint disable unqualified
                                        tabStrip.contentX = x + tab.width + tabRow.x - tabStrip.width // qmllint disable unqualified
                                    root.reveal(tab) // qmllint disable unqualified
                                }
                                Rectangle {
                                    anchors.fill: parent
                                    radius: tab.radius
                                    color: tab.selected ? PelicorePalette.alpha(PelicorePalette.cyan, 0.18)
                                                        : tab.empty ? "transparent" : PelicorePalette.alpha(PelicorePalette.tile, 0.8)
                                    border.width: tab.selected || !tab.empty ? 1 : 0
                                    border.color: tab.selected ? PelicorePalette.cyan : Qt.rgba(1, 1, 1, 0.1)
                                }
                                PlainText {
                                    id: tabLabel
                                    anchors.centerIn: parent
                                    text: tab.label
                                    color: tab.selected ? PelicorePalette.cyan
                                                        : tab.empty ? Qt.rgba(1, 1, 1, 0.35) : Qt.rgba(1, 1, 1, 0.85)
                                    font.pixelSize: 14
                                    font.bold: tab.selected
                                }
                            }
                        }
                    }
                }

                Item {
                    width: parent.width
                    height: Math.max(episodeCount.implicitHeight, seasonDownload.visible ? seasonDownload.height : 0)
                    visible: !detail.noSeasons
                    PlainText {
                        id: episodeCount
                        objectName: "episodeCount"
                        anchors.verticalCenter: parent.verticalCenter
                        text: detail.countText
                        color: Qt.rgba(1, 1, 1, 0.55)
                        font.pixelSize: 13
                    }
                    // Queues every episode of the season in the background downloads.
                    PillButton {
                        id: seasonDownload
                        objectName: "downloadSeason"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !detail.seasonEmpty
                        text: qsTr("Download season")
                        icon: "⤓"
                        onActivated: detail.downloadSeason()
                        onFocusGained: root.reveal(seasonDownload)
                    }
                }

                SeriesNotice {
                    objectName: "emptySeasonNotice"
                    width: parent.width
                    visible: !detail.noSeasons && detail.seasonEmpty
                    icon: NoticeIcon.Hourglass
                    heading: qsTr("Nothing here yet")
                    text: qsTr("The provider has no episodes uploaded for this season yet. Pick another season above.")
                }

                Column {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: detail.episodes
                        onItemAdded: (index, item) => root.rowAdded(index, item)
                        EpisodeRow {
                            objectName: "episodeRow_" + index
                            width: parent ? parent.width : 0
                            onPlay: (row) => detail.play(row) // qmllint disable unqualified
                            onDownload: (row) => detail.download(row) // qmllint disable unqualified
                            onFocusGained: root.reveal(this) // qmllint disable unqualified
                            // Up from the first row goes to the selected season's tab.
                            Keys.onUpPressed: (event) => {
                                const tab = index === 0 && detail.showTabs // qmllint disable unqualified
                                            ? tabRepeater.itemAt(detail.selectedRow) : null // qmllint disable unqualified
                                if (tab)
                                    tab.forceActiveFocus()
                                else
                                    event.accepted = false
                            }
                        }
                    }
                }
            }
        }
    }
}
