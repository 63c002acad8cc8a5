import QtQuick
import QtQuick.Controls
import QtQml.Models
import Pelicore.Ui
import Pelicore.Screens.Catalog

// The catalogue browser: categories and the selected category's grid, in
// the wide Gold layout (list beside grid), the wide Classic layout (category
// page, then the grid alone) or the narrow layout (chips over the grid).
// Every decision is the controller's; this file lays it out and routes keys.
FocusScope {
    id: root
    required property CatalogScaffoldController controller
    required property AppState appState
    property bool active: true
    // Called once with the back handler (returns whether Back was used here).

    readonly property bool wide: width >= 720
    readonly property bool classic: appState ? appState.settings.classicUi : false
    readonly property bool showCategoryList: wide && !(classic && controller.drilledIn)
    readonly property bool showGrid: !wide || !classic || controller.drilledIn
    readonly property real tileExtent: controller.posterGrid ? 132 : 176
    // Set when the first tile should take the focus as soon as it exists.
    property bool tileFocusWanted: true

    function handleBack(): bool {
        return controller.handleBack(categoryList.activeFocus)
    }
    function isInside(item: Item): bool {
        for (let up = item; up; up = up.parent) {
            if (up === root)
                return true
        }
        return false
    }
    function focusSelectedRow() {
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
    function focusTile(index: int) {
        if (index < 0 || index >= grid.count)
            return
        grid.currentIndex = index
        grid.positionViewAtIndex(index, GridView.Contain)
        grid.forceLayout()
        const item = grid.itemAtIndex(index)
        if (item)
            item.forceActiveFocus()
    }
    function focusFirstTile() {
        if (grid.count > 0 && root.showGrid)
            focusTile(0)
    }
    function focusContent() {
        if (grid.count > 0 && root.showGrid)
            focusFirstTile()
        else
            focusSelectedRow()
    }
    // Up from the first row of the grid: the header's sort control (else
    // the search). True when the focus moved.
    function focusHeader(): bool {
        if (!root.wide && chips.count > 0 && root.focusChip())
            return true
        if (sortButton.visible) {
            sortButton.forceActiveFocus()
            return true
        }
        if (wideSearch.visible) {
            wideSearch.input.forceActiveFocus()
            return true
        }
        if (searchToggle.visible) {
            searchToggle.forceActiveFocus()
            return true
        }
        return false
    }
    // Down from the header: the open search field, the chips, the grid.
    function leaveHeaderDown() {
        if (narrowSearch.visible)
            narrowSearch.input.forceActiveFocus()
        else if (root.wide || !root.focusChip())
            root.focusContent()
    }
    // The selected category chip (narrow), else the first.
    function focusChip(): bool {
        let index = 0
        for (let i = 0; i < chips.count; ++i) {
            const chip = chips.itemAtIndex(i)
            if (chip && chip.selected)
                index = i
        }
        chips.positionViewAtIndex(index, ListView.Contain)
        const chip = chips.itemAtIndex(index)
        if (!chip)
            return false
        chip.forceActiveFocus()
        return true
    }
    // The tile holding the keyboard focus, or -1.
    function focusedTile(): int {
        const focused = root.Window.activeFocusItem
        for (let up = focused; up; up = up.parent) {
            if (up.parent === grid.contentItem)
                return grid.currentIndex
        }
        return -1
    }
    // False from a page jump until the window prepares its next frame.
    property bool jumpDrawn: true
    Connections {
        target: root.Window.window
        function onAfterAnimating() { root.jumpDrawn = true }
    }
    // Page and Channel keys: up to four rows at once, stopping where the grid ends.
    function pageJump(down: bool) {
        let index = focusedTile()
        if (index < 0)
            return
        const span = grid.columns
        for (let step = 0; step < 4; ++step) {
            const next = down ? index + span : index - span
            if (next < 0 || next >= grid.count) {
                if (down && step === 0 && next >= grid.count && index >= grid.count - span)
                    controller.requestMore()
                break
            }
            index = next
        }
        if (index !== focusedTile())
            jumpDrawn = false
        focusTile(index)
        // Within two jumps of the end: the next films are asked for now, so a
        // held key finds them there instead of waiting at the end.
        if (down && controller.hasMore && grid.count - index <= 8 * span)
            controller.showMore()
    }
    // The first tile (or, on the classic category page, the selected row)
    // takes the focus when it first appears and nothing else in the screen has it.
    function autofocus() {
        if (!root.tileFocusWanted || !root.active)
            return
        const focused = root.Window.activeFocusItem
        const free = !focused || !root.isInside(focused) || focused === root || root.controller.drilledIn
        if (!free)
            return
        if (root.showGrid && grid.count > 0) {
            root.tileFocusWanted = false
            Qt.callLater(root.focusFirstTile) // qmllint disable
        } else if (!root.showGrid && categoryList.count > 0 && root.controller.selectedRow >= 0) {
            root.tileFocusWanted = false
            Qt.callLater(root.focusSelectedRow) // qmllint disable
        }
    }
    function stepIn() {
        const index = grid.currentIndex
        if (index >= 0 && index + grid.columns < grid.count)
            focusTile(index + grid.columns)
        else if (index >= 0 && index < grid.count - 1)
            focusTile(grid.count - 1)
    }
    function editSearch() {
        if (root.wide)
            wideSearch.beginEditing()
        else if (narrowSearch.visible)
            narrowSearch.beginEditing()
    }
    function restoreCategoryList() {
        const max = Math.max(0, categoryList.contentHeight - categoryList.height)
        categoryList.contentY = Math.max(0, Math.min(controller.savedCategoryOffset, max))
        Qt.callLater(root.focusSelectedRow) // qmllint disable
    }
    function showMenu(row: int, tile: Item, x: real, y: real) {
        if (!controller.posterGrid)
            return
        itemMenu.row = row
        menuEntries.model = controller.menuEntries(row)
        itemMenu.popup(tile, x, y)
    }

    onActiveChanged: controller.active = active
    Component.onCompleted: {
        controller.active = root.active
    }

    Connections {
        target: root.controller
        function onFocusCategoryRowRequested() { root.focusSelectedRow() }
        function onFocusFirstTileRequested() { Qt.callLater(root.focusFirstTile) } // qmllint disable
        function onFocusContentRequested() { Qt.callLater(root.focusContent) } // qmllint disable
        function onStepInRequested() { Qt.callLater(root.stepIn) } // qmllint disable
        function onEditSearchRequested() { Qt.callLater(root.editSearch) } // qmllint disable
        function onUndrilled() { Qt.callLater(root.restoreCategoryList) } // qmllint disable
        function onDrilledInChanged() {
            if (root.controller.drilledIn) {
                root.tileFocusWanted = true
                Qt.callLater(root.autofocus) // qmllint disable
            }
        }
        function onSelectedRowChanged() { Qt.callLater(root.autofocus) } // qmllint disable
        function onSearchTextChanged() {
            if (wideSearch.text !== root.controller.searchText)
                wideSearch.text = root.controller.searchText
            if (narrowSearch.text !== root.controller.searchText)
                narrowSearch.text = root.controller.searchText
        }
    }

    // Keys nothing inside used (wide layout only).
    Keys.onPressed: (event) => {
        if (!root.controller.colourKeys || !root.wide)
            return
        const key = event.key
        if (RemoteKeys.isRed(key)) {
            const row = root.focusedTile()
            if (row >= 0)
                root.controller.toggleFav(row)
        } else if (RemoteKeys.isGreen(key)) {
            root.focusSelectedRow()
        } else if (RemoteKeys.isYellow(key)) {
            root.controller.selectFavorites()
        } else if (RemoteKeys.isBlue(key)) {
            wideSearch.beginEditing()
        } else if (key === Qt.Key_D) {
            const row = root.focusedTile()
            if (row >= 0 && root.controller.hasDownloadControl)
                root.controller.downloadAt(row)
        } else if (RemoteKeys.isPageDown(key) || RemoteKeys.isPageUp(key)) {
            // A held key moves at most once a frame: repeats before the last
            // jump is drawn are dropped, so no work queues up behind the key.
            if (!event.isAutoRepeat || root.jumpDrawn)
                root.pageJump(RemoteKeys.isPageDown(key))
        } else {
            return
        }
        event.accepted = true
    }

    // The classic category page's backdrop.
    AssetImage {
        anchors.fill: parent
        visible: root.wide && root.classic && !root.controller.drilledIn && root.controller.backgroundAsset !== ""
        asset: visible ? root.controller.backgroundAsset : ""
        sourceSize.width: Math.ceil(width)
        sourceSize.height: Math.ceil(height)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0.016, 0.024, 0.055, 0.6)
        }
    }

    // Header: icon and title, sort control, search.
    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        height: 64
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            PlainText {
                anchors.verticalCenter: parent.verticalCenter
                text: root.controller.icon
                font.pixelSize: 24
                color: PelicorePalette.cyan
            }
            PlainText {
                objectName: "catalogTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: root.controller.title
                color: "white"
                font.pixelSize: 22
                font.weight: Font.Bold
            }
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            SortButton {
                id: sortButton
                objectName: "sortButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.controller.sortModes.length > 0
                compact: !root.wide
                modes: root.controller.sortModes
                mode: root.controller.sortMode
                onChanged: (mode) => root.controller.setSort(mode)
                KeyNavigation.right: wideSearch.visible ? wideSearch.input : searchToggle
                Keys.onDownPressed: root.leaveHeaderDown()
            }
            TvField {
                id: wideSearch
                objectName: "searchField"
                visible: root.wide
                width: 320
                anchors.verticalCenter: parent.verticalCenter
                leadingIcon: "⌕"
                hint: root.controller.searchHint
                onTextChanged: root.controller.searchText = text
                // A remote has no Tab: Down goes on to the results; Left at
                // the start of the text reaches the sort control.
                Keys.onDownPressed: root.focusContent()
                Keys.onLeftPressed: (event) => {
                    event.accepted = wideSearch.input.cursorPosition === 0 && sortButton.visible
                    if (event.accepted)
                        sortButton.forceActiveFocus()
                }
            }
            Focusable {
                id: searchToggle
                objectName: "searchToggle"
                visible: !root.wide
                width: 40
                height: 40
                radius: 20
                anchors.verticalCenter: parent.verticalCenter
                onTap: root.controller.narrowSearchOpen = !root.controller.narrowSearchOpen
                KeyNavigation.left: sortButton.visible ? sortButton : null
                Keys.onDownPressed: root.leaveHeaderDown()
                PlainText {
                    anchors.centerIn: parent
                    text: root.controller.narrowSearchOpen ? "✕" : "⌕"
                    color: "white"
                    font.pixelSize: 20
                }
            }
        }
    }

    // Narrow: the search field under the header while open, then the chips.
    TvField {
        id: narrowSearch
        objectName: "narrowSearchField"
        visible: !root.wide && root.controller.narrowSearchOpen
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        height: visible ? implicitHeight : 0
        leadingIcon: "⌕"
        hint: root.controller.searchHint
        onTextChanged: root.controller.searchText = text
        Keys.onDownPressed: root.focusContent()
    }
    ListView {
        id: chips
        objectName: "categoryChips"
        visible: !root.wide
        anchors.top: narrowSearch.bottom
        anchors.topMargin: 6
        anchors.left: parent.left
        anchors.right: parent.right
        height: visible ? 42 : 0
        orientation: ListView.Horizontal
        spacing: 8
        leftMargin: 16
        rightMargin: 16
        clip: true
        model: root.wide ? null : root.controller.categories
        delegate: NeonChip {
            required property int index
            required property var model
            height: 36
            label: model.name
            selected: model.selected
            locked: model.locked
            // qmllint disable unqualified
            onTap: root.controller.openCategory(index, false)
            // Left and Right along the chips, Up to sort and search, Down to the grid.
            KeyNavigation.left: index > 0 ? chips.itemAtIndex(index - 1) : null
            KeyNavigation.right: index < chips.count - 1 ? chips.itemAtIndex(index + 1) : null
            Keys.onUpPressed: sortButton.visible ? sortButton.forceActiveFocus() : searchToggle.forceActiveFocus()
            Keys.onDownPressed: root.focusContent()
            onFocusGained: chips.positionViewAtIndex(index, ListView.Contain)
            // qmllint enable unqualified
        }
        ProgressSpinner {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            visible: root.controller.categoriesLoading
            running: visible
        }
    }

    Item {
        id: body
        anchors.top: root.wide ? header.bottom : chips.bottom
        anchors.topMargin: root.wide ? 0 : 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // The category list: a rail beside the grid, or the classic category page.
        Item {
            id: categoryPanel
            visible: root.showCategoryList
            x: root.classic ? (body.width - width) / 2 : 16
            width: root.classic ? body.width * 0.4 : 230
            height: body.height - 16

            ProgressSpinner {
                anchors.centerIn: parent
                width: 32
                height: 32
                visible: root.controller.categoriesLoading
                running: visible
            }
            ErrorBox {
                objectName: "categoriesError"
                anchors.centerIn: parent
                width: parent.width
                visible: root.controller.categoriesError !== ""
                text: root.controller.categoriesError
                actionText: qsTr("Retry")
                onAction: root.controller.loadCategories()
            }
            LoopList {
                id: categoryLoop
                anchors.fill: parent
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
                    onCountChanged: root.autofocus()
                    // Focus comes back to the selected row, not the last one focused.
                    onActiveFocusChanged: if (!activeFocus) currentIndex = root.controller.selectedRow
                    delegate: CategoryRow {
                        // qmllint disable unqualified
                        width: categoryList.width
                        highContrast: root.appState ? root.appState.settings.readableChips : false
                        onTap: root.controller.openCategory(index, true)
                        rightAction: function() { if (root.showGrid) root.focusContent() }
                        onFocusGained: categoryList.currentIndex = index
                        // qmllint enable unqualified
                    }
                }
            }
        }

        // The selected category's items.
        Item {
            id: itemArea
            visible: root.showGrid
            x: root.showCategoryList ? categoryPanel.x + categoryPanel.width + 8 : 0
            width: body.width - x
            height: body.height

            Row {
                id: captionRow
                x: 16
                height: 28
                spacing: 8
                visible: root.controller.itemsState === CatalogScaffoldController.Grid
                PlainText {
                    objectName: "caption"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.controller.caption
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 13
                }
                ProgressSpinner {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    visible: root.controller.loadingMore
                    running: visible
                }
            }
            ProgressSpinner {
                objectName: "itemsSpinner"
                anchors.centerIn: parent
                width: 40
                height: 40
                visible: root.controller.itemsState === CatalogScaffoldController.Spinner
                running: visible
            }
            ErrorBox {
                objectName: "itemsError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 460)
                visible: root.controller.itemsState === CatalogScaffoldController.Failed
                text: root.controller.itemsError
                actionText: qsTr("Retry")
                onAction: root.controller.retryItems()
            }
            Column {
                objectName: "emptyState"
                anchors.centerIn: parent
                spacing: 14
                visible: root.controller.itemsState === CatalogScaffoldController.Empty
                PlainText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.controller.emptyForSearch ? "⊘" : "☐"
                    color: Qt.rgba(1, 1, 1, 0.35)
                    font.pixelSize: 44
                }
                PlainText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.controller.emptyText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 15
                }
                PillButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: root.controller.drilledIn
                    icon: "←"
                    text: qsTr("Choose another category")
                    onActivated: root.controller.undrill()
                }
            }

            LoopList {
                id: gridLoop
                anchors.fill: parent
                anchors.topMargin: captionRow.height + 4
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                visible: root.controller.itemsState === CatalogScaffoldController.Grid
                view: grid
                span: grid.columns
                pastEndAction: function() { return root.controller.requestMore() }
                // Narrow, the bottom navigation is below the grid: Down leaves.
                wrapToStart: root.wide
                GridView {
                    id: grid
                    objectName: "catalogGrid"
                    anchors.fill: parent
                    // Columns for the keys: tiles never wider than their extent.
                    readonly property int columns: Math.max(1, Math.min(16, Math.ceil(width / root.tileExtent)))
                    cellWidth: Math.floor(width / columns)
                    cellHeight: root.controller.posterGrid ? Math.round((cellWidth - 12) / 0.6) + 12
                                                           : Math.round((cellWidth - 12) / 0.95) + 12
                    topMargin: 6
                    bottomMargin: root.wide ? 16 : 96
                    clip: true
                    focus: true
                    keyNavigationEnabled: true
                    reuseItems: true
                    // Up from the first row goes to the header above the grid.
                    Keys.onUpPressed: (event) => { event.accepted = currentIndex < columns && root.focusHeader() }
                    model: root.controller.items
                    delegate: root.controller.posterGrid ? posterTile : logoTile
                    // Scrolled to the end by the user: more, as Down on the last row would.
                    onAtYEndChanged: if (atYEnd && moving && root.controller.hasMore) root.controller.showMore()
                    onCountChanged: root.autofocus()
                }
            }
        }
    }

    Component {
        id: posterTile
        PosterTile {
            // qmllint disable unqualified
            width: grid.cellWidth - 12
            height: grid.cellHeight - 12
            icon: root.controller.icon
            favoriteControl: root.controller.hasFavoriteControl
            downloadControl: root.controller.hasDownloadControl
            leftAction: index % grid.columns === 0 && root.showCategoryList ? function() { root.focusSelectedRow() } : null
            onFocusGained: grid.currentIndex = index
            onTap: root.controller.openItem(index)
            onFavoriteTapped: root.controller.toggleFavQuiet(index)
            onDownloadTapped: root.controller.downloadAt(index)
            onMenuRequested: (x, y) => root.showMenu(index, this, x, y)
            // qmllint enable unqualified
        }
    }
    Component {
        id: logoTile
        LogoTile {
            // qmllint disable unqualified
            width: grid.cellWidth - 12
            height: grid.cellHeight - 12
            icon: root.controller.icon
            leftAction: index % grid.columns === 0 && root.showCategoryList ? function() { root.focusSelectedRow() } : null
            onFocusGained: grid.currentIndex = index
            onTap: root.controller.openItem(index)
            // qmllint enable unqualified
        }
    }

    Menu {
        id: itemMenu
        // Owns the keys while open and gives the focus back (BackChain).
        onAboutToShow: BackChain.hold(itemMenu)
        onAboutToHide: BackChain.release(itemMenu)
        objectName: "itemMenu"
        property int row: -1
    }
    Instantiator {
        id: menuEntries
        model: []
        delegate: PlainMenuItem {
            required property var modelData
            text: modelData.text
            // qmllint disable unqualified
            onTriggered: root.controller.chooseMenuEntry(itemMenu.row, modelData.value)
            // qmllint enable unqualified
        }
        onObjectAdded: (index, object) => itemMenu.insertItem(index, object)
        onObjectRemoved: (index, object) => itemMenu.removeItem(object)
    }
}
