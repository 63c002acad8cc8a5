import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Catalog
import Pelicore.Screens.Settings

// The narrow window's home: four screens kept alive, one on show, and a
// floating glass bar at the bottom to choose between them.
FocusScope {
    id: root
    required property AppState appState
    property bool shown: true
    // 0 Live TV, 1 Movies, 2 Series, 3 Settings.
    property int current: 0
    readonly property var items: [
        { label: qsTr("Live TV"), icon: "◉" },
        { label: qsTr("Movies"), icon: "▶" },
        { label: qsTr("Series"), icon: "▦" },
        { label: qsTr("Settings"), icon: "⚙" }
    ]

    function choose(index: int) {
        root.current = index
        const screen = screens.itemAt(index)
        if (screen)
            screen.forceActiveFocus()
    }

    function focusNav() {
        const item = navItems.itemAt(root.current)
        if (item)
            item.forceActiveFocus()
    }

    Repeater {
        id: screens
        model: 4
        delegate: FocusScope {
            id: holder
            required property int index
            // qmllint disable unqualified
            width: root.width
            height: root.height - 96
            visible: root.current === index
            enabled: visible
            focus: root.current === index
            Loader {
                anchors.fill: parent
                focus: true
                sourceComponent: holder.index === 0 ? liveScreen
                               : holder.index === 1 ? moviesScreen
                               : holder.index === 2 ? seriesScreen : settingsScreen
            }
            // qmllint enable unqualified
            // Down that the screen did not use goes to the navigation.
            Keys.onDownPressed: root.focusNav() // qmllint disable unqualified
        }
    }

    GlassPanel {
        id: bar
        objectName: "phoneNav"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        padding: 6
        radius: 24
        Row {
            id: navRow
            spacing: 4
            Repeater {
                id: navItems
                model: root.items
                delegate: PhoneNavItem {
                    required property int index
                    required property var modelData
                    objectName: "phoneNav" + index
                    label: modelData.label
                    icon: modelData.icon
                    current: root.current === index // qmllint disable unqualified
                    onTap: root.choose(index) // qmllint disable unqualified
                    Keys.onUpPressed: root.choose(root.current) // qmllint disable unqualified
                    // qmllint disable unqualified
                    KeyNavigation.right: navItems.itemAt(index + 1)
                    KeyNavigation.left: navItems.itemAt(index - 1)
                    // qmllint enable unqualified
                }
            }
        }
    }

    // qmllint disable unqualified
    Component {
        id: liveScreen
        LiveCatalogScreen {
            objectName: "phoneLive"
            appState: root.appState
            active: root.shown && root.current === 0
        }
    }
    Component {
        id: moviesScreen
        MoviesScreen {
            objectName: "phoneMovies"
            appState: root.appState
            active: root.shown && root.current === 1
        }
    }
    Component {
        id: seriesScreen
        SeriesScreen {
            objectName: "phoneSeries"
            appState: root.appState
            active: root.shown && root.current === 2
        }
    }
    Component {
        id: settingsScreen
        SettingsScreen {
            objectName: "phoneSettings"
            appState: root.appState
        }
    }
    // qmllint enable unqualified
}
