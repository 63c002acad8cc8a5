import QtQuick
import Qt5Compat.GraphicalEffects
import Pelicore.Ui

// Any control that can take focus and be activated by the select keys or a
// click. Arrow keys are left to move focus, except Arrow Right when
// `rightAction` is set.
Item {
    id: root
    default property alias content: holder.data
    property bool ring: true
    property real radius: 12
    property bool autofocus: false
    // Called for Arrow Right (also on repeat) instead of moving focus.
    property var rightAction: null

    signal tap()
    signal focusGained()

    activeFocusOnTab: true
    implicitWidth: holder.childrenRect.x + holder.childrenRect.width
    implicitHeight: holder.childrenRect.y + holder.childrenRect.height

    onActiveFocusChanged: if (activeFocus) root.focusGained()
    Component.onCompleted: if (autofocus) forceActiveFocus()

    Keys.onPressed: (event) => {
        if (RemoteKeys.isSelect(event.key)) {
            if (!event.isAutoRepeat)
                root.tap()
            event.accepted = true
        } else if (event.key === Qt.Key_Right && typeof root.rightAction === "function") {
            root.rightAction()
            event.accepted = true
        } else {
            event.accepted = false
        }
    }

    RectangularGlow {
        anchors.fill: parent
        visible: ringRect.visible
        glowRadius: 7
        cornerRadius: root.radius + glowRadius
        color: Qt.rgba(PelicorePalette.cyan.r, PelicorePalette.cyan.g, PelicorePalette.cyan.b, 0.55)
        z: -1
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    TapHandler {
        // Armed only when pressed while nothing covers the control (an open
        // dialog's click never lands here when the dialog closes on it).
        property bool armed: false
        onPressedChanged: if (pressed) armed = BackChain.reaches(root)
        onTapped: if (armed) root.tap()
    }

    Rectangle {
        id: ringRect
        objectName: "focusRing"
        anchors.fill: parent
        visible: root.activeFocus && root.ring
        color: "transparent"
        radius: root.radius
        border.width: 2.5
        border.color: PelicorePalette.cyan
    }
}
