import QtQuick
import Pelicore.Ui

// A red box with an error mark and a failure sentence, shown unchanged, and
// an optional action button below it ("Retry").
Rectangle {
    id: box
    property string text: ""
    property string actionText: ""
    property string actionIcon: ""
    readonly property Item actionButton: actionButton
    signal action()

    implicitHeight: column.implicitHeight + 28
    radius: 14
    color: PelicorePalette.alpha(PelicorePalette.red, 0.12)
    border.width: 1
    border.color: PelicorePalette.alpha(PelicorePalette.red, 0.55)

    Column {
        id: column
        x: 14
        y: 14
        width: box.width - 28
        spacing: 10
        Row {
            width: parent.width
            spacing: 10
            PlainText {
                text: "⚠"
                color: PelicorePalette.errorText
                font.pixelSize: 18
            }
            PlainText {
                objectName: "errorText"
                width: parent.width - 30
                text: box.text
                color: PelicorePalette.errorText
                font.pixelSize: 13
                wrapMode: Text.WordWrap
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        PillButton {
            id: actionButton
            objectName: "errorAction"
            visible: box.actionText !== ""
            text: box.actionText
            icon: box.actionIcon
            danger: true
            implicitHeight: 38
            onActivated: box.action()
        }
    }
}
