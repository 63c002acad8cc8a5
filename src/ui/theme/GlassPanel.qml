import QtQuick
import Qt5Compat.GraphicalEffects
import Pelicore.Ui

// A translucent panel: what lies behind (when `blurSource` is given) is
// blurred, then a dark fill at 55 % and a faint edge at 18 %.
Item {
    id: root
    default property alias content: inner.data
    property real padding: 16
    property real radius: 18
    property color borderColor: PelicorePalette.cyan
    property color fillColor: PelicorePalette.card
    property real blur: 18
    property Item blurSource: null

    readonly property color effectiveFill: Qt.rgba(fillColor.r, fillColor.g, fillColor.b, 0.55)
    readonly property color effectiveBorder: Qt.rgba(borderColor.r, borderColor.g, borderColor.b, 0.18)

    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding

    Item {
        id: backdrop
        anchors.fill: parent
        visible: root.blurSource !== null
        layer.enabled: visible
        layer.effect: OpacityMask {
            // qmllint disable unqualified
            maskSource: Rectangle { width: backdrop.width; height: backdrop.height; radius: root.radius }
            // qmllint enable unqualified
        }
        ShaderEffectSource {
            id: behind
            anchors.fill: parent
            sourceItem: root.blurSource
            live: true
            hideSource: false
            visible: false
            sourceRect: root.blurSource ? root.mapToItem(root.blurSource, 0, 0, root.width, root.height)
                                        : Qt.rect(0, 0, 0, 0)
        }
        FastBlur { anchors.fill: parent; source: behind; radius: root.blur }
    }

    Rectangle {
        id: fill
        anchors.fill: parent
        radius: root.radius
        color: root.effectiveFill
        border.width: 1
        border.color: root.effectiveBorder
    }

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
