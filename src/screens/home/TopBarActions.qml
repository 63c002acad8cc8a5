import QtQuick
import Pelicore.Ui

// The actions at the right of both top bars.
Row {
    id: root
    signal shutDownAsked()
    readonly property Item first: guide
    spacing: 8
    IconAction {
        id: guide
        objectName: "actionGuide"
        icon: "▤"
        label: qsTr("TV guide")
        onTap: Navigation.openGuide()
    }
    IconAction {
        objectName: "actionSearch"
        icon: "⌕"
        label: qsTr("Search")
        onTap: Navigation.openSearch()
    }
    IconAction {
        id: downloads
        objectName: "actionDownloads"
        icon: "⤓"
        label: DownloadsInProgress.count > 0 ? qsTr("Downloads · %1 in progress").arg(DownloadsInProgress.count) : qsTr("Downloads")
        onTap: Navigation.openDownloads()
        // How many titles are still downloading, waiting or paused.
        Rectangle {
            objectName: "downloadsCount"
            visible: DownloadsInProgress.count > 0
            x: parent.width - width + 4
            y: -4
            width: Math.max(18, countText.implicitWidth + 8)
            height: 18
            radius: 9
            color: DownloadsInProgress.running > 0 ? PelicorePalette.cyan : Qt.rgba(1, 1, 1, 0.7)
            PlainText {
                id: countText
                anchors.centerIn: parent
                text: DownloadsInProgress.count
                color: "black"
                font.pixelSize: 11
                font.weight: Font.Bold
            }
        }
    }
    IconAction {
        objectName: "actionSwitchService"
        icon: "⇄"
        label: qsTr("Switch service")
        onTap: Navigation.openSwitcher()
    }
    IconAction {
        objectName: "actionSettings"
        icon: "☰"
        label: qsTr("Settings")
        onTap: Navigation.openSettings()
    }
    IconAction {
        objectName: "actionShutDown"
        label: qsTr("Shut down")
        danger: true
        // A power sign: an open ring with a bar through its gap.
        Canvas {
            x: 9
            y: 9
            width: 18
            height: 18
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = PelicorePalette.red
                ctx.lineWidth = 2
                ctx.lineCap = "round"
                ctx.beginPath()
                ctx.arc(9, 10, 6.5, -Math.PI / 2 + 0.7, 3 * Math.PI / 2 - 0.7)
                ctx.stroke()
                ctx.beginPath()
                ctx.moveTo(9, 1.5)
                ctx.lineTo(9, 9)
                ctx.stroke()
            }
        }
        onTap: root.shutDownAsked()
    }
}
