import QtQuick
import Qt5Compat.GraphicalEffects
import Pelicore.Ui
import Pelicore.Screens.Downloads

// The download progress screen: one download from start to finish. Escape,
// Back and the mouse's back button ask before stopping; once the download
// has ended they close the screen.
FocusScope {
    id: root
    objectName: "downloadRoot"
    // Not needed here: a download runs on its own request.
    property AppState appState: null
    required property DownloadScreenRequest request
    readonly property DownloadController controller: downloadController
    readonly property color accent: downloadController.accentColor
    readonly property bool wide: width >= 900
    property real pulse

    DownloadController {
        id: downloadController
        request: root.request
    }

    focus: true
    Component.onCompleted: {
        root.forceActiveFocus()
        Qt.callLater(root.focusFirstButton) // qmllint disable
    }
    // Keeps a focused button on screen (below the fold at small sizes).
    function reveal(item: Item) {
        const y = item.mapToItem(scroller.contentItem, 0, 0).y
        const bottom = y + item.height + 24
        if (bottom > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(scroller.contentHeight - scroller.height, bottom - scroller.height)
        else if (y - 24 < scroller.contentY)
            scroller.contentY = Math.max(0, y - 24)
    }
    function focusFirstButton() {
        const first = buttonRow.itemAt(0)
        if (first)
            first.forceActiveFocus()
    }
    Connections {
        target: downloadController.buttons
        function onModelReset() { Qt.callLater(root.focusFirstButton) } // qmllint disable
    }
    // Back asks before stopping a running download; once ended it closes.
    // While closing (Done), Back passes on and the screen goes.
    function handleBack(): bool {
        if (downloadController.closing)
            return false
        downloadController.requestStop()
        return true
    }

    SequentialAnimation on pulse {
        loops: Animation.Infinite
        running: downloadController.active
        NumberAnimation { from: 0; to: 1; duration: 700; easing.type: Easing.InOutSine }
        NumberAnimation { from: 1; to: 0; duration: 700; easing.type: Easing.InOutSine }
    }

    // The mouse's back button is the system back action here: it never
    // closes the screen directly.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onClicked: downloadController.requestStop()
    }

    // Backdrop: the poster blurred and dimmed, a dark gradient, and while
    // active a breathing cyan glow along the bottom edge.
    Rectangle { anchors.fill: parent; color: PelicorePalette.bgDeep }
    WebImage {
        id: backdropImage
        anchors.fill: parent
        address: downloadController.poster
        fillMode: Image.PreserveAspectCrop
        visible: false
        asynchronous: true
    }
    FastBlur {
        anchors.fill: parent
        source: backdropImage
        radius: 64
        opacity: 0.7
        visible: backdropImage.status === Image.Ready
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0.016, 0.024, 0.055, 0.45) }
            GradientStop { position: 1; color: Qt.rgba(0.016, 0.024, 0.055, 0.95) }
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 160
        visible: downloadController.active
        opacity: 0.25 + 0.35 * root.pulse
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: PelicorePalette.alpha(PelicorePalette.cyan, 0.45) }
        }
    }

    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        height: 32
        PelicoreLogo { size: 20; anchors.verticalCenter: parent.verticalCenter }
        PlainText {
            objectName: "downloadHint"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: downloadController.active
            text: qsTr("Keep downloading in the background to go on watching and browsing  ·  Esc to stop")
            color: Qt.rgba(1, 1, 1, 0.45)
            font.pixelSize: 12
        }
    }

    Flickable {
        id: scroller
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.topMargin: 12
        contentWidth: width
        contentHeight: Math.max(height, panel.height + 48)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        GlassPanel {
            id: panel
            objectName: "downloadPanel"
            width: Math.min(1040, scroller.width - 48)
            height: body.height + 2 * padding
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.height - height) / 2)
            padding: 26
            radius: 24
            blur: 18
            borderColor: root.accent

            Item {
                id: body
                width: panel.width - 2 * panel.padding
                height: root.wide ? Math.max(poster.height, details.height)
                                  : poster.height + 18 + details.height

                Item {
                    id: poster
                    objectName: "downloadPoster"
                    width: root.wide ? 214 : 150
                    height: root.wide ? 320 : 224
                    x: root.wide ? 0 : (body.width - width) / 2
                    y: 0
                    RectangularGlow {
                        anchors.fill: parent
                        glowRadius: 14
                        spread: 0.05
                        cornerRadius: 16 + glowRadius
                        color: Qt.rgba(0, 0, 0, 0.6)
                    }
                    Rectangle {
                        id: posterTile
                        anchors.fill: parent
                        radius: 16
                        color: PelicorePalette.tile
                        PlainText {
                            anchors.centerIn: parent
                            visible: posterImage.status !== Image.Ready
                            text: "▤"
                            color: Qt.rgba(1, 1, 1, 0.35)
                            font.pixelSize: 42
                        }
                    }
                    WebImage {
                        id: posterImage
                        anchors.fill: parent
                        address: downloadController.poster
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        visible: false
                    }
                    OpacityMask {
                        anchors.fill: parent
                        source: posterImage
                        visible: posterImage.status === Image.Ready
                        maskSource: Rectangle { width: poster.width; height: poster.height; radius: 16 }
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 16
                        color: "transparent"
                        border.width: 1
                        border.color: Qt.rgba(1, 1, 1, 0.12)
                    }
                }

                Column {
                    id: details
                    x: root.wide ? poster.width + 28 : 0
                    y: root.wide ? 0 : poster.height + 18
                    width: root.wide ? body.width - poster.width - 28 : body.width
                    spacing: 16

                    // State label: a glowing dot that breathes while active, an icon, the phase.
                    Row {
                        spacing: 10
                        Item {
                            width: 10
                            height: 10
                            anchors.verticalCenter: parent.verticalCenter
                            RectangularGlow {
                                anchors.fill: parent
                                glowRadius: downloadController.active ? 8 + 8 * root.pulse : 8
                                spread: 0.2
                                cornerRadius: 5 + glowRadius
                                color: PelicorePalette.alpha(root.accent, 0.6)
                                opacity: dot.opacity
                            }
                            Rectangle {
                                id: dot
                                anchors.fill: parent
                                radius: 5
                                color: root.accent
                                opacity: downloadController.active ? 0.5 + 0.5 * root.pulse : 1
                            }
                        }
                        PlainText {
                            text: downloadController.phase === "done" ? "✓"
                                : downloadController.phase === "failed" ? "!"
                                : downloadController.phase === "cancelled" ? "■" : "⇩"
                            color: root.accent
                            font.pixelSize: 14
                            font.weight: Font.Bold
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        PlainText {
                            objectName: "downloadState"
                            text: downloadController.stateLabel
                            color: root.accent
                            font.pixelSize: 13
                            font.weight: Font.Bold
                            font.letterSpacing: 2.2
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }

                    Column {
                        width: parent.width
                        spacing: 4
                        PlainText {
                            objectName: "downloadTitle"
                            width: parent.width
                            text: downloadController.title
                            color: "white"
                            font.pixelSize: 30
                            font.weight: Font.Black
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        PlainText {
                            width: parent.width
                            visible: text !== ""
                            text: downloadController.subtitle
                            color: Qt.rgba(1, 1, 1, 0.65)
                            font.pixelSize: 16
                            elide: Text.ElideRight
                        }
                    }

                    // Progress bar: determinate (eased over 350 ms) or a moving indeterminate bar.
                    Item {
                        id: bar
                        objectName: "downloadBar"
                        width: parent.width
                        height: 14
                        property real shown: downloadController.progress
                        Behavior on shown { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
                        Rectangle {
                            anchors.fill: parent
                            radius: 7
                            color: Qt.rgba(1, 1, 1, 0.08)
                        }
                        RectangularGlow {
                            anchors.fill: fillBar
                            visible: downloadController.determinate && fillBar.width > 0
                            glowRadius: 8
                            spread: 0.1
                            cornerRadius: 7 + glowRadius
                            color: PelicorePalette.alpha(root.accent, 0.45)
                        }
                        Rectangle {
                            id: fillBar
                            visible: downloadController.determinate
                            height: parent.height
                            width: Math.max(0, Math.min(1, bar.shown)) * parent.width
                            radius: 7
                            color: root.accent
                        }
                        Item {
                            anchors.fill: parent
                            visible: !downloadController.determinate
                            clip: true
                            Rectangle {
                                id: runner
                                width: parent.width * 0.3
                                height: parent.height
                                radius: 7
                                color: PelicorePalette.alpha(root.accent, 0.6)
                                NumberAnimation on x {
                                    from: -bar.width * 0.3
                                    to: bar.width
                                    duration: 1400
                                    loops: Animation.Infinite
                                    running: !downloadController.determinate
                                }
                            }
                        }
                    }

                    Item {
                        width: parent.width
                        height: Math.max(statusText.height, percent.height)
                        PlainText {
                            id: statusText
                            objectName: "downloadStatus"
                            anchors.left: parent.left
                            anchors.right: percent.left
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: downloadController.status
                            color: Qt.rgba(1, 1, 1, 0.8)
                            font.pixelSize: 14
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        PlainText {
                            id: percent
                            objectName: "downloadPercent"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: downloadController.percentText
                            color: root.accent
                            font.pixelSize: 30
                            font.weight: Font.Bold
                        }
                    }

                    // Statistics: four columns from 640 px of width, else two.
                    Grid {
                        id: stats
                        readonly property int cellColumns: width >= 640 ? 4 : 2
                        readonly property real cellWidth: (width - 12 * (cellColumns - 1)) / cellColumns
                        width: parent.width
                        columns: cellColumns
                        spacing: 12
                        Repeater {
                            model: downloadController.statistics
                            delegate: Rectangle {
                                id: cell
                                required property string label
                                required property string value
                                width: stats.cellWidth // qmllint disable unqualified
                                height: 58
                                radius: 12
                                color: Qt.rgba(1, 1, 1, 0.04)
                                border.width: 1
                                border.color: Qt.rgba(1, 1, 1, 0.06)
                                Column {
                                    anchors.fill: parent
                                    anchors.margins: 10
                                    spacing: 4
                                    PlainText {
                                        text: cell.label.toUpperCase()
                                        color: Qt.rgba(1, 1, 1, 0.45)
                                        font.pixelSize: 10
                                        font.weight: Font.Bold
                                        font.letterSpacing: 1.2
                                    }
                                    PlainText {
                                        width: parent.width
                                        text: cell.value
                                        color: "white"
                                        font.pixelSize: 14
                                        font.weight: Font.DemiBold
                                        elide: Text.ElideRight
                                    }
                                }
                            }
                        }
                    }

                    Column {
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: downloadController.information
                            delegate: Row {
                                id: infoRow
                                required property string label
                                required property string value
                                spacing: 0
                                PlainText {
                                    width: 108
                                    text: infoRow.label
                                    color: Qt.rgba(1, 1, 1, 0.45)
                                    font.pixelSize: 13
                                }
                                TextEdit {
                                    width: details.width - 108 // qmllint disable unqualified
                                    text: infoRow.value
                                    readOnly: true
                                    selectByMouse: true
                                    color: Qt.rgba(1, 1, 1, 0.85)
                                    font.pixelSize: 13
                                    wrapMode: TextEdit.WrapAnywhere
                                    activeFocusOnPress: false
                                    height: Math.min(implicitHeight, 2 * 19)
                                    clip: true
                                }
                            }
                        }
                    }

                    Rectangle {
                        width: parent.width
                        height: activityColumn.height + 24
                        radius: 14
                        color: Qt.rgba(0, 0, 0, 0.25)
                        border.width: 1
                        border.color: Qt.rgba(1, 1, 1, 0.06)
                        Column {
                            id: activityColumn
                            x: 14
                            y: 12
                            width: parent.width - 28
                            spacing: 6
                            PlainText {
                                text: qsTr("ACTIVITY")
                                color: Qt.rgba(1, 1, 1, 0.45)
                                font.pixelSize: 10
                                font.weight: Font.Bold
                                font.letterSpacing: 1.6
                            }
                            Repeater {
                                model: downloadController.activity
                                delegate: Row {
                                    id: line
                                    required property string modelData
                                    required property int index
                                    readonly property bool newest: index === downloadController.activity.length - 1 // qmllint disable unqualified
                                    spacing: 8
                                    Rectangle {
                                        width: 6
                                        height: 6
                                        radius: 3
                                        anchors.verticalCenter: parent.verticalCenter
                                        color: line.newest ? root.accent : Qt.rgba(1, 1, 1, 0.3) // qmllint disable unqualified
                                    }
                                    PlainText {
                                        width: activityColumn.width - 14 // qmllint disable unqualified
                                        text: line.modelData
                                        color: line.newest ? Qt.rgba(1, 1, 1, 0.9) : Qt.rgba(1, 1, 1, 0.55)
                                        font.pixelSize: 13
                                        elide: Text.ElideRight
                                    }
                                }
                            }
                        }
                    }

                    Row {
                        spacing: 12
                        Repeater {
                            id: buttonRow
                            model: downloadController.buttons
                            delegate: DownloadButton {
                                id: button
                                required property int index
                                required property string action
                                required label
                                required buttonStyle
                                required icon
                                required usable
                                objectName: "downloadButton_" + action
                                onActivated: downloadController.trigger(button.action) // qmllint disable unqualified
                                // Left and Right along the row, scrolled into view when focused.
                                // qmllint disable unqualified
                                KeyNavigation.left: buttonRow.itemAt(index - 1)
                                KeyNavigation.right: buttonRow.itemAt(index + 1)
                                onFocusGained: root.reveal(button)
                                // qmllint enable unqualified
                            }
                        }
                    }
                }
            }
        }
    }

    ConfirmDialog {
        id: stopDialog
        objectName: "stopDialog"
        title: qsTr("Stop this download?")
        text: qsTr("The part already saved will be thrown away. You can start it again later.")
        noLabel: qsTr("Keep downloading")
        yesLabel: qsTr("Stop")
        onAnswer: (yes) => downloadController.answerStop(yes)
        onClosed: root.focusFirstButton()
    }
    Connections {
        target: downloadController
        function onConfirmingStopChanged() {
            if (downloadController.confirmingStop)
                stopDialog.open()
        }
    }
}
