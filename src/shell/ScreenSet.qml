import QtQml
import Pelicore.Screens.Login
import Pelicore.Screens.Player
import Pelicore.Screens.Series
import Pelicore.Screens.Services
import Pelicore.Screens.Settings
import Pelicore.Screens.Downloads
import Pelicore.Screens.Home
import Pelicore.Screens.Guide
import Pelicore.Screens.Search

// Every screen and dialog the root opens, each a declared component (so a
// screen with a QML error fails the build's lint or a test). The root makes
// this set after its first frame, so that frame does not wait for the types.
QtObject {
    readonly property Component playerScreen: Component {
        PlayerScreen { anchors.fill: parent }
    }
    readonly property Component seriesDetailScreen: Component {
        SeriesDetailScreen { anchors.fill: parent }
    }
    readonly property Component loginScreen: Component {
        LoginScreen { anchors.fill: parent }
    }
    readonly property Component servicesScreen: Component {
        ServicesScreen { anchors.fill: parent }
    }
    readonly property Component switcher: Component {
        ServiceSwitcher { }
    }
    readonly property Component settingsDialog: Component {
        SettingsDialog { }
    }
    readonly property Component downloadScreen: Component {
        DownloadScreen { anchors.fill: parent }
    }
    readonly property Component downloadsScreen: Component {
        DownloadsScreen { anchors.fill: parent }
    }
    readonly property Component guideScreen: Component {
        GuideScreen { anchors.fill: parent }
    }
    readonly property Component searchScreen: Component {
        SearchScreen { anchors.fill: parent }
    }
    readonly property Component homeScreen: Component {
        HomeScreen { anchors.fill: parent }
    }
}
