import QtQuick
import QtTest
import Pelicore.Ui

Item {
    id: scene
    width: 400
    height: 300

    TvField { id: requiredField; width: 300; required: true; label: "Server" }
    TvField {
        id: optionalField
        y: 80
        width: 300
        label: "Search"
        SignalSpy { id: keyboardSpy; target: optionalField; signalName: "keyboard" }
        SignalSpy { id: submitSpy; target: optionalField; signalName: "submit" }
    }

    TestCase {
        name: "TvField"
        when: windowShown

        function test_required_data() {
            return [{ tag: "spaces", text: "   ", error: "Required" },
                    { tag: "empty", text: "", error: "Required" },
                    { tag: "tab and spaces", text: " \t ", error: "Required" },
                    { tag: "text", text: " x ", error: "" }]
        }
        function test_required(data) {
            requiredField.text = data.text
            compare(requiredField.errorText, data.error)
            compare(requiredField.validate(), data.error)
        }

        function test_optionalNeverRequired() {
            optionalField.text = "   "
            compare(optionalField.errorText, "")
        }

        function test_beginEditing() {
            scene.forceActiveFocus()
            keyboardSpy.clear()
            optionalField.beginEditing()
            compare(keyboardSpy.count, 1)
            compare(keyboardSpy.signalArguments[0][0], true)
            // Focus follows after the current frame.
            tryCompare(optionalField.input, "activeFocus", true)
        }

        function test_submit() {
            optionalField.input.forceActiveFocus()
            optionalField.text = ""
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Return)
            compare(submitSpy.count, 1)
            compare(submitSpy.signalArguments[0][0], "a")
        }
    }
}
