import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Settings

// The phone shell's settings tab: the account of the service in use, the
// sign-out button and the version.
ArrowFocusScope {
    id: root
    required property AppState appState
    readonly property SettingsController controller: settingsController

    SettingsController {
        id: settingsController
        appState: root.appState
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: column
            x: 20
            y: 24
            width: root.width - 40
            spacing: 18

            SectionHeader { icon: "⚙"; title: qsTr("Settings"); width: parent.width }

            GlassPanel {
                objectName: "accountPanel"
                visible: settingsController.hasAccount
                width: parent.width
                Column {
                    width: column.width - 32
                    spacing: 10
                    Row {
                        spacing: 8
                        PlainText {
                            text: settingsController.accountActive ? "✔" : "⚠"
                            color: settingsController.accountActive ? PelicorePalette.mint : PelicorePalette.errorText
                            font.pixelSize: 16
                        }
                        PlainText {
                            objectName: "accountHeading"
                            text: settingsController.accountHeading
                            color: "white"
                            font.pixelSize: 13
                            font.weight: Font.Bold
                            font.letterSpacing: 1.2
                        }
                    }
                    Repeater {
                        model: settingsController.accountRows
                        Row {
                            required property string label
                            required property string value
                            PlainText {
                                width: 120
                                text: parent.label
                                color: Qt.rgba(1, 1, 1, 0.5)
                                font.pixelSize: 13
                            }
                            PlainText {
                                text: parent.value
                                color: "white"
                                font.pixelSize: 13
                            }
                        }
                    }
                }
            }

            PillButton {
                objectName: "signOut"
                width: parent.width
                text: qsTr("SIGN OUT")
                icon: "⎋"
                danger: true
                onActivated: settingsController.signOut()
            }
            PlainText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Pelicore  v%1").arg(Qt.application.version)
                color: Qt.rgba(1, 1, 1, 0.3)
                font.pixelSize: 12
            }
        }
    }
}
