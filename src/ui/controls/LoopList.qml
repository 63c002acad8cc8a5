import QtQuick

// Wrap-around arrow navigation for the list or grid inside it. It never takes
// focus itself; it only sees the keys the focused item and the view left
// unhandled. "Next" at the end goes to the first item (unless `pastEndAction`
// deals with it); "previous" in the first row goes to the last item when
// `wrapToEnd` is on.
Item {
    id: root
    property bool vertical: true
    // The ListView or GridView inside (they share no QML base type with
    // count and itemAtIndex).
    property var view: null
    // Returns the index of the focused item, or -1. The default finds the
    // view's delegate that holds the active focus.
    property var currentIndexFunction: null
    property int itemCount: view ? view.count : 0
    // Items per row: 1 for a list, the number of columns for a grid.
    property int span: 1
    // Called for "next" at the end; returns true when it dealt with the key.
    property var pastEndAction: null
    property bool wrapToEnd: false
    // Whether "next" at the end goes to the first item; off, the key is
    // passed on (to leave the list for what is below it).
    property bool wrapToStart: true

    activeFocusOnTab: false

    function currentIndex() {
        if (typeof currentIndexFunction === "function")
            return root.currentIndexFunction.call(root)
        if (!view || !root.Window.window)
            return -1
        let item = root.Window.window.activeFocusItem
        while (item && item.parent !== view.contentItem)
            item = item.parent
        if (!item)
            return -1
        return view.indexAt(item.x + item.width / 2, item.y + item.height / 2)
    }

    Keys.onPressed: (event) => {
        const next = vertical ? Qt.Key_Down : Qt.Key_Right
        const previous = vertical ? Qt.Key_Up : Qt.Key_Left
        event.accepted = false
        if (event.key !== next && event.key !== previous)
            return
        const index = currentIndex()
        if (itemCount <= 1 || index < 0)
            return
        if (event.key === previous) {
            if (wrapToEnd && index < span) {
                goToLast()
                event.accepted = true
            }
            return
        }
        if (index >= itemCount - span) {
            if (typeof pastEndAction === "function" && pastEndAction() === true) {
                event.accepted = true
                return
            }
            if (!wrapToStart)
                return
            goToFirst()
            event.accepted = true
        }
    }

    function goToFirst() {
        if (!view)
            return
        const scrolled = vertical ? view.contentY > view.originY : view.contentX > view.originX
        if (!view.itemAtIndex(0) && scrolled)
            view.positionViewAtBeginning()
        focusWithRetries(0, 4)
    }

    function goToLast() {
        if (!view || itemCount < 1)
            return
        const last = itemCount - 1
        if (!view.itemAtIndex(last) && !(vertical ? view.atYEnd : view.atXEnd))
            view.positionViewAtEnd()
        focusWithRetries(last, 4)
    }

    // Focus the item at `index` once it is built; try again after each of the
    // next frames, `attempts` times in all.
    function focusWithRetries(index, attempts) {
        const item = view ? view.itemAtIndex(index) : null
        if (item) {
            view.currentIndex = index
            view.positionViewAtIndex(index, vertical ? ListView.Contain : ListView.Contain)
            item.forceActiveFocus()
            return
        }
        if (attempts <= 1 || !root.Window.window)
            return
        const window = root.Window.window
        const retry = function() {
            window.frameSwapped.disconnect(retry)
            root.focusWithRetries(index, attempts - 1)
        }
        window.frameSwapped.connect(retry)
        window.requestUpdate()
    }
}
