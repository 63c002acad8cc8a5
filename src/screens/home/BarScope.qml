import QtQuick

// A row of buttons: Left and Right move along it, Down leaves it.
FocusScope {
    id: scope
    signal leaveDown()
    function contains(item: Item): bool {
        for (let up = item; up; up = up.parent) {
            if (up === scope)
                return true
        }
        return false
    }
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Down) {
            scope.leaveDown()
            event.accepted = true
            return
        }
        const forward = event.key === Qt.Key_Right
        if (!forward && event.key !== Qt.Key_Left)
            return
        event.accepted = true
        const from = scope.Window.activeFocusItem
        let next = from ? from.nextItemInFocusChain(forward) : null
        if (next && next !== from && scope.contains(next) && next.visible)
            next.forceActiveFocus()
    }
}
