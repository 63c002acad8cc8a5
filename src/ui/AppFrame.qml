import QtQuick
import Pelicore.Ui
import QtQuick.Controls
import QtQuick.Controls.Material

// Every screen is drawn inside this stack, from back to front: the animated
// background, the window shell with its title bar around the root screen, and
// the full-screen window controls.
Item {
    id: frame
    readonly property var theme: PelicoreTheme.dark()

    Material.theme: Material.Dark
    Material.primary: theme.primary
    Material.accent: theme.primary
    Material.foreground: theme.text
    Material.background: theme.surface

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
