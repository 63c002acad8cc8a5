import QtQuick
import Pelicore.Ui

// Where a preview would play: the one sentence saying why it does not (the
// line's connections are all in use). Hidden while there is nothing to say.
Rectangle {
    id: root
    property LivePreview preview: null
    objectName: "previewRefusal"
    visible: root.preview !== null && root.preview.refusal !== ""
    implicitWidth: 360
    implicitHeight: sentence.implicitHeight + 24
    radius: 10
    color: Qt.rgba(0.02, 0.03, 0.06, 0.88)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.18)
    PlainText {
        id: sentence
        objectName: "previewRefusalText"
        anchors.centerIn: parent
        width: parent.width - 24
        text: root.preview !== null ? root.preview.refusal : ""
        color: Qt.rgba(1, 1, 1, 0.85)
        font.pixelSize: 14
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
