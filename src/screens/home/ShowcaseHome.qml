import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Catalog
import Pelicore.Screens.Downloads
import Pelicore.Screens.LiveTv
import Pelicore.Screens.Home

// The wide home: a top bar over four tabs — Home, Live TV, Movies, Series —
// or, in the classic layout, a landing of cards that opens them one at a time.
FocusScope {
    id: root
    required property AppState appState
    // The home is on show (the window is wide enough).
    property bool shown: true
    readonly property ShowcaseHomeController controller: home
    readonly property int currentTab: home.currentTab
    readonly property bool classic: home.classic
    readonly property bool onLanding: home.currentTab === ShowcaseHomeController.Landing
    // The landing's card last focused, focused again when the landing comes back.
    property int landingCard: 0

    ShowcaseHomeController {
        id: home
        appState: root.appState
        page: root
        onFocusTabRequested: (tab) => Qt.callLater(root.focusTab, tab) // qmllint disable
    }

    // The tab's button (gold), else the tab's screen (classic).
    function focusTab(tab: int) {
        if (tab !== home.currentTab)
            return
        const button = root.classic ? null : topBar.tabButton(tab)
        if (button && button.visible)
            button.forceActiveFocus()
        else
            root.focusContent()
    }
    function focusContent() {
        if (root.onLanding) {
            landingLoader.forceActiveFocus()
            return
        }
        const holder = tabs.itemAt(home.currentTab)
        if (holder)
            holder.forceActiveFocus()
    }
    function focusBar() {
        if (root.classic) {
            if (classicBar.backButton.visible)
                classicBar.backButton.forceActiveFocus()
            else
                classicBar.firstAction.forceActiveFocus()
        } else {
            const button = topBar.tabButton(home.currentTab)
            if (button)
                button.forceActiveFocus()
        }
    }
    // Back between the tabs, once the tab screen inside has passed it on.
    function handleBack(): bool {
        return home.back()
    }
    function askShutDown() {
        shutDownDialog.open()
    }

    // The first screen's focus, in case its request came before this view was complete.
    Component.onCompleted: Qt.callLater(root.focusTab, home.currentTab) // qmllint disable

    // Up that nothing inside used goes to the top bar.
    Keys.onUpPressed: root.focusBar()
    // The Guide and Search keys, where nothing inside used them.
    Keys.onPressed: (event) => {
        if (RemoteKeys.isGuide(event.key))
            Navigation.openGuide()
        else if (RemoteKeys.isSearch(event.key))
            Navigation.openSearch()
        else
            return
        event.accepted = true
    }

    // Behind everything: the landing's picture, then the veil.
    AssetImage {
        objectName: "landingBackdrop"
        anchors.fill: parent
        visible: root.onLanding
        asset: visible ? "qrc:/img/home-bg.jpg" : ""
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0.016, 0.024, 0.055, root.onLanding ? 0.3 : 0.8)
    }

    TopBar {
        id: topBar
        objectName: "goldTopBar"
        visible: !root.classic
        anchors.left: parent.left
        anchors.right: parent.right
        height: implicitHeight
        currentTab: home.currentTab
        accountName: home.accountName
        onTabChosen: (tab) => home.goTo(tab)
        onShutDownAsked: root.askShutDown()
        onLeaveDown: root.focusContent()
    }
    ClassicTopBar {
        id: classicBar
        objectName: "classicTopBar"
        visible: root.classic
        anchors.left: parent.left
        anchors.right: parent.right
        height: implicitHeight
        showBack: !root.onLanding
        onBackChosen: Navigation.back(root.onLanding ? landingLoader : tabs.itemAt(home.currentTab))
        onShutDownAsked: root.askShutDown()
        onLeaveDown: root.focusContent()
    }

    Item {
        id: area
        anchors.fill: parent
        anchors.topMargin: topBar.implicitHeight

        Loader {
            id: landingLoader
            objectName: "classicLanding"
            anchors.fill: parent
            active: root.onLanding
            focus: root.onLanding
            // qmllint disable unqualified
            sourceComponent: ClassicLanding {
                hasSeries: home.hasSeries
                startIndex: root.landingCard
                onCardFocused: (index) => root.landingCard = index
                onTabChosen: (tab) => home.goTo(tab)
            }
            // qmllint enable unqualified
        }

        // The four tab screens, built together and kept while the tabs are
        // shown; only the current one is visible and can take focus.
        Repeater {
            id: tabs
            model: root.onLanding ? 0 : 4
            delegate: FocusScope {
                id: holder
                required property int index
                // qmllint disable unqualified
                readonly property bool current: home.currentTab === index
                width: area.width
                height: area.height
                visible: current
                enabled: current
                focus: current
                Loader {
                    anchors.fill: parent
                    focus: true
                    sourceComponent: holder.index === 0 ? homeTab
                                   : holder.index === 1 ? liveTab
                                   : holder.index === 2 ? moviesTab : seriesTab
                }
                // qmllint enable unqualified
            }
        }
    }

    // qmllint disable unqualified
    Component {
        id: homeTab
        HomeFeed {
            objectName: "homeFeed"
            appState: root.appState
            active: root.shown && root.currentTab === 0
            onGoLive: home.goTo(ShowcaseHomeController.LiveTab)
            onLeaveUp: root.focusBar()
        }
    }
    // The Live TV tab.
    Component {
        id: liveTab
        LiveTvScreen {
            objectName: "liveTab"
            appState: root.appState
            active: root.shown && root.currentTab === 1
        }
    }
    Component {
        id: moviesTab
        MoviesScreen {
            objectName: "moviesTab"
            appState: root.appState
            active: root.shown && root.currentTab === 2
        }
    }
    Component {
        id: seriesTab
        SeriesScreen {
            objectName: "seriesTab"
            appState: root.appState
            active: root.shown && root.currentTab === 3
        }
    }
    // qmllint enable unqualified

    // "Cancel", Escape or a click outside answer no.
    ConfirmDialog {
        id: shutDownDialog
        objectName: "shutDownDialog"
        title: qsTr("Shut down Pelicore?")
        text: qsTr("This will close the app.")
        noLabel: qsTr("Cancel")
        yesLabel: qsTr("Shut Down")
        onAnswer: (yes) => { if (yes) home.shutDown() }
    }
}
