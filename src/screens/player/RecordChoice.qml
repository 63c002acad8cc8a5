pragma ComponentBehavior: Bound
import QtQuick
import Pelicore.Ui

// How long to record the live channel: a row of lengths the arrows move
// along. Owns the keys while open; Back closes it without recording.
FocusScope {
    id: choice
    objectName: "recordChoice"
    signal picked(int minutes)
    signal dismissed()

    function label(minutes) {
        if (minutes === 0)
            return qsTr("Until I stop it")
        if (minutes < 60)
            return qsTr("%1 min").arg(minutes)
        return minutes === 60 ? qsTr("1 hour") : qsTr("%1 hours").arg(minutes / 60)
    }

    // Held by the Back chain while open: Back closes it and only it.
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
        color: Qt.rgba(0, 0, 0, 0.5)
        TapHandler { onTapped: choice.dismissed() }
    }

    Rectangle {
        anchors.centerIn: parent
        width: content.implicitWidth + 48
        height: content.implicitHeight + 40
        radius: 16
        color: PelicorePalette.surface
        border.color: PelicorePalette.red
        TapHandler {}
        Column {
            id: content
            anchors.centerIn: parent
            spacing: 18
            PlainText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Record this channel")
                color: "white"
                font.pixelSize: 20
                font.bold: true
            }
            ListView {
                id: lengths
                objectName: "recordLengths"
                anchors.horizontalCenter: parent.horizontalCenter
                orientation: ListView.Horizontal
                spacing: 12
                focus: true
                interactive: false
                keyNavigationWraps: false
                model: [0, 30, 60, 120]
                width: contentWidth
                height: 44
                delegate: PlayerButton {
                    id: lengthButton
                    required property int modelData
                    required property int index
                    objectName: "recordLength" + lengthButton.modelData
                    label: choice.label(lengthButton.modelData)
                    size: 40
                    focus: ListView.isCurrentItem
                    onTap: choice.picked(lengthButton.modelData)
                }
            }
        }
    }
}
