import QtQuick
import Pelicore.Ui
import QtQuick.Controls
import QtQuick.Controls.Material

// A tooltip over `target`, shown while `shown`, its text drawn as plain text
// (the style's own tooltip, and so the attached ToolTip, reads markup). Made
// only while shown, so a long list of tiles does not carry one popup each.
Instantiator {
    id: root
    property Item target: null
    property bool shown: false
    property string text: ""
    property int delay: 0
    // Left of the target and centred on it instead of above it: in a list
    // of rows, above would cover the row before.
    property bool beside: false

    active: shown && target !== null && text !== ""
    // qmllint disable unqualified
    delegate: ToolTip {
        id: tip
        parent: root.target
        text: root.text
        delay: root.delay
        visible: true
        // Given up while shown (the pointer leaves and presses elsewhere in one
        // go), the tooltip can still be closed by that press; the style's
        // fade-out would then run on its torn-down QML context and crash.
        // It never showed anyway: the tooltip is destroyed once hidden.
        exit: null
        Component.onCompleted: {
            if (!root.beside)
                return
            tip.x = Qt.binding(() => -tip.width - 8)
            tip.y = Qt.binding(() => (root.target ? root.target.height - tip.height : 0) / 2)
        }
        contentItem: PlainText {
            text: tip.text
            font: tip.font
            wrapMode: Text.Wrap
            color: tip.Material.foreground
        }
    }
    // qmllint enable unqualified
}
