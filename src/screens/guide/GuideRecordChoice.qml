pragma ComponentBehavior: Bound
import QtQuick
import Pelicore.Ui

// What Record does on the guide's focused programme: a column of choices
// the arrows move along (until it ends, until stopped, a length; or, ahead,
// record it with its margins). Owns the keys while open; Back closes it
// and only it, recording nothing.
FocusScope {
    id: choice
    objectName: "guideRecordChoice"
    property var choices: []
    property string programme: ""
    property string when: ""
    signal picked(string key)
    signal dismissed()

    function handleBack(): bool {
        choice.dismissed()
        return true
    }
    Component.onCompleted: BackChain.hold(choice)
    Component.onDestruction: BackChain.release(choice)
    onPicked: BackChain.release(choice)
    onDismissed: BackChain.release(choice)

    // Nothing under the choice reacts while it is open.
    Keys.onPressed: (event) => { event.accepted = true }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.55)
        TapHandler { onTapped: choice.dismissed() }
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(choice.width - 40, Math.max(420, content.implicitWidth + 48))
        height: content.implicitHeight + 48
        radius: 16
        color: PelicorePalette.surface
        border.width: 1
        border.color: PelicorePalette.alpha(PelicorePalette.red, 0.7)
        TapHandler {}
        Column {
            id: content
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 14
            Row {
                spacing: 10
                Rectangle {
                    width: 12
                    height: 12
                    radius: 6
                    color: PelicorePalette.red
                    anchors.verticalCenter: parent.verticalCenter
                }
                PlainText {
                    text: qsTr("Record")
                    color: PelicorePalette.red
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    font.letterSpacing: 1.5
                }
            }
            PlainText {
                objectName: "guideRecordProgramme"
                width: parent.width
                text: choice.programme
                color: "white"
                font.pixelSize: 20
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            PlainText {
                width: parent.width
                visible: text !== ""
                text: choice.when
                color: PelicorePalette.cyan
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            ListView {
                id: list
                objectName: "guideRecordChoices"
                width: parent.width
                height: contentHeight
                spacing: 8
                focus: true
                interactive: false
                keyNavigationWraps: false
                keyNavigationEnabled: true
                model: choice.choices
                delegate: PillButton {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "guideRecord_" + row.modelData.key
                    width: list.width
                    text: row.modelData.label
                    filled: row.index === 0
                    focus: ListView.isCurrentItem
                    onActivated: choice.picked(row.modelData.key)
                }
            }
            PlainText {
                width: parent.width
                text: qsTr("OK: choose   ·   Back: close")
                color: Qt.rgba(1, 1, 1, 0.45)
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }
    }
}
