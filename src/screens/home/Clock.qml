import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Home

// The time of day in the user's short format.
PlainText {
    ClockTicker { id: ticker }
    objectName: "homeClock"
    text: ticker.text
    color: Qt.rgba(1, 1, 1, 0.85)
    font.pixelSize: 15
    font.weight: Font.DemiBold
}
