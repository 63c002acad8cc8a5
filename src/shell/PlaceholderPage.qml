import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Catalog

// Stands in for a screen that is not part of the program yet. Once
// connected it offers the catalogues as plain tabs, with "Switch service"
// and "Settings", until the home screens exist.
FocusScope {
    id: root
    property string screen: ""
    required property AppState appState
    readonly property string heading: screen === "HomeScreen" ? "Connected"
                                    : screen === "ServicesScreen" ? "Your services" : "Add a service"
    readonly property bool home: screen === "HomeScreen"
    property int currentTab: 0
    // Back handlers handed over by the tabs, by tab index.
    property var backHandlers: ({})

    function showTab(index: int) {
        root.currentTab = index
        const holder = tabHolders.itemAt(index)
        if (holder)
            holder.forceActiveFocus()
    }

    Component.onCompleted: if (home) showTab(0)
    Keys.onPressed: (event) => {
        if (!root.home || !RemoteKeys.isBack(event.key))
            return
        const handler = root.backHandlers[root.currentTab]
        event.accepted = typeof handler === "function" && handler() === true
    }

    Column {
        anchors.centerIn: parent
        spacing: 16
        visible: !root.home
        PelicoreLogo { size: 28; anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            objectName: root.home ? "" : "placeholderHeading"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.heading
            color: "white"
            font.pixelSize: 22
            font.weight: Font.DemiBold
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.appState && root.appState.error ? root.appState.error : "This screen arrives in a later version."
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 14
        }
    }

    // Connected: a plain bar of tabs over the catalogue on show.
    Item {
        id: bar
        visible: root.home
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: root.home ? 56 : 0
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            PelicoreLogo { size: 20; anchors.verticalCenter: parent.verticalCenter }
            Repeater {
                model: ["Movies", "Series", "Live TV"]
                delegate: Focusable {
                    id: tab
                    required property int index
                    required property string modelData
                    objectName: "tab" + modelData.replace(" ", "")
                    radius: 16
                    width: tabLabel.implicitWidth + 28
                    height: 34
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    // qmllint disable unqualified
                    onTap: root.showTab(index)
                    Rectangle {
                        anchors.fill: parent
                        radius: tab.radius
                        color: root.currentTab === tab.index ? Qt.rgba(0.16, 0.91, 1, 0.18) : "transparent"
                    }
                    Text {
                        id: tabLabel
                        anchors.centerIn: parent
                        text: tab.modelData
                        color: root.currentTab === tab.index ? PelicorePalette.cyan : "#D0D6E0"
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                    // qmllint enable unqualified
                }
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Text {
                objectName: root.home ? "placeholderHeading" : ""
                anchors.verticalCenter: parent.verticalCenter
                text: root.heading
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 13
            }
            Text {
                objectName: "placeholderService"
                anchors.verticalCenter: parent.verticalCenter
                text: root.appState ? root.appState.serviceLabel : ""
                color: PelicorePalette.cyan
                font.pixelSize: 13
            }
            PillButton {
                id: switchButton
                objectName: "openSwitcher"
                text: "Switch service"
                onActivated: Navigation.openSwitcher()
                KeyNavigation.right: settingsButton
            }
            PillButton {
                id: settingsButton
                objectName: "openSettings"
                text: "Settings"
                onActivated: Navigation.openSettings()
                KeyNavigation.left: switchButton
                KeyNavigation.right: downloadsButton
            }
            PillButton {
                id: downloadsButton
                objectName: "openDownloads"
                text: "Downloads"
                onActivated: Navigation.openDownloads()
                KeyNavigation.left: settingsButton
            }
        }
    }

    // Each tab is made the first time it is shown and then kept, so it
    // keeps its category, search and scroll position.
    Repeater {
        id: tabHolders
        model: root.home ? 3 : 0
        delegate: FocusScope {
            id: holder
            required property int index
            property bool made: false
            onVisibleChanged: if (visible) made = true
            Component.onCompleted: if (visible) made = true
            // qmllint disable unqualified
            x: 0
            y: bar.height
            width: root.width
            height: root.height - bar.height
            visible: root.currentTab === index
            focus: root.currentTab === index
            Loader {
                anchors.fill: parent
                focus: true
                active: holder.made
                sourceComponent: holder.index === 0 ? moviesTab : holder.index === 1 ? seriesTab : liveTab
            }
            // qmllint enable unqualified
        }
    }
    // qmllint disable unqualified
    Component {
        id: moviesTab
        MoviesScreen {
            appState: root.appState
            active: root.currentTab === 0
            registerBack: (handler) => { root.backHandlers[0] = handler }
        }
    }
    Component {
        id: seriesTab
        SeriesScreen {
            appState: root.appState
            active: root.currentTab === 1
            registerBack: (handler) => { root.backHandlers[1] = handler }
        }
    }
    Component {
        id: liveTab
        LiveCatalogScreen { appState: root.appState }
    }
    // qmllint enable unqualified
}
