import QtQuick
import Pelicore.Ui

// The four actions at the right of both top bars.
Row {
    id: root
    signal shutDownAsked()
    readonly property Item first: downloads
    spacing: 8
    IconAction {
        id: downloads
        objectName: "actionDownloads"
        icon: "⤓"
        label: "Downloads"
        onTap: Navigation.openDownloads()
    }
    IconAction {
        objectName: "actionSwitchService"
        icon: "⇄"
        label: "Switch service"
        onTap: Navigation.openSwitcher()
    }
    IconAction {
        objectName: "actionSettings"
        icon: "☰"
        label: "Settings"
        onTap: Navigation.openSettings()
    }
    IconAction {
        objectName: "actionShutDown"
        icon: "⏻"
        label: "Shut down"
        danger: true
        onTap: root.shutDownAsked()
    }
}
