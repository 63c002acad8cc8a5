import QtQuick
import QtQuick.Controls
import Pelicore.Ui
import Pelicore.Screens.Player

// The full-screen player: the picture, the controls over it, the number box,
// the overlays and the catch-up sheet. Every decision is the controller's.
FocusScope {
    id: screen
    required property AppState appState
    required property PlayerRequest request
    readonly property PlayerController controller: player
    readonly property bool controlsShown: controlsLayer.opacity > 0

    PlayerController {
        id: player
        appState: screen.appState
        request: screen.request
        onClosedChanged: if (player.closed) Navigation.closeScreen(screen)
        onFocusRootRequested: if (!screen.sheet && !trackPicker.opened) keyRoot.forceActiveFocus()
        onFocusPlayPauseRequested: focusNextFrame.restart()
        onCatchupRequested: screen.openSheet()
        onRecordChoiceRequested: screen.openRecordChoice()
    }

    // Back to Record when the controls show, else to the screen root.
    function focusAfterRecordChoice() {
        (player.controlsVisible && recordButton.visible ? recordButton : keyRoot).forceActiveFocus()
    }

    function openRecordChoice() {
        const choice = recordChoiceComponent.createObject(keyRoot) as RecordChoice
        if (!choice)
            return
        choice.picked.connect((minutes) => {
            player.record(minutes)
            choice.destroy()
            screen.focusAfterRecordChoice()
        })
        choice.dismissed.connect(() => {
            choice.destroy()
            screen.focusAfterRecordChoice()
        })
        choice.forceActiveFocus()
    }

    // Back leaves the player (an open catch-up sheet takes it first).
    function handleBack(): bool {
        player.close()
        return true
    }
    // With the focus lost (the controls faded out), it rests on the picture.
    function focusFirst() {
        keyRoot.forceActiveFocus()
    }

    // The controls as rows, top to bottom, of what is shown and usable.
    function controlRows(): var {
        const rows = [[backButton, catchupButton, guideButton, favoriteButton, ...extraButtons.buttons, fullScreenButton],
                      [replay, playPause, forward, recordButton],
                      [liveBadge, liveEdgeButton, goLiveButton],
                      [slider]]
        let shown = []
        for (const row of rows) {
            let kept = []
            for (const item of row) {
                if (item.visible && item.enabled)
                    kept.push(item)
            }
            if (kept.length > 0)
                shown.push(kept)
        }
        return shown
    }
    // Arrows between the shown controls: Left and Right along a row, Up and
    // Down to the nearest control of the next row. True when used (also at
    // an edge, so the focus never leaves the controls).
    function moveFocus(key: int): bool {
        const rows = controlRows()
        const focused = screen.Window.activeFocusItem
        let r = -1
        let i = -1
        for (let a = 0; a < rows.length && r < 0; ++a) {
            for (let b = 0; b < rows[a].length; ++b) {
                if (rows[a][b] === focused || rows[a][b].activeFocus) {
                    r = a
                    i = b
                    break
                }
            }
        }
        if (r < 0)
            return false
        if (key === Qt.Key_Left || key === Qt.Key_Right) {
            const j = i + (key === Qt.Key_Right ? 1 : -1)
            if (j >= 0 && j < rows[r].length)
                rows[r][j].forceActiveFocus()
            return true
        }
        const next = r + (key === Qt.Key_Down ? 1 : -1)
        if (next < 0 || next >= rows.length)
            return true
        const from = rows[r][i].mapToItem(screen, rows[r][i].width / 2, 0).x
        let best = rows[next][0]
        for (const item of rows[next]) {
            if (Math.abs(item.mapToItem(screen, item.width / 2, 0).x - from)
                    < Math.abs(best.mapToItem(screen, best.width / 2, 0).x - from))
                best = item
        }
        // The centre row is entered on play/pause.
        best.forceActiveFocus()
        if (rows[next].indexOf(playPause) >= 0)
            playPause.forceActiveFocus()
        return true
    }

    // The open catch-up sheet, if any.
    property Item sheet: null
    function closeSheet(sheet: Item) {
        BackChain.release(sheet)
        if (screen.sheet === sheet)
            screen.sheet = null
        sheet.destroy()
        if (controlsLayer.shown)
            playPause.forceActiveFocus()
        else
            keyRoot.forceActiveFocus()
    }
    function openSheet() {
        if (screen.sheet)
            return
        const sheet = sheetComponent.createObject(keyRoot) as CatchupSheet
        if (!sheet)
            return
        screen.sheet = sheet
        sheet.picked.connect((row) => {
            player.playCatchupFrom(sheet.controller, row)
            screen.closeSheet(sheet)
        })
        sheet.dismissed.connect(() => screen.closeSheet(sheet))
        player.prepareCatchup(sheet.controller)
        sheet.forceActiveFocus()
    }

    // Play/pause has the focus first; Retry when the stream failed at once
    // (a refused address), so the keys never rest on a hidden control.
    // The guide takes the player's place: the player closes first, so only
    // one stream is open.
    function openGuide() {
        player.close()
        Navigation.openGuide()
    }

    Component.onCompleted: (player.hasError ? retryButton : playPause).forceActiveFocus()

    // Focus moves to play/pause once the shown controls can take it.
    Timer {
        id: focusNextFrame
        interval: 0
        onTriggered: playPause.forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Item {
        id: keyRoot
        objectName: "playerRoot"
        anchors.fill: parent
        focus: true
        // With the controls shown and the focus on one of them, the arrows
        // move the focus; otherwise (hidden, or the focus on the picture)
        // Up and Down zap.
        Keys.onPressed: (event) => {
            if (RemoteKeys.isGuide(event.key) && player.hasChannel) {
                screen.openGuide()
                event.accepted = true
                return
            }
            const arrow = event.key === Qt.Key_Up || event.key === Qt.Key_Down
                       || event.key === Qt.Key_Left || event.key === Qt.Key_Right
            if (arrow && controlsLayer.shown && !keyRoot.activeFocus && screen.moveFocus(event.key)) {
                player.touch()
                event.accepted = true
                return
            }
            // From the picture, with the controls shown, Left, Right and OK
            // step into them (Up and Down still zap).
            const into = event.key === Qt.Key_Left || event.key === Qt.Key_Right || RemoteKeys.isCardSelect(event.key)
            if (into && controlsLayer.shown && keyRoot.activeFocus && player.numberBox.length === 0) {
                playPause.forceActiveFocus()
                player.touch()
                event.accepted = true
                return
            }
            event.accepted = player.handleKey(event.key, event.isAutoRepeat)
        }

        VideoView {
            id: video
            objectName: "playerVideo"
            anchors.fill: parent
            engine: player.engine
            TapHandler { onTapped: player.toggleControls() }
        }

        Item {
            id: controlsLayer
            objectName: "playerControls"
            anchors.fill: parent
            readonly property bool shown: player.controlsVisible && !player.hasError
            opacity: shown ? 1 : 0
            visible: opacity > 0
            enabled: shown
            Behavior on opacity { NumberAnimation { duration: 200 } }

            Rectangle {
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: 130
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.75) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 150
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.8) }
                }
            }

            // Top bar.
            Row {
                id: topBar
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
                spacing: 14
                PlayerButton {
                    id: backButton
                    objectName: "playerBack"
                    glyph: "\u2190"
                    size: 44
                    onTap: player.close()
                }
                Column {
                    width: topBar.width - backButton.width - rightButtons.width - 2 * topBar.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    PlainText {
                        objectName: "playerTitle"
                        width: parent.width
                        text: player.title
                        color: "white"
                        font.pixelSize: 22
                        font.bold: true
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    PlainText {
                        width: parent.width
                        visible: text.length > 0
                        text: player.nowTitle
                        color: PelicorePalette.cyan
                        font.pixelSize: 15
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                Row {
                    id: rightButtons
                    spacing: 10
                    PlayerButton {
                        id: catchupButton
                        objectName: "playerCatchup"
                        visible: player.hasArchive
                        glyph: "\u27F2"
                        size: 44
                        tip: qsTr("Catch-up")
                        onTap: player.openCatchup()
                    }
                    PlayerButton {
                        id: guideButton
                        objectName: "playerGuide"
                        visible: player.hasChannel
                        glyph: "\u25A4"
                        size: 44
                        tip: qsTr("TV guide")
                        onTap: screen.openGuide()
                    }
                    PlayerButton {
                        id: favoriteButton
                        objectName: "playerFavorite"
                        visible: player.hasChannel
                        glyph: player.favorite ? "\u2605" : "\u2606"
                        glyphColor: player.favorite ? PelicorePalette.cyan : "white"
                        size: 44
                        onTap: player.toggleFavorite()
                    }
                    PlayerExtraButtons {
                        id: extraButtons
                        extras: player.extras
                    }
                    PlayerButton {
                        id: fullScreenButton
                        objectName: "playerFullScreen"
                        glyph: player.fullScreen ? "\u2199" : "\u2197"
                        size: 44
                        onTap: player.toggleFullScreen()
                    }
                }
            }

            // Centre.
            Row {
                anchors.centerIn: parent
                spacing: 36
                PlayerButton {
                    id: replay
                    objectName: "playerReplay"
                    KeyNavigation.right: playPause
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "\u21BA"
                    size: 60
                    onTap: player.skip(-10)
                    PlainText {
                        anchors.top: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "10"
                        color: "white"
                        font.pixelSize: 12
                    }
                }
                PlayerButton {
                    id: playPause
                    objectName: "playerPlayPause"
                    KeyNavigation.left: replay
                    KeyNavigation.right: forward
                    glyph: player.playing ? "\u275A\u275A" : "\u25B6"
                    size: 88
                    onTap: player.togglePlayPause()
                }
                PlayerButton {
                    id: forward
                    objectName: "playerForward"
                    KeyNavigation.left: playPause
                    KeyNavigation.right: recordButton.visible ? recordButton : null
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "\u21BB"
                    size: 60
                    onTap: player.skip(10)
                    PlainText {
                        anchors.top: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "10"
                        color: "white"
                        font.pixelSize: 12
                    }
                }
                // Record the live channel: a length first; again to stop.
                PlayerButton {
                    id: recordButton
                    objectName: "playerRecord"
                    visible: player.canRecord
                    KeyNavigation.left: forward
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: player.recording ? "\u25A0" : "\u25CF"
                    glyphColor: PelicorePalette.red
                    tip: player.recording ? qsTr("Stop recording") : qsTr("Record")
                    size: 60
                    onTap: player.requestRecord()
                }
            }

            // Bottom: the live badge, or GO LIVE, the slider and the times.
            Row {
                visible: player.liveMode
                anchors { left: parent.left; bottom: parent.bottom; margins: 24 }
                spacing: 14
                Focusable {
                    id: liveBadge
                    objectName: "playerLiveBadge"
                    width: liveText.implicitWidth + 24
                    height: 30
                    radius: 6
                    onTap: player.jumpToLiveEdge()
                    // Red at the live edge, grey behind it.
                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        color: player.extras.atLiveEdge ? PelicorePalette.red : Qt.rgba(1, 1, 1, 0.3)
                    }
                    PlainText {
                        id: liveText
                        anchors.centerIn: parent
                        text: qsTr("LIVE")
                        color: "white"
                        font.bold: true
                        font.pixelSize: 14
                    }
                }
                PlainText {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: player.extras.atLiveEdge
                    text: qsTr("Tap LIVE to jump to the live edge")
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 14
                }
                LiveBufferBar {
                    anchors.verticalCenter: parent.verticalCenter
                    extras: player.extras
                }
                PlayerButton {
                    id: liveEdgeButton
                    objectName: "playerLiveEdge"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !player.extras.atLiveEdge
                    label: qsTr("GO LIVE")
                    size: 34
                    glyphColor: PelicorePalette.red
                    onTap: player.jumpToLiveEdge()
                }
            }
            Column {
                visible: !player.liveMode
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24 }
                spacing: 4
                PlayerButton {
                    id: goLiveButton
                    objectName: "playerGoLive"
                    visible: player.hasChannel
                    label: qsTr("GO LIVE")
                    size: 34
                    glyphColor: PelicorePalette.red
                    onTap: player.goLive()
                }
                Slider {
                    id: slider
                    objectName: "playerSlider"
                    width: parent.width
                    from: 0
                    to: Math.max(1, player.duration)
                    enabled: player.duration > 0
                    value: player.position
                    onMoved: player.dragTo(Math.round(value))
                    onPressedChanged: if (!pressed) player.releaseDrag(value)
                }
                Item {
                    width: parent.width
                    height: positionLabel.implicitHeight
                    PlainText {
                        id: positionLabel
                        text: player.positionText
                        color: "white"
                        font.pixelSize: 13
                    }
                    PlainText {
                        anchors.right: parent.right
                        text: player.durationText
                        color: "white"
                        font.pixelSize: 13
                    }
                }
            }
        }

        StreamInfoOverlay {
            anchors { top: parent.top; left: parent.left; topMargin: 96; leftMargin: 24 }
            extras: player.extras
        }

        // The typed channel number, or the note that it was not found.
        Rectangle {
            objectName: "playerNumberBox"
            visible: player.numberBox.length > 0
            anchors { top: parent.top; right: parent.right; topMargin: 84; rightMargin: 24 }
            width: numberText.implicitWidth + 32
            height: numberText.implicitHeight + 18
            radius: 10
            color: Qt.rgba(0, 0, 0, 0.7)
            border.color: PelicorePalette.cyan
            PlainText {
                id: numberText
                anchors.centerIn: parent
                text: player.numberBox
                color: "white"
                font.pixelSize: 26
                font.bold: true
            }
        }

        // Reconnecting.
        Rectangle {
            objectName: "playerReconnecting"
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.55)
            readonly property bool shown: player.reconnecting && !player.hasError
            opacity: shown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
            Column {
                anchors.centerIn: parent
                spacing: 14
                ProgressSpinner {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 48
                    height: 48
                    running: parent.parent.visible
                }
                PlainText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: player.title
                    color: "white"
                    font.pixelSize: 20
                }
                // A stream that stopped: which attempt of bringing it back this is.
                PlainText {
                    objectName: "playerReconnectAttempt"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: player.stallAttempts > 0
                    text: qsTr("Reconnecting… (attempt %1 of %2)").arg(player.stallAttempts).arg(player.stallAttemptLimit)
                    color: PelicorePalette.cyan
                    font.pixelSize: 16
                }
                PlainText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: player.channelNumber >= 1
                    text: qsTr("Channel %1").arg(player.channelNumber)
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 15
                }
            }
        }

        // Couldn't switch.
        Rectangle {
            objectName: "playerFloatingMessage"
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 110 }
            width: floatingText.implicitWidth + 36
            height: floatingText.implicitHeight + 20
            radius: 10
            color: PelicorePalette.card
            border.color: Qt.rgba(1, 1, 1, 0.2)
            opacity: player.floatingMessage.length > 0 ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
            PlainText {
                id: floatingText
                anchors.centerIn: parent
                text: player.floatingMessage
                color: "white"
                font.pixelSize: 15
            }
        }

        // Playback failed.
        Rectangle {
            id: errorLayer
            objectName: "playerError"
            anchors.fill: parent
            color: "black"
            opacity: player.hasError ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
            onVisibleChanged: if (visible) retryButton.forceActiveFocus()
            TapHandler {}
            Column {
                anchors.centerIn: parent
                width: Math.min(parent.width - 80, 620)
                spacing: 16
                PlainText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "\u26A0"
                    color: PelicorePalette.errorText
                    font.pixelSize: 48
                }
                PlainText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Playback failed")
                    color: "white"
                    font.pixelSize: 24
                    font.bold: true
                }
                PlainText {
                    objectName: "playerErrorText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: player.error.length > 0 ? player.error : qsTr("Unknown error")
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font.pixelSize: 15
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 14
                    PlayerButton {
                        id: retryButton
                        objectName: "playerRetry"
                        label: qsTr("Retry")
                        size: 40
                        glyphColor: PelicorePalette.cyan
                        onTap: player.retry()
                        KeyNavigation.right: pauseDownload.visible ? pauseDownload : errorBack
                    }
                    // The line is full because of downloads: make room for watching.
                    PlayerButton {
                        id: pauseDownload
                        objectName: "playerPauseDownload"
                        visible: player.offersPauseDownload
                        label: qsTr("Pause a download")
                        size: 40
                        onTap: player.pauseDownloadForRoom()
                        KeyNavigation.left: retryButton
                        KeyNavigation.right: errorBack
                    }
                    PlayerButton {
                        id: errorBack
                        objectName: "playerErrorBack"
                        label: qsTr("Back")
                        size: 40
                        onTap: player.close()
                        KeyNavigation.left: pauseDownload.visible ? pauseDownload : retryButton
                    }
                }
            }
        }
    }

    TrackPicker {
        id: trackPicker
        extras: player.extras
    }
    Connections {
        target: player.extras
        function onTrackPickerRequested() { trackPicker.show() }
    }
    ResumeQuestion {
        watch: player.watch
        title: player.title
        // Answered: the controls take the keys again.
        onClosed: if (!player.closed) playPause.forceActiveFocus()
    }

    Component {
        id: recordChoiceComponent
        RecordChoice { anchors.fill: parent }
    }

    Component {
        id: sheetComponent
        CatchupSheet { anchors.fill: parent }
    }
}
