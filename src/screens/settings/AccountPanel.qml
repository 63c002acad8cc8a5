import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Settings

// The account of the service in use (status, expiry, connections, formats),
// the same rows as the phone shell's account view. Text only: nothing here
// takes the focus.
GlassPanel {
    id: panel
    required property SettingsController controller

    objectName: "accountPanel"
    visible: panel.controller.hasAccount
    Column {
        width: panel.width - 32
        spacing: 8
        Row {
            spacing: 8
            PlainText {
                text: panel.controller.accountActive ? "✔" : "⚠"
                color: panel.controller.accountActive ? PelicorePalette.mint : PelicorePalette.errorText
                font.pixelSize: 15
            }
            PlainText {
                objectName: "accountHeading"
                text: panel.controller.accountHeading
                color: "white"
                font.pixelSize: 13
                font.weight: Font.Bold
                font.letterSpacing: 1.2
            }
        }
        Repeater {
            model: panel.controller.accountRows
            Row {
                id: accountRow
                width: parent ? parent.width : 0
                required property string label
                required property string value
                PlainText {
                    width: 120
                    text: accountRow.label
                    color: Qt.rgba(1, 1, 1, 0.5)
                    font.pixelSize: 13
                }
                PlainText {
                    width: accountRow.width - 120
                    text: accountRow.value
                    color: "white"
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }
        }
    }
}
