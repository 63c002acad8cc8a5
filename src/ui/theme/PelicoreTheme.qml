pragma Singleton
import QtQuick

// The application theme and the shared decorations (colours as in
// PelicorePalette, written out: singletons of one module cannot import it).
QtObject {
    // Material dark with the palette's colours; AppFrame applies it.
    function dark() {
        return {
            primary: "#29E7FF",
            secondary: "#9A6BFF",
            surface: "#080C18",
            text: "#FFFFFF",
            pageBackground: "transparent",
            transitionMs: 200
        }
    }

    // Text inputs.
    readonly property color inputFill: Qt.rgba(0x1B / 255, 0x27 / 255, 0x40 / 255, 0.55)
    readonly property real inputRadius: 14
    readonly property color inputBorder: Qt.rgba(0x29 / 255, 0xE7 / 255, 0xFF / 255, 0.15)
    readonly property color inputFocusBorder: "#29E7FF"
    readonly property real inputFocusBorderWidth: 1.6
    readonly property color hintColor: Qt.rgba(1, 1, 1, 0.38)
    readonly property color leadingIconColor: Qt.rgba(1, 1, 1, 0.54)
    // Filled buttons.
    readonly property color buttonFill: "#29E7FF"
    readonly property color buttonText: "#000000"
    readonly property real buttonPaddingH: 24
    readonly property real buttonPaddingV: 16
    readonly property real buttonRadius: 14

    // One shadow: the colour at 55 % with the given blur.
    function glow(color, blur) {
        return { color: Qt.rgba(color.r, color.g, color.b, 0.55 * color.a), blur: blur }
    }

    // A set-top-box style list row.
    function stbRow(selected, radius) {
        if (selected)
            return { gradientTop: "#FFFFFF", gradientBottom: "#D5DEE8", borderColor: "#FFFFFF",
                     borderWidth: 2.5, shadow: { color: Qt.rgba(0, 0, 0, 0.45), offsetY: 3, blur: 6 },
                     radius: radius }
        return { gradientTop: "#1E5FA6", gradientBottom: "#123F73", borderColor: Qt.rgba(1, 1, 1, 0.30),
                 borderWidth: 1, shadow: null, radius: radius }
    }
}
