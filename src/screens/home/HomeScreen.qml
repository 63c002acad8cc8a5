import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Home

// The connected home: the showcase home when the window is at least 720
// wide, the phone shell below. The phone shell is kept once made, so
// crossing the width back and forth keeps its screens where they were.
FocusScope {
    id: root
    required property AppState appState
    readonly property bool wide: width >= 720

    Loader {
        id: showcase
        objectName: "showcaseLoader"
        anchors.fill: parent
        active: root.wide
        visible: root.wide
        focus: root.wide
        sourceComponent: ShowcaseHome {
            objectName: "showcaseHome"
            appState: root.appState
        }
    }
    Loader {
        id: phone
        objectName: "phoneLoader"
        property bool made: false
        anchors.fill: parent
        active: made
        visible: !root.wide
        focus: !root.wide
        sourceComponent: PhoneShell {
            objectName: "phoneShell"
            appState: root.appState
            shown: !root.wide // qmllint disable unqualified
        }
    }
    onWideChanged: {
        if (!wide)
            phone.made = true
        Qt.callLater(root.forceActiveFocus)
    }
    Component.onCompleted: if (!wide) phone.made = true
}
