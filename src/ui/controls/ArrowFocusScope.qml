import QtQuick

// A screen or dialog laid out as one column: arrow keys that no control used
// move the focus along the tab order (Up and Left back, Down and Right on;
// Up and Down to the next row).
// The focus stays inside the scope.
FocusScope {
    id: scope
    function contains(item: Item): bool {
        for (let up = item; up; up = up.parent) {
            if (up === scope)
                return true
        }
        return false
    }
    Keys.onPressed: (event) => {
        const forward = event.key === Qt.Key_Down || event.key === Qt.Key_Right
        const backward = event.key === Qt.Key_Up || event.key === Qt.Key_Left
        if (!forward && !backward)
            return
        event.accepted = true
        const from = scope.Window.activeFocusItem
        if (!from)
            return
        // Up and Down skip what sits on the same row (a field's own button).
        const vertical = event.key === Qt.Key_Up || event.key === Qt.Key_Down
        const rowY = from.mapToItem(scope, 0, from.height / 2).y
        let next = from.nextItemInFocusChain(forward)
        for (let guard = 0; vertical && next && next !== from && guard < 64; ++guard) {
            if (Math.abs(next.mapToItem(scope, 0, next.height / 2).y - rowY) >= from.height / 2)
                break
            next = next.nextItemInFocusChain(forward)
        }
        if (next && next !== from && scope.contains(next) && next.visible)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
}
