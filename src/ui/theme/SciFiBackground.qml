import QtQuick
import Pelicore.Ui

// The animated background behind every screen: a dark vertical gradient with
// three soft glows, all moved by one value t (0 → 1 → 0, 12 s each way).
Rectangle {
    id: root
    property real t
    property bool running: true

    gradient: Gradient {
        GradientStop { position: 0.0; color: PelicorePalette.bgDeep }
        GradientStop { position: 0.5; color: PelicorePalette.surface }
        GradientStop { position: 1.0; color: PelicorePalette.bgEnd }
    }

    SequentialAnimation on t {
        running: root.running && root.visible
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 12000; easing.type: Easing.InOutSine }
        NumberAnimation { from: 1; to: 0; duration: 12000; easing.type: Easing.InOutSine }
    }

    component Glow: RadialGlow {
        property color tint
        property real diameter
        property real alignX
        property real alignY
        property real strength
        color: tint
        opacity: strength
        width: diameter
        height: diameter
        x: (parent.width - diameter) * (alignX + 1) / 2
        y: (parent.height - diameter) * (alignY + 1) / 2
    }

    Glow { tint: PelicorePalette.cyan; diameter: 520; alignX: -0.9 + 0.1 * root.t; alignY: -0.9; strength: 0.22 + 0.06 * root.t }
    Glow { tint: PelicorePalette.violet; diameter: 560; alignX: 1; alignY: -0.4 + 0.15 * root.t; strength: 0.20 + 0.05 * (1 - root.t) }
    Glow { tint: PelicorePalette.blue; diameter: 480; alignX: -0.6; alignY: 1; strength: 0.16 + 0.05 * root.t }
}
