import QtQuick
import Pelicore.Ui
import Qt5Compat.GraphicalEffects

// A channel's logo blown up and blurred as a backdrop.
Item {
    id: root
    property string address: ""

    WebImage {
        id: logo
        anchors.fill: parent
        address: root.address
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: false
    }
    GaussianBlur {
        anchors.fill: parent
        source: logo
        radius: 48
        samples: 65
        transparentBorder: true
        opacity: 0.5
        visible: logo.status === Image.Ready
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.2)
    }
}
