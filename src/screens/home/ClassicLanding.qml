import QtQuick
import Pelicore.Ui

// The classic home: the logo over a row of large cards, each opening one
// screen. Without a series catalogue (hasSeries false) the Series card
// leaves an empty place, so the cards keep their width.
FocusScope {
    id: root
    property bool hasSeries: true
    signal tabChosen(int tab)
    // The cards shown, in order.
    readonly property var cards: hasSeries ? [favourites, live, guide, movies, series, downloads]
                                           : [favourites, live, guide, movies, downloads]
    readonly property var favourites: ({ label: qsTr("Favorite Channels"), icon: "★", tab: 0 })
    readonly property var live: ({ label: qsTr("Live TV"), icon: "◉", tab: 1 })
    // Not a tab: the guide is a screen of its own over the home.
    readonly property var guide: ({ label: qsTr("TV guide"), icon: "▤", tab: -2 })
    readonly property var movies: ({ label: qsTr("Movies"), icon: "▶", tab: 2 })
    readonly property var series: ({ label: qsTr("Series"), icon: "▦", tab: 3 })
    readonly property var downloads: ({ label: qsTr("Downloads"), icon: "⤓", tab: -1 })

    // The card the user was on when the landing was left (it is built anew
    // each time it shows), else the first.
    property int startIndex: 0
    signal cardFocused(int index)
    function focusFirst() {
        const first = cardRow.itemAt(Math.max(0, Math.min(root.startIndex, cardRow.count - 1)))
        if (first)
            first.forceActiveFocus()
    }
    Component.onCompleted: Qt.callLater(root.focusFirst) // qmllint disable

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 56
        anchors.rightMargin: 56
        anchors.verticalCenter: parent.verticalCenter
        spacing: 26
        PelicoreLogo {
            size: 24
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Row {
            id: row
            width: parent.width
            height: 180
            spacing: 20
            // The places of the fullest row, so a missing card leaves its place empty.
            readonly property int places: 6
            readonly property real cardWidth: (width - spacing * (places - 1)) / places
            Repeater {
                id: cardRow
                model: root.cards
                // qmllint disable unqualified
                delegate: LandingCard {
                    required property int index
                    required property var modelData
                    objectName: "landingCard" + index
                    width: row.cardWidth
                    height: row.height
                    label: modelData.label
                    icon: modelData.icon
                    KeyNavigation.right: cardRow.itemAt(index + 1)
                    KeyNavigation.left: cardRow.itemAt(index - 1)
                    onFocusGained: root.cardFocused(index)
                    onTap: {
                        if (modelData.tab >= 0)
                            root.tabChosen(modelData.tab)
                        else if (modelData.tab === -2)
                            Navigation.openGuide()
                        else
                            Navigation.openDownloads()
                    }
                }
                // qmllint enable unqualified
            }
        }
    }
}
