import QtQuick
import QtQuick.Controls
import Pelicore.Ui
import Pelicore.Screens.Home

// "Continue watching": the titles stopped part way, newest first. OK opens
// one (the player asks where to start); the menu key offers to take it off.
FocusScope {
    id: root
    required property HomeFeedController controller
    implicitHeight: title.height + 14 + list.height
    visible: controller.continueWatching.count > 0

    function askRemove(row: int, card: Item) {
        removeMenu.row = row
        removeMenu.popup(card, 12, 12)
    }

    PlainText {
        id: title
        text: qsTr("Continue watching")
        color: "white"
        font.pixelSize: 17
        font.weight: Font.Bold
    }
    ListView {
        id: list
        objectName: "continueRail"
        anchors.top: title.bottom
        anchors.topMargin: 14
        width: parent.width
        height: 130 + 16
        orientation: ListView.Horizontal
        spacing: 12
        clip: false
        focus: true
        keyNavigationEnabled: true
        highlightFollowsCurrentItem: false
        model: root.controller.continueWatching
        delegate: ContinueCard {
            required property int index
            required property string title
            required property string subtitle
            required property string imageUrl
            required property real progress
            required property string remaining
            objectName: "continueCard" + index
            y: 8
            name: title
            note: subtitle
            picture: imageUrl
            timeLeft: remaining
            share: progress
            // qmllint disable unqualified
            focus: ListView.isCurrentItem
            onTap: root.controller.openContinue(index)
            onRemoveRequested: root.askRemove(index, this)
            onFocusGained: ListView.view.currentIndex = index
            // qmllint enable unqualified
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: root.askRemove(index, parent) // qmllint disable unqualified
            }
        }
    }
    Menu {
        id: removeMenu
        objectName: "continueMenu"
        property int row: -1
        // Wide enough for its entry in every language.
        width: Math.max(implicitWidth, removeEntry.implicitContentWidth + removeEntry.leftPadding + removeEntry.rightPadding)
        // Owns the keys while open and gives the focus back.
        onAboutToShow: BackChain.hold(removeMenu)
        onAboutToHide: BackChain.release(removeMenu)
        // Its one entry takes the keys, so OK answers at once.
        onOpened: removeEntry.forceActiveFocus()
        PlainMenuItem {
            id: removeEntry
            objectName: "continueRemove"
            text: qsTr("Remove from Continue watching")
            onTriggered: root.controller.removeContinue(removeMenu.row)
        }
    }
}
