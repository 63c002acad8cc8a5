import QtQuick
import QtQuick.Window

// Placeholder page until the real shell arrives.
Window {
    width: 1280
    height: 720
    visible: true
    title: "Pelicore"
    color: "#0b0f1a"

    Text {
        anchors.centerIn: parent
        text: "Pelicore"
        color: "#e6f1ff"
        font.pixelSize: 48
    }
}
