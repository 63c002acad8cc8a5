import QtQuick
import Pelicore.Ui

// Every screen is drawn inside this stack, from back to front: the animated
// background, the window shell with its title bar around the root screen, and
// the full-screen window controls. The controls' dark Material look comes from
// qtquickcontrols2.conf, so the first frame does not load the controls module.
// A focus scope, so the keyboard focus the frame is given reaches the root.
FocusScope {
    id: frame

    SciFiBackground {
        anchors.fill: parent
    }

    DesktopWindowShell {
        anchors.fill: parent
        Root {
            id: root
            anchors.fill: parent
            focus: true
        }
    }

    DesktopWindowOverlay {
        anchors.fill: parent
    }
}
