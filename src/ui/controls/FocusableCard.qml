import QtQuick
import Qt5Compat.GraphicalEffects
import Pelicore.Ui

// A poster or list card that grows when focused. Content can follow
// `focused`. Space does not activate a card.
Item {
    id: root
    default property alias content: holder.data
    property bool ring: true
    property real radius: 12
    property bool autofocus: false
    // Called for Arrow Left instead of moving focus.
    property var leftAction: null
    readonly property bool focused: activeFocus

    signal tap()
    signal focusGained()

    activeFocusOnTab: true
    scale: activeFocus ? 1.06 : 1.0
    z: activeFocus ? 1 : 0
    Behavior on scale { NumberAnimation { duration: 120 } }

    onActiveFocusChanged: if (activeFocus) root.focusGained()
    Component.onCompleted: if (autofocus) forceActiveFocus()

    Keys.onPressed: (event) => {
        if (RemoteKeys.isCardSelect(event.key)) {
            if (!event.isAutoRepeat)
                root.tap()
            event.accepted = true
        } else if (event.key === Qt.Key_Left && typeof root.leftAction === "function") {
            root.leftAction()
            event.accepted = true
        } else {
            event.accepted = false
        }
    }

    RectangularGlow {
        anchors.fill: parent
        glowRadius: 8
        spread: 0.1
        cornerRadius: root.radius + glowRadius
        color: Qt.rgba(PelicorePalette.cyan.r, PelicorePalette.cyan.g, PelicorePalette.cyan.b, 0.35)
        opacity: root.activeFocus && root.ring ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }

    Item {
        id: holder
        anchors.fill: parent
        layer.enabled: root.radius > 0
        layer.effect: OpacityMask {
            // qmllint disable unqualified
            maskSource: Rectangle { width: holder.width; height: holder.height; radius: root.radius }
            // qmllint enable unqualified
        }
    }

    TapHandler {
        // Armed only when pressed while nothing covers the control (an open
        // dialog's click never lands here when the dialog closes on it).
        property bool armed: false
        onPressedChanged: if (pressed) armed = BackChain.reaches(root)
        onTapped: if (armed) root.tap()
    }

    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        color: "transparent"
        radius: root.radius
        border.width: 3
        border.color: PelicorePalette.cyan
        opacity: root.activeFocus && root.ring ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }
}
