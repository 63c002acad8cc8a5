import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Home

// "Favorite Channels": a horizontal row of the feed's rail.
FocusScope {
    id: root
    required property HomeFeedController controller
    implicitHeight: title.height + 14 + list.height

    PlainText {
        id: title
        text: qsTr("Favorite Channels")
        color: "white"
        font.pixelSize: 17
        font.weight: Font.Bold
    }
    ListView {
        id: list
        objectName: "homeRail"
        anchors.top: title.bottom
        anchors.topMargin: 14
        width: parent.width
        height: (root.controller.logoTiles ? 100 : 60) + 16
        orientation: ListView.Horizontal
        spacing: 10
        clip: false
        focus: true
        keyNavigationEnabled: true
        highlightFollowsCurrentItem: false
        model: root.controller.rail
        delegate: RailCard {
            required property int index
            required property string title
            required property var imageUrl
            objectName: "railCard" + index
            y: 8
            logoTile: root.controller.logoTiles // qmllint disable unqualified
            name: title
            logoUrl: imageUrl ? imageUrl : ""
            focus: ListView.isCurrentItem
            onTap: root.controller.openChannel(index) // qmllint disable unqualified
            onFocusGained: {
                ListView.view.currentIndex = index
                root.controller.onChannelFocused(index) // qmllint disable unqualified
            }
        }
    }
}
