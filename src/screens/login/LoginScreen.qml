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

    LoginController {
        id: loginController
        appState: root.appState
        editId: root.editId
        onDone: if (root.pushed) Navigation.closeScreen(root)
    }

    // Whether the form's first field took the focus when it opened.
    property bool firstFocused: false

    function submit() {
        root.forceActiveFocus()
        loginController.submit()
    }

    // As the first screen there is nothing to go back to; pushed, Back
    // passes on and the form closes.
    function handleBack(): bool {
        return !root.pushed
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
                text: qsTr("Back")
                icon: "←"
                implicitHeight: 38
                onActivated: Navigation.back()
            }
            PelicoreLogo { size: 30; anchors.horizontalCenter: parent.horizontalCenter }
            PlainText {
                objectName: "loginHeading"
                anchors.horizontalCenter: parent.horizontalCenter
                text: loginController.editMode ? qsTr("EDIT SERVICE") : qsTr("CONNECT TO YOUR SERVICE")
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
                                width: parent.width - 12
                                horizontalAlignment: Text.AlignHCenter
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 10
                                elide: Text.ElideRight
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

            // The chosen kind's fields, in its descriptor's order.
            Repeater {
                id: fieldRows
                model: loginController.fields
                delegate: FieldRow {
                    id: fieldRow
                    form: loginController // qmllint disable unqualified
                    spacing: column.spacing // qmllint disable unqualified
                    onSubmitRequested: root.submit() // qmllint disable unqualified
                    onFileWanted: (key) => {
                        playlistChooser.targetKey = key
                        playlistChooser.open()
                    }
                    // The first field of the kind on show takes the focus when the form opens.
                    Component.onCompleted: {
                        if (!root.firstFocused) { // qmllint disable unqualified
                            root.firstFocused = true
                            fieldRow.takeFocus()
                        }
                    }
                }
            }
            PlainText {
                visible: loginController.formNote !== ""
                width: parent.width
                text: loginController.formNote
                color: Qt.rgba(1, 1, 1, 0.45)
                font.pixelSize: 12
                wrapMode: Text.WordWrap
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
                text: loginController.editMode ? qsTr("SAVE") : qsTr("CONNECT")
                busy: loginController.loading
                onActivated: root.submit()
            }
        }
    }

    FileDialog {
        id: playlistChooser
        // The field the chosen file goes into.
        property string targetKey
        title: qsTr("Choose a playlist file")
        nameFilters: [qsTr("Playlists (*.m3u *.m3u8)"), qsTr("All files (*)")]
        onAccepted: loginController.chooseFile(playlistChooser.targetKey, selectedFile)
    }

    // One field of the form, with its editor's button, and the fold's button
    // above the first field behind it.
    component FieldRow: Column {
        id: row
        required property LoginController form
        required property string key
        required property string label
        required property string placeholder
        required property string icon
        required property string value
        required property int type
        required property bool advanced
        required property bool submitsOnEnter
        required property bool foldAbove
        // Not behind a closed fold.
        readonly property bool shown: !row.advanced || row.form.identityOpen
        signal submitRequested()
        // The file chooser is wanted for the field `key`.
        signal fileWanted(string key)
        function takeFocus() {
            field.input.focus = true
        }
        width: parent ? parent.width : 0
        visible: row.foldAbove || row.shown

        Focusable {
            id: fold
            objectName: "identityToggle"
            visible: row.foldAbove
            width: parent.width
            height: 36
            radius: 10
            onTap: row.form.identityOpen = !row.form.identityOpen
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 8
                spacing: 8
                PlainText {
                    text: row.form.identityOpen ? "▴" : "▾"
                    color: PelicorePalette.cyan
                    font.pixelSize: 16
                }
                PlainText {
                    text: row.form.identityOpen ? row.form.foldOpenLabel : row.form.foldLabel
                    color: PelicorePalette.cyan
                    font.pixelSize: 13
                }
            }
        }
        LabeledField {
            id: field
            objectName: "field_" + row.key
            missing: row.form.missing.indexOf(row.key) >= 0 // qmllint disable
            visible: row.shown
            label: row.label
            hint: row.placeholder
            leadingIcon: row.icon
            obscure: row.type === FormFieldListModel.SecretTextField && row.form.passwordHidden
            validator: row.type === FormFieldListModel.MacAddressField ? macValidator : null
            trailing: row.type === FormFieldListModel.SecretTextField ? revealButton
                    : row.type === FormFieldListModel.MacAddressField ? macButton
                    : row.type === FormFieldListModel.FileOrAddressField ? fileButton
                    : null
            value: row.value
            onEdited: (text) => row.form.setValue(row.key, text)
            onSubmitted: if (row.submitsOnEnter) row.submitRequested()
        }
        RegularExpressionValidator {
            id: macValidator
            regularExpression: row.form.macPattern
        }

        Component {
            id: revealButton
            Focusable {
                objectName: "togglePassword"
                width: 36
                height: 36
                radius: 18
                ring: false
                onTap: row.form.passwordHidden = !row.form.passwordHidden // qmllint disable unqualified
                PlainText {
                    anchors.centerIn: parent
                    text: row.form.passwordHidden ? "◉" : "◌" // qmllint disable unqualified
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 18
                }
            }
        }
        Component {
            id: macButton
            Focusable {
                id: generator
                objectName: "generateMac"
                width: 36
                height: 36
                radius: 18
                ring: false
                Accessible.name: qsTr("Generate MAC")
                PlainToolTip {
                    target: generator
                    shown: hovered.hovered
                    text: qsTr("Generate MAC")
                }
                onTap: row.form.generateMac(row.key) // qmllint disable unqualified
                HoverHandler { id: hovered }
                PlainText {
                    anchors.centerIn: parent
                    text: "⚄"
                    color: PelicorePalette.cyan
                    font.pixelSize: 22
                }
            }
        }
        Component {
            id: fileButton
            Focusable {
                id: chooser
                objectName: "choosePlaylistFile"
                width: 36
                height: 36
                radius: 18
                ring: false
                Accessible.name: qsTr("Choose a playlist file")
                PlainToolTip {
                    target: chooser
                    shown: fileHover.hovered
                    text: qsTr("Choose a playlist file")
                }
                onTap: row.fileWanted(row.key) // qmllint disable unqualified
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
            text: qsTr("Required")
            color: PelicorePalette.errorText
            font.pixelSize: 12
            leftPadding: 16
        }
    }
}
