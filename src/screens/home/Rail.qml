import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Home

// "Favorite Channels" (or, `recent`, "Recently watched"): a horizontal row
// of the feed's channels.
FocusScope {
    id: root
    required property HomeFeedController controller
    property bool recent: false
    implicitHeight: title.height + 14 + list.height

    PlainText {
        id: title
        text: root.recent ? qsTr("Recently watched") : qsTr("Favorite Channels")
        color: "white"
        font.pixelSize: 17
        font.weight: Font.Bold
    }
    ListView {
        id: list
        objectName: root.recent ? "recentRail" : "homeRail"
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
        model: root.recent ? root.controller.recentRail : root.controller.rail
        delegate: RailCard {
            required property int index
            required property string title
            required property var imageUrl
            objectName: (root.recent ? "recentCard" : "railCard") + index // qmllint disable unqualified
            y: 8
            logoTile: root.controller.logoTiles // qmllint disable unqualified
            name: title
            logoUrl: imageUrl ? imageUrl : ""
            focus: ListView.isCurrentItem
            onTap: root.recent ? root.controller.openRecent(index) : root.controller.openChannel(index) // qmllint disable unqualified
            onFocusGained: {
                ListView.view.currentIndex = index
                if (!root.recent) // qmllint disable unqualified
                    root.controller.onChannelFocused(index) // qmllint disable unqualified
            }
        }
    }
}
