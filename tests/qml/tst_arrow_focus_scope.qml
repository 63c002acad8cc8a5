import QtQuick
import QtTest
import Pelicore.Ui

// The form's arrow rule: Up and Down go to the next row, landing on its
// selected item, else on its first.
ArrowFocusScope {
    id: scope
    width: 400
    height: 300

    Column {
        spacing: 10
        Row {
            spacing: 4
            Repeater {
                model: 3
                Focusable {
                    required property int index
                    readonly property bool selected: index === 1
                    objectName: "tab" + index
                    width: 100; height: 30
                }
            }
        }
        Row {
            spacing: 4
            Focusable { id: firstField; objectName: "firstField"; width: 250; height: 30 }
            Focusable { objectName: "fieldButton"; width: 30; height: 30 }
        }
        Focusable { id: secondField; objectName: "secondField"; width: 250; height: 30 }
        Row {
            spacing: 4
            Repeater {
                model: 2
                Focusable {
                    required property int index
                    objectName: "button" + index
                    width: 100; height: 30
                }
            }
        }
    }

    TestCase {
        name: "ArrowFocusScope"
        when: windowShown

        function focusedName() {
            return scope.Window.activeFocusItem ? scope.Window.activeFocusItem.objectName : ""
        }

        function test_rows_data() {
            return [
                { tag: "up into tabs lands on the selected one", from: "firstField", key: Qt.Key_Up, to: "tab1" },
                { tag: "up skips a field's own button", from: "secondField", key: Qt.Key_Up, to: "firstField" },
                { tag: "up from buttons to the field above", from: "button1", key: Qt.Key_Up, to: "secondField" },
                { tag: "down from a tab to the field", from: "tab2", key: Qt.Key_Down, to: "firstField" },
                { tag: "down into buttons lands on the first", from: "secondField", key: Qt.Key_Down, to: "button0" },
                { tag: "right stays in the row", from: "tab0", key: Qt.Key_Right, to: "tab1" },
                { tag: "left reaches a field's button from below", from: "secondField", key: Qt.Key_Left, to: "fieldButton" }
            ]
        }
        function test_rows(data) {
            const item = findChild(scope, data.from)
            verify(item)
            item.forceActiveFocus()
            compare(focusedName(), data.from)
            keyClick(data.key)
            compare(focusedName(), data.to)
        }
    }
}
