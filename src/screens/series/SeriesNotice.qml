import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Series

// A rounded panel with a large dim icon on the left and a bold heading above
// a dimmer explanation.
Rectangle {
    id: notice
    property int icon: NoticeIcon.Inbox
    property string heading: ""
    property string text: ""

    implicitHeight: Math.max(iconShape.implicitHeight, texts.implicitHeight) + 36
    radius: 14
    color: PelicorePalette.alpha(PelicorePalette.card, 0.7)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.08)

    NoticeIcon {
        id: iconShape
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        kind: notice.icon
    }
    Column {
        id: texts
        anchors { left: iconShape.right; right: parent.right; verticalCenter: parent.verticalCenter
                  leftMargin: 18; rightMargin: 20 }
        spacing: 6
        PlainText {
            objectName: "noticeHeading"
            width: parent.width
            text: notice.heading
            color: "white"
            font.pixelSize: 17
            font.bold: true
            wrapMode: Text.Wrap
        }
        PlainText {
            objectName: "noticeText"
            width: parent.width
            text: notice.text
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
    }
}
