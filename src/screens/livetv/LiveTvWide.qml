import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Catalog
import Pelicore.Screens.LiveTv

// The live TV browser of wide windows. Every decision is the controller's;
// this file lays it out, plays the preview's picture and routes the keys.
FocusScope {
    id: root
    required property AppState appState
    property bool active: true
    // Called once with the back handler (returns whether Back was used here).
    readonly property LiveTvWideController controller: screenController

    readonly property bool classic: appState ? appState.settings.classicUi : true
    readonly property bool asList: appState ? appState.settings.channelsAsList : true
    readonly property bool inWindow: appState ? appState.settings.previewInWindow : false
    readonly property bool highContrast: appState ? appState.settings.readableChips : true
    readonly property bool categoryPage: classic && !controller.drilledIn
    readonly property bool showCategoryList: !(classic && controller.drilledIn)
    readonly property bool showChannels: !categoryPage
    readonly property bool hasPicture: controller.preview.showsPicture
    readonly property var channelView: asList ? channelList : channelRail
    // The framed window the picture goes to, when the preview is in a window.
    property Item videoSlot: null
    // The first card should take the focus as soon as it can (it may not be
    // built yet when asked).
    property bool cardFocusWanted: false

    function handleBack(): bool {
        return controller.handleBack(categoryList.activeFocus)
    }
    function focusSelectedRow() {
        root.cardFocusWanted = false
        const row = controller.selectedRow
        if (row < 0 || !root.showCategoryList)
            return
        categoryList.currentIndex = row
        categoryList.positionViewAtIndex(row, ListView.Contain)
        categoryList.forceLayout()
        const item = categoryList.itemAtIndex(row)
        if (item)
            item.forceActiveFocus()
    }
    function focusCard(index: int): bool {
        const view = root.channelView
        if (!root.showChannels || index < 0 || index >= view.count)
            return false
        view.currentIndex = index
        view.positionViewAtIndex(index, ListView.Contain)
        view.forceLayout()
        const item = view.itemAtIndex(index)
        if (!item || !item.visible)
            return false
        item.forceActiveFocus()
        return item.activeFocus
    }
    function focusFirstCard() {
        if (!root.active)
            return
        if (root.focusCard(0))
            root.cardFocusWanted = false
        else if (root.categoryPage)
            root.focusSelectedRow()
        else
            root.cardFocusWanted = true
    }
    function retryCardFocus() {
        if (root.cardFocusWanted)
            Qt.callLater(root.focusFirstCard) // qmllint disable
    }
    function restoreCategoryList() {
        const max = Math.max(0, categoryList.contentHeight - categoryList.height)
        categoryList.contentY = Math.max(0, Math.min(controller.savedCategoryOffset, max))
        Qt.callLater(root.focusSelectedRow) // qmllint disable
    }
    // Scrolls the channel to about a third into the view, then focuses it.
    function returnTo(index: int) {
        const view = root.channelView
        view.forceLayout()
        if (root.asList) {
            const max = Math.max(0, view.contentHeight - view.height)
            view.contentY = controller.returnScroll(max, view.height, view.count, index)
        } else {
            const max = Math.max(0, view.contentWidth - view.width)
            view.contentX = controller.returnScroll(max, view.width, view.count, index)
        }
        Qt.callLater(function() { // qmllint disable
            if (!root.focusCard(index))
                root.controller.returnFocusFailed()
        })
    }

    function claimSlot(frame: Item, shown: bool) {
        if (shown)
            root.videoSlot = frame
        else if (root.videoSlot === frame)
            root.videoSlot = null
        root.placeVideo()
    }
    function placeVideo() {
        const slot = root.videoSlot
        if (root.inWindow && slot) {
            const p = slot.mapToItem(root, 1, 1)
            previewVideo.x = p.x
            previewVideo.y = p.y
            previewVideo.width = slot.width - 2
            previewVideo.height = slot.height - 2
        } else {
            previewVideo.x = 0
            previewVideo.y = 0
            previewVideo.width = root.width
            previewVideo.height = root.height
        }
    }

    onWidthChanged: placeVideo()
    onHeightChanged: placeVideo()
    onInWindowChanged: placeVideo()
    onActiveChanged: controller.active = active
    Component.onCompleted: {
        controller.active = root.active
        // Channels that were in before the view was built.
        if (!root.controller.loading && root.active)
            Qt.callLater(root.focusFirstCard) // qmllint disable
    }

    LiveTvWideController {
        id: screenController
        appState: root.appState
    }

    Connections {
        target: root.controller
        function onFocusFirstCardRequested() { Qt.callLater(root.focusFirstCard) } // qmllint disable
        function onFocusCategoryRowRequested() { root.focusSelectedRow() }
        function onEditSearchRequested() { Qt.callLater(search.beginEditing) } // qmllint disable
        function onUndrilled() { Qt.callLater(root.restoreCategoryList) } // qmllint disable
        function onReturnToRequested(index: int) {
            Qt.callLater(root.returnTo, index) // qmllint disable
        }
        function onSearchTextChanged() {
            if (search.text !== root.controller.searchText)
                search.text = root.controller.searchText
        }
    }

    // Colour keys nothing inside used.
    Keys.onPressed: (event) => {
        const key = event.key
        if (RemoteKeys.isRed(key))
            root.controller.toggleFavorite()
        else if (RemoteKeys.isGreen(key))
            root.focusSelectedRow()
        else if (RemoteKeys.isYellow(key))
            root.controller.openFavorites()
        else if (RemoteKeys.isBlue(key))
            search.beginEditing()
        else if (RemoteKeys.isGuide(key))
            Navigation.openGuide()
        else {
            event.accepted = false
            return
        }
        event.accepted = true
    }

    // ---- background
    Rectangle {
        anchors.fill: parent
        color: PelicorePalette.bgDeep
    }
    // The one picture of the preview engine (libmpv draws one surface per
    // engine): full-bleed behind everything, or over the frame's area.
    Loader {
        id: previewVideo
        objectName: "previewVideo"
        active: root.controller.preview.engine !== null
        visible: root.hasPicture && !root.categoryPage && (!root.inWindow || root.videoSlot !== null)
        z: root.inWindow ? 1 : 0
        sourceComponent: VideoView {
            engine: root.controller.preview.engine // qmllint disable unqualified
            fit: VideoView.Cover
        }
    }
    // Dark from the left edge, and towards the bottom, so text stays readable.
    Rectangle {
        anchors.fill: parent
        visible: !root.categoryPage && !root.inWindow
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Qt.rgba(0.016, 0.024, 0.055, 0.95) }
            GradientStop { position: 0.45; color: Qt.rgba(0.016, 0.024, 0.055, 0.55) }
            GradientStop { position: 1.0; color: Qt.rgba(0.016, 0.024, 0.055, 0.0) }
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: !root.categoryPage && !root.inWindow
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0.016, 0.024, 0.055, 0.0) }
            GradientStop { position: 0.55; color: Qt.rgba(0.016, 0.024, 0.055, 0.15) }
            GradientStop { position: 1.0; color: Qt.rgba(0.016, 0.024, 0.055, 0.92) }
        }
    }
    AssetImage {
        objectName: "categoryBackdrop"
        anchors.fill: parent
        visible: root.categoryPage
        asset: visible ? "qrc:/img/tv-bg.jpg" : ""
        sourceSize.width: Math.ceil(width)
        sourceSize.height: Math.ceil(height)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }
    // The line had no room for the preview: said where the picture would be.
    PreviewRefusal {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: 40
        anchors.topMargin: 90
        width: Math.min(420, parent.width / 3)
        z: 2
        preview: root.controller.preview
        visible: !root.categoryPage && root.controller.preview.refusal !== ""
    }

    // ---- header
    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        height: 68
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Rectangle {
                width: 4
                height: 26
                radius: 2
                color: PelicorePalette.cyan
                anchors.verticalCenter: parent.verticalCenter
            }
            PlainText {
                objectName: "liveTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("LIVE TV")
                color: "white"
                font.pixelSize: 22
                font.weight: Font.Bold
                font.letterSpacing: 2
            }
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            PillButton {
                objectName: "liveGuideButton"
                anchors.verticalCenter: parent.verticalCenter
                icon: "▤"
                text: qsTr("TV guide")
                onActivated: Navigation.openGuide()
            }
            SortButton {
                objectName: "sortButton"
                anchors.verticalCenter: parent.verticalCenter
                modes: root.controller.sortModes
                mode: root.controller.sortMode
                onChanged: (mode) => root.controller.setSort(mode)
            }
            TvField {
                id: search
                objectName: "searchField"
                width: 340
                anchors.verticalCenter: parent.verticalCenter
                leadingIcon: "⌕"
                hint: qsTr("Search Live TV…")
                onTextChanged: root.controller.searchText = text
                // A remote has no Tab: Down and OK go on to the results.
                Keys.onDownPressed: root.focusFirstCard()
                onSubmit: root.focusFirstCard()
            }
        }
    }

    // ---- body
    Item {
        id: body
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 24
        anchors.rightMargin: 24

        ProgressSpinner {
            anchors.centerIn: parent
            width: 40
            height: 40
            visible: root.controller.loading
            running: visible
        }
        ErrorBox {
            objectName: "loadError"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 460)
            visible: !root.controller.loading && root.controller.error !== ""
            text: root.controller.error
            actionText: qsTr("Retry")
            onAction: root.controller.load()
        }

        // Categories: a column beside the channels, or the classic category page.
        LoopList {
            id: categoryPanel
            visible: root.showCategoryList && !root.controller.loading && root.controller.error === ""
            x: root.categoryPage ? (body.width - width) / 2 : 0
            width: root.categoryPage ? body.width * 0.4 : 260
            height: body.height - 20
            view: categoryList
            wrapToEnd: true
            ListView {
                id: categoryList
                objectName: "categoryList"
                anchors.fill: parent
                model: root.controller.categories
                spacing: 4
                clip: true
                focus: true
                keyNavigationEnabled: true
                onContentYChanged: root.controller.categoryOffset = contentY
                // Focus comes back to the selected row, not the last one focused.
                onActiveFocusChanged: if (!activeFocus) currentIndex = root.controller.selectedRow
                delegate: CategoryRow {
                    objectName: "categoryRow_" + index
                    // qmllint disable unqualified
                    width: categoryList.width
                    highContrast: root.highContrast
                    onTap: root.controller.openCategory(index)
                    rightAction: function() { root.controller.openCategory(index) }
                    onFocusGained: categoryList.currentIndex = index
                    // qmllint enable unqualified
                }
            }
        }

        // Channels and the focused channel's info.
        Item {
            id: channelArea
            visible: root.showChannels && !root.controller.loading && root.controller.error === ""
            x: root.showCategoryList ? categoryPanel.width + 20 : 0
            width: body.width - x
            height: body.height
            // Up that the cards leave (first card, any rail card) reaches the
            // search above them, as in the catalogues.
            Keys.onUpPressed: search.input.forceActiveFocus()

            Column {
                objectName: "emptyCategory"
                anchors.centerIn: parent
                spacing: 14
                visible: channelList.count === 0
                TvIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    off: true
                }
                PlainText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("No channels in this category")
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 15
                }
                PillButton {
                    objectName: "chooseCategory"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: root.classic && root.controller.drilledIn
                    icon: "←"
                    text: qsTr("Choose another category")
                    onActivated: root.controller.undrill()
                }
            }

            // List mode: the channel list, then the window pane or the info.
            LoopList {
                id: listLoop
                visible: root.asList && channelList.count > 0
                width: 320
                height: parent.height - 20
                view: channelList
                ListView {
                    id: channelList
                    objectName: "channelList"
                    anchors.fill: parent
                    model: root.controller.channels
                    spacing: 6
                    clip: true
                    focus: true
                    keyNavigationEnabled: true
                    onCountChanged: root.retryCardFocus()
                    onHeightChanged: root.retryCardFocus()
                    delegate: ChannelNameCard {
                        objectName: "channelCard_" + index
                        // qmllint disable unqualified
                        width: channelList.width - 12
                        x: 6
                        height: 52
                        rail: false
                        highContrast: root.highContrast
                        leftAction: function() { root.focusSelectedRow() }
                        onFocusGained: {
                            root.cardFocusWanted = false
                            channelList.currentIndex = index
                            root.controller.onChannelFocused(index)
                        }
                        onTap: root.controller.openChannel(index)
                        // qmllint enable unqualified
                    }
                }
            }
            Flickable {
                objectName: "listInfo"
                onContentYChanged: root.placeVideo()
                visible: root.asList && channelList.count > 0
                x: listLoop.width + 24
                width: parent.width - x
                height: parent.height - 20
                contentHeight: listPane.height
                clip: true
                Column {
                    id: listPane
                    width: parent.width
                    spacing: 16
                    Loader {
                        active: root.inWindow
                        visible: active
                        sourceComponent: PreviewWindow {
                            // qmllint disable unqualified
                            height: Math.min(Math.min(Math.max(channelArea.height - 200, 120), channelArea.height),
                                             (listPane.width - 24) * 9 / 16)
                            width: height * 16 / 9
                            // qmllint enable unqualified
                        }
                    }
                    ChannelInfo {
                        width: parent.width
                        headingFirst: true
                        epgColumns: root.inWindow ? 3 : 1
                    }
                }
            }

            // Rail mode: the info (with the framed preview) above the rail.
            Item {
                id: railInfo
                visible: !root.asList && channelRail.count > 0
                width: parent.width
                height: parent.height - 14 - 85 - 20
                Row {
                    visible: root.inWindow
                    anchors.fill: parent
                    spacing: 20
                    PreviewWindow {
                        id: railWindow
                        width: Math.min(railInfo.height * 16 / 9, (railInfo.width - 24) * 0.7)
                    }
                    Flickable {
                        width: railInfo.width - railWindow.width - 20
                        height: railInfo.height
                        contentHeight: railWindowInfo.height
                        clip: true
                        ChannelInfo {
                            id: railWindowInfo
                            width: parent.width
                            headingFirst: true
                            narrowEpg: true
                        }
                    }
                }
                ChannelInfo {
                    visible: !root.inWindow
                    anchors.bottom: parent.bottom
                    width: parent.width
                    headingFirst: false
                }
            }
            LoopList {
                id: railLoop
                visible: !root.asList && channelRail.count > 0
                vertical: false
                y: railInfo.height + 14
                width: parent.width
                height: 85
                view: channelRail
                ListView {
                    id: channelRail
                    objectName: "channelRail"
                    anchors.fill: parent
                    orientation: ListView.Horizontal
                    model: root.asList ? null : root.controller.channels
                    spacing: 10
                    clip: true
                    focus: true
                    keyNavigationEnabled: true
                    onCountChanged: root.retryCardFocus()
                    onWidthChanged: root.retryCardFocus()
                    delegate: ChannelNameCard {
                        objectName: "railCard_" + index
                        // qmllint disable unqualified
                        width: 92
                        height: 77
                        y: 4
                        rail: true
                        highContrast: root.highContrast
                        leftAction: index === 0 ? function() { root.focusSelectedRow() } : null
                        onFocusGained: {
                            root.cardFocusWanted = false
                            channelRail.currentIndex = index
                            root.controller.onChannelFocused(index)
                        }
                        onTap: root.controller.openChannel(index)
                        // qmllint enable unqualified
                    }
                }
            }
        }
    }

    // The focused channel: LIVE, its name and number, and the guide.
    // qmllint disable unqualified
    component ChannelInfo: Column {
        id: info
        property bool headingFirst: root.asList
        property int epgColumns: 1
        property bool narrowEpg: false
        spacing: 12
        visible: root.controller.hasFocusedChannel
        EpgBlock {
            visible: !info.headingFirst && (count > 0 || failure.length > 0)
            width: parent.width
            model: root.controller.epg
            columns: info.epgColumns
            narrow: info.narrowEpg
        }
        Column {
            id: heading
            width: Math.min(parent.width, 720)
            spacing: 6
            Row {
                spacing: 8
                Rectangle {
                    width: 10
                    height: 10
                    radius: 5
                    color: PelicorePalette.red
                    anchors.verticalCenter: parent.verticalCenter
                }
                PlainText {
                    text: qsTr("LIVE")
                    color: PelicorePalette.red
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    font.letterSpacing: 1.5
                }
            }
            PlainText {
                objectName: "focusedName"
                width: parent.width
                text: root.controller.focusedName
                color: "white"
                font.pixelSize: 34
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
            }
            PlainText {
                visible: root.controller.focusedNumber > 0
                text: qsTr("Channel %1").arg(root.controller.focusedNumber)
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 15
            }
        }
        EpgBlock {
            visible: info.headingFirst && (count > 0 || failure.length > 0)
            width: parent.width
            model: root.controller.epg
            columns: info.epgColumns
            narrow: info.narrowEpg
        }
    }

    // The preview in a rounded frame, or a TV icon while there is no picture.
    component PreviewWindow: Rectangle {
        id: frame
        height: width * 9 / 16
        radius: 12
        color: root.hasPicture ? "transparent" : "#05070D"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.18)
        z: 2
        onVisibleChanged: root.claimSlot(frame, visible)
        onXChanged: root.placeVideo()
        onYChanged: root.placeVideo()
        onWidthChanged: root.placeVideo()
        onHeightChanged: root.placeVideo()
        Component.onCompleted: root.claimSlot(frame, visible)
        Component.onDestruction: root.claimSlot(frame, false)
        TvIcon {
            anchors.centerIn: parent
            visible: !root.hasPicture
            width: Math.max(32, frame.width / 8)
            height: width * 0.83
        }
    }
    // qmllint enable unqualified
}
