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
        // qmllint disable unqualified
        sourceComponent: ShowcaseHome {
            objectName: "showcaseHome"
            appState: root.appState
        }
        // qmllint enable unqualified
    }
    Loader {
        id: phone
        objectName: "phoneLoader"
        property bool made: false
        anchors.fill: parent
        active: made
        visible: !root.wide
        focus: !root.wide
        // qmllint disable unqualified
        sourceComponent: PhoneShell {
            objectName: "phoneShell"
            appState: root.appState
            shown: !root.wide
        }
        // qmllint enable unqualified
    }
    // The keys follow to the form on show, unless a page above has them.
    function takeFocus() {
        if (root.visible)
            root.forceActiveFocus()
    }
    onWideChanged: {
        if (!wide)
            phone.made = true
        Qt.callLater(root.takeFocus) // qmllint disable
    }
    Component.onCompleted: if (!wide) phone.made = true
}
