import QtQuick
import QtQuick.Dialogs
import Pelicore.Ui
import Pelicore.Screens.Login

// The add/edit service form. Laid out here; every decision is the loginController's.
ArrowFocusScope {
    id: root
    required property AppState appState
    // The saved service to edit; empty adds a new one.
    property string editId: ""
    // Opened over another screen: shows Back and closes when done.
    property bool pushed: false
    readonly property LoginController controller: loginController
    // Which kind's fields are laid out below.
    readonly property bool xtream: loginController.kind === "xtream"
    readonly property bool stalker: loginController.kind === "stalker"
    readonly property bool m3u: loginController.kind === "m3u"

    LoginController {
        id: loginController
        appState: root.appState
        editId: root.editId
        onDone: if (root.pushed) Navigation.back()
    }

    // The first field of the kind on show takes the focus.
    Component.onCompleted: (root.xtream ? serverField : root.stalker ? portalField : playlistNameField).input.focus = true

    function submit() {
        root.forceActiveFocus()
        loginController.submit()
    }

    // Back closes a pushed form; at the root there is nothing to go back to.
    Keys.onPressed: (event) => {
        if (RemoteKeys.isBack(event.key)) {
            if (root.pushed)
                Navigation.back()
            event.accepted = true
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight + 64
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(430, root.width - 44)
            x: (root.width - width) / 2
            y: 32
            spacing: 14

            PillButton {
                objectName: "loginBack"
                visible: root.pushed
                text: "Back"
                icon: "←"
                implicitHeight: 38
                onActivated: Navigation.back()
            }
            PelicoreLogo { size: 30; anchors.horizontalCenter: parent.horizontalCenter }
            PlainText {
                objectName: "loginHeading"
                anchors.horizontalCenter: parent.horizontalCenter
                text: loginController.editMode ? "EDIT SERVICE" : "CONNECT TO YOUR SERVICE"
                color: "white"
                font.pixelSize: 17
                font.weight: Font.Bold
                font.letterSpacing: 2
            }

            // The kind switch; both sets of fields keep their text.
            Rectangle {
                width: parent.width
                height: 50
                radius: 14
                color: PelicorePalette.alpha(PelicorePalette.tile, 0.55)
                Row {
                    anchors.fill: parent
                    anchors.margins: 4
                    Repeater {
                        id: kindTabs
                        model: loginController.kinds
                        Focusable {
                            id: tab
                            required property var modelData
                            readonly property bool selected: loginController.kind === modelData.kind // qmllint disable unqualified
                            objectName: "tab_" + modelData.label
                            width: (column.width - 8) / kindTabs.count // qmllint disable unqualified
                            height: 42
                            radius: 11
                            onTap: loginController.kind = modelData.kind // qmllint disable unqualified
                            Rectangle {
                                anchors.fill: parent
                                radius: 11
                                color: tab.selected ? PelicorePalette.alpha(PelicorePalette.cyan, 0.18) : "transparent"
                                border.width: tab.selected ? 1 : 0
                                border.color: PelicorePalette.alpha(PelicorePalette.cyan, 0.6)
                                Behavior on color { ColorAnimation { duration: 160 } }
                            }
                            PlainText {
                                anchors.centerIn: parent
                                text: tab.modelData.label
                                color: tab.selected ? PelicorePalette.cyan : Qt.rgba(1, 1, 1, 0.6)
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                Behavior on color { ColorAnimation { duration: 160 } }
                            }
                        }
                    }
                }
            }

            // Xtream fields
            LabeledField {
                id: serverField
                objectName: "field_serverUrl"
                missing: loginController.missing.indexOf("serverUrl") >= 0 // qmllint disable
                visible: root.xtream
                label: "Server URL"
                hint: "http://host:port — from your provider"
                leadingIcon: "◎"
                value: loginController.serverUrl
                onEdited: (text) => loginController.serverUrl = text
            }
            LabeledField {
                objectName: "field_username"
                missing: loginController.missing.indexOf("username") >= 0 // qmllint disable
                visible: root.xtream
                label: "Username"
                hint: "from your provider"
                leadingIcon: "☺"
                value: loginController.username
                onEdited: (text) => loginController.username = text
            }
            LabeledField {
                id: passwordField
                objectName: "field_password"
                missing: loginController.missing.indexOf("password") >= 0 // qmllint disable
                visible: root.xtream
                label: "Password"
                leadingIcon: "✱"
                obscure: loginController.passwordHidden
                value: loginController.password
                onEdited: (text) => loginController.password = text
                onSubmitted: root.submit()
                trailing: Component {
                    Focusable {
                        objectName: "togglePassword"
                        width: 36
                        height: 36
                        radius: 18
                        ring: false
                        onTap: loginController.passwordHidden = !loginController.passwordHidden // qmllint disable unqualified
                        PlainText {
                            anchors.centerIn: parent
                            text: loginController.passwordHidden ? "◉" : "◌" // qmllint disable unqualified
                            color: Qt.rgba(1, 1, 1, 0.6)
                            font.pixelSize: 18
                        }
                    }
                }
            }

            // Stalker fields
            LabeledField {
                id: portalField
                objectName: "field_portalUrl"
                missing: loginController.missing.indexOf("portalUrl") >= 0 // qmllint disable
                visible: root.stalker
                label: "Portal URL"
                hint: "http://host:port/c/"
                leadingIcon: "⌂"
                value: loginController.portalUrl
                onEdited: (text) => loginController.portalUrl = text
            }
            LabeledField {
                objectName: "field_mac"
                missing: loginController.missing.indexOf("mac") >= 0 // qmllint disable
                visible: root.stalker
                label: "MAC Address"
                hint: "00:1A:79:xx:xx:xx"
                leadingIcon: "#"
                validator: RegularExpressionValidator { regularExpression: loginController.macPattern }
                value: loginController.mac
                onEdited: (text) => loginController.mac = text
                onSubmitted: root.submit()
                trailing: Component {
                    Focusable {
                        id: macButton
                        objectName: "generateMac"
                        width: 36
                        height: 36
                        radius: 18
                        ring: false
                        Accessible.name: "Generate MAC"
                        PlainToolTip {
                            target: macButton
                            shown: hovered.hovered
                            text: "Generate MAC"
                        }
                        onTap: loginController.generateMac() // qmllint disable unqualified
                        HoverHandler { id: hovered }
                        PlainText {
                            anchors.centerIn: parent
                            text: "⚄"
                            color: PelicorePalette.cyan
                            font.pixelSize: 22
                        }
                    }
                }
            }
            Focusable {
                objectName: "identityToggle"
                visible: root.stalker
                width: parent.width
                height: 36
                radius: 10
                onTap: loginController.identityOpen = !loginController.identityOpen
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 8
                    spacing: 8
                    PlainText {
                        text: loginController.identityOpen ? "▴" : "▾"
                        color: PelicorePalette.cyan
                        font.pixelSize: 16
                    }
                    PlainText {
                        text: loginController.identityOpen ? "Hide device identity" : "Device identity (advanced)"
                        color: PelicorePalette.cyan
                        font.pixelSize: 13
                    }
                }
            }
            LabeledField {
                objectName: "field_serial"
                missing: loginController.missing.indexOf("serial") >= 0 // qmllint disable
                visible: root.stalker && loginController.identityOpen
                label: "Serial Number"
                hint: "blank = derive from MAC"
                leadingIcon: "№"
                value: loginController.serial
                onEdited: (text) => loginController.serial = text
            }
            LabeledField {
                objectName: "field_deviceId"
                missing: loginController.missing.indexOf("deviceId") >= 0 // qmllint disable
                visible: root.stalker && loginController.identityOpen
                label: "Device ID"
                hint: "blank = derive from MAC"
                leadingIcon: "▣"
                value: loginController.deviceId
                onEdited: (text) => loginController.deviceId = text
            }
            LabeledField {
                objectName: "field_deviceId2"
                missing: loginController.missing.indexOf("deviceId2") >= 0 // qmllint disable
                visible: root.stalker && loginController.identityOpen
                label: "Device ID 2"
                hint: "blank = derive from serial"
                leadingIcon: "▣"
                value: loginController.deviceId2
                onEdited: (text) => loginController.deviceId2 = text
            }
            LabeledField {
                objectName: "field_signature"
                missing: loginController.missing.indexOf("signature") >= 0 // qmllint disable
                visible: root.stalker && loginController.identityOpen
                label: "Signature"
                hint: "usually blank"
                leadingIcon: "✎"
                value: loginController.signature
                onEdited: (text) => loginController.signature = text
            }
            PlainText {
                visible: root.stalker
                width: parent.width
                text: "Use the MAC your provider bound to your subscription."
                color: Qt.rgba(1, 1, 1, 0.45)
                font.pixelSize: 12
                wrapMode: Text.WordWrap
            }

            // M3U playlist fields
            LabeledField {
                id: playlistNameField
                objectName: "field_playlistName"
                missing: loginController.missing.indexOf("playlistName") >= 0 // qmllint disable
                visible: root.m3u
                label: "Name"
                hint: "how the service is listed"
                leadingIcon: "☰"
                value: loginController.playlistName
                onEdited: (text) => loginController.playlistName = text
            }
            LabeledField {
                objectName: "field_playlistUrl"
                missing: loginController.missing.indexOf("playlistUrl") >= 0 // qmllint disable
                visible: root.m3u
                label: "Playlist address"
                hint: "http://… or a file on this computer"
                leadingIcon: "◎"
                value: loginController.playlistUrl
                onEdited: (text) => loginController.playlistUrl = text
                onSubmitted: root.submit()
                trailing: Component {
                    Focusable {
                        id: fileButton
                        objectName: "choosePlaylistFile"
                        width: 36
                        height: 36
                        radius: 18
                        ring: false
                        Accessible.name: "Choose a playlist file"
                        PlainToolTip {
                            target: fileButton
                            shown: fileHover.hovered
                            text: "Choose a playlist file"
                        }
                        onTap: playlistChooser.open() // qmllint disable unqualified
                        HoverHandler { id: fileHover }
                        PlainText {
                            anchors.centerIn: parent
                            text: "▤"
                            color: PelicorePalette.cyan
                            font.pixelSize: 20
                        }
                    }
                }
            }
            LabeledField {
                objectName: "field_guideUrl"
                visible: root.m3u
                label: "Guide address (optional)"
                hint: "XMLTV; blank = the one the playlist names"
                leadingIcon: "▦"
                value: loginController.guideUrl
                onEdited: (text) => loginController.guideUrl = text
                onSubmitted: root.submit()
            }

            ErrorBox {
                objectName: "loginError"
                width: parent.width
                text: loginController.error
                visible: loginController.error !== ""
            }

            PillButton {
                objectName: "loginSubmit"
                width: parent.width
                filled: true
                text: loginController.editMode ? "SAVE" : "CONNECT"
                busy: loginController.loading
                onActivated: root.submit()
            }
        }
    }

    FileDialog {
        id: playlistChooser
        title: "Choose a playlist file"
        nameFilters: ["Playlists (*.m3u *.m3u8)", "All files (*)"]
        onAccepted: loginController.choosePlaylistFile(selectedFile)
    }

    // A text field with its "Required" line, bound both ways to the loginController.
    component LabeledField: Column {
        id: labeled
        property bool missing
        property alias label: field.label
        property alias hint: field.hint
        property alias leadingIcon: field.leadingIcon
        property alias obscure: field.obscure
        property alias validator: field.validator
        property alias trailing: field.trailing
        property alias input: field.input
        property string value
        signal edited(string text)
        signal submitted()
        width: parent ? parent.width : 0
        spacing: 2
        TvField {
            id: field
            width: parent.width
            text: labeled.value
            onChanged: (text) => labeled.edited(text)
            onSubmit: labeled.submitted()
        }
        PlainText {
            visible: labeled.missing
            text: "Required"
            color: PelicorePalette.errorText
            font.pixelSize: 12
            leftPadding: 16
        }
    }
}
