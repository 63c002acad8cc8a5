import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Home

// The Home tab: the favourite channels, one large with its live preview
// behind it, and a rail of them below.
FocusScope {
    id: root
    required property AppState appState
    property bool active: true
    readonly property HomeFeedController controller: feed
    // Titles to continue or channels watched lately: the feed shows even
    // without favourites.
    readonly property bool hasRails: feed.continueWatching.count > 0 || feed.recentCount > 0
    signal goLive()
    // Up from the Play button leaves the feed (to the top bar).
    signal leaveUp()

    HomeFeedController {
        id: feed
        appState: root.appState
        active: root.active
        onFocusPlayRequested: Qt.callLater(root.focusPlay) // qmllint disable
    }
    Component.onCompleted: feed.load()

    // The keys are in the feed, or still above it (they were given to the
    // tab while the feed loaded and had nothing to take them).
    function keysHereOrAbove(): bool {
        const f = root.Window.activeFocusItem
        if (!f)
            return true
        for (let up = f; up; up = up.parent) {
            if (up === root)
                return true
        }
        for (let up = root.parent; up; up = up.parent) {
            if (up === f)
                return true
        }
        return false
    }
    function focusPlay() {
        if (root.active && play.visible)
            play.forceActiveFocus()
        else if (root.active && railsGoLive.visible)
            railsGoLive.forceActiveFocus()
        else if (root.active && goLiveButton.visible)
            goLiveButton.forceActiveFocus()
    }

    ProgressSpinner {
        objectName: "homeSpinner"
        anchors.centerIn: parent
        width: 40
        height: 40
        visible: feed.loading
        running: visible
    }

    ErrorBox {
        objectName: "homeError"
        anchors.centerIn: parent
        visible: !feed.loading && feed.error !== ""
        text: feed.error
        actionText: qsTr("Retry")
        actionIcon: "⟳"
        onAction: feed.load()
    }

    // No favourites yet.
    Column {
        objectName: "homeEmpty"
        anchors.centerIn: parent
        spacing: 14
        visible: !feed.loading && feed.error === "" && feed.count === 0 && !root.hasRails
        onVisibleChanged: if (visible && root.keysHereOrAbove()) Qt.callLater(root.focusPlay) // qmllint disable
        PlainText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "☆"
            color: Qt.rgba(1, 1, 1, 0.45)
            font.pixelSize: 54
        }
        PlainText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("No favourite channels yet")
            color: "white"
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        PlainText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Open Live TV, highlight a channel and press ★ (the red key) to keep it here.")
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 14
        }
        PillButton {
            id: goLiveButton
            objectName: "homeGoLive"
            anchors.horizontalCenter: parent.horizontalCenter
            icon: "◉"
            text: qsTr("Go to Live TV")
            onActivated: root.goLive()
            Keys.onUpPressed: root.leaveUp()
        }
    }

    // The feed itself.
    Item {
        id: content
        anchors.fill: parent
        visible: !feed.loading && feed.error === "" && (feed.count > 0 || root.hasRails)
        // The keys were given to the feed while it loaded: Play takes them.
        onVisibleChanged: if (visible && root.keysHereOrAbove()) Qt.callLater(root.focusPlay) // qmllint disable

        Rectangle {
            anchors.fill: parent
            color: PelicorePalette.bgDeep
        }
        // The video draws all the time (it must, to get its first picture);
        // until it shows one, the hero's blurred logo or the dark fill covers it.
        VideoView {
            objectName: "homePreviewVideo"
            anchors.fill: parent
            visible: feed.preview.engine !== null
            engine: feed.preview.engine
            fit: VideoView.Cover
        }
        Rectangle {
            anchors.fill: parent
            visible: !feed.preview.showsPicture
            color: PelicorePalette.bgDeep
        }
        BlurredLogo {
            anchors.fill: parent
            visible: !feed.preview.showsPicture && address !== ""
            address: feed.heroLogo
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(0.016, 0.024, 0.055, 0.92) }
                GradientStop { position: 0.6; color: Qt.rgba(0.016, 0.024, 0.055, 0.25) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.45; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0.016, 0.024, 0.055, 0.95) }
            }
        }

        ArrowFocusScope {
            anchors.fill: parent
            anchors.leftMargin: 48
            anchors.rightMargin: 48
            anchors.bottomMargin: 28
            focus: true

            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                spacing: 18

                // Without favourites: the way to them above the rails.
                Row {
                    visible: feed.count === 0
                    spacing: 18
                    PillButton {
                        id: railsGoLive
                        objectName: "homeRailsGoLive"
                        icon: "◉"
                        text: qsTr("Go to Live TV")
                        focus: feed.count === 0
                        onActivated: root.goLive()
                        Keys.onUpPressed: root.leaveUp()
                    }
                    PlainText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("No favourite channels yet")
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 14
                    }
                }
                Row {
                    visible: feed.count > 0
                    spacing: 8
                    Rectangle {
                        width: 10
                        height: 10
                        radius: 5
                        color: PelicorePalette.red
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    PlainText {
                        text: qsTr("LIVE")
                        color: "white"
                        font.pixelSize: 13
                        font.weight: Font.Bold
                        font.letterSpacing: 2
                    }
                }
                PlainText {
                    objectName: "heroName"
                    visible: feed.count > 0
                    width: Math.min(620, parent.width)
                    text: feed.heroName
                    color: "white"
                    font.pixelSize: 46
                    font.weight: Font.Black
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                PlainText {
                    objectName: "heroNumber"
                    visible: feed.count > 0 && feed.heroNumber > 0
                    text: qsTr("Channel %1").arg(feed.heroNumber)
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 16
                }
                HeroPlay {
                    id: play
                    objectName: "heroPlay"
                    visible: feed.count > 0
                    focus: feed.count > 0
                    onTap: feed.openHero()
                    Keys.onUpPressed: root.leaveUp()
                }
                Item { width: 1; height: 10; visible: feed.count > 0 }
                ContinueRail {
                    width: parent.width
                    controller: feed
                    // Its last title taken off: the keys go to the top of the feed.
                    onVisibleChanged: if (!visible && root.keysHereOrAbove()) Qt.callLater(root.focusPlay) // qmllint disable
                }
                Rail {
                    width: parent.width
                    visible: feed.count > 0
                    controller: feed
                }
                Rail {
                    width: parent.width
                    visible: feed.recentCount > 0
                    recent: true
                    controller: feed
                }
            }
        }
    }
}
