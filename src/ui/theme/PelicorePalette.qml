pragma Singleton
import QtQuick

// The program's colours.
QtObject {
    readonly property color cyan: "#29E7FF"       // focus rings, highlights, primary buttons
    readonly property color violet: "#9A6BFF"     // second accent, gradients
    readonly property color mint: "#3DFFC0"       // success, saved, logo
    readonly property color red: "#FF4D6D"        // danger: stop, delete, close
    readonly property color errorText: "#FF6B81"
    readonly property color bgDeep: "#04060E"     // deepest background
    readonly property color surface: "#080C18"    // dialogs, sheets
    readonly property color bgEnd: "#0C1220"      // end of the background gradient
    readonly property color card: "#121A2B"
    readonly property color tile: "#1B2740"       // placeholders, inputs, inactive chips
    readonly property color blue: "#3D8BFF"       // third background glow

    function alpha(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }
}
