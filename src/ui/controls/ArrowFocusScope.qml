import QtQuick

// A screen or dialog laid out as one column: arrow keys that no control used
// move the focus along the tab order (Up and Left back, Down and Right on;
// Up and Down to the next row, onto its selected or first item).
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
        // Entering a row lands on its selected item (a tab in use), else on
        // its first: never on a field's own button or the row's far end.
        if (vertical && next && next !== from) {
            const row = next.mapToItem(scope, 0, next.height / 2).y
            let first = next
            let chosen = next.selected === true ? next : null
            for (let scan = next.nextItemInFocusChain(forward), guard = 0;
                 scan && scan !== from && guard < 64; scan = scan.nextItemInFocusChain(forward), ++guard) {
                if (Math.abs(scan.mapToItem(scope, 0, scan.height / 2).y - row) >= next.height / 2)
                    break
                if (!forward)
                    first = scan
                if (!chosen && scan.selected === true)
                    chosen = scan
            }
            next = chosen ? chosen : first
        }
        if (next && next !== from && scope.contains(next) && next.visible)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
}
