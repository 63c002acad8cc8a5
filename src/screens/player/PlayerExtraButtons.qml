import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Player

// The player's buttons for tracks, picture mode, speed and stream
// information, in the top bar. `buttons` lists the shown ones in their
// order, for the arrow rows.
Row {
    id: bar
    required property PlayerExtras extras
    readonly property var buttons: [tracksButton, pictureButton, speedButton, infoButton]
    spacing: 10

    PlayerButton {
        id: tracksButton
        objectName: "playerTracks"
        glyph: "\u266B"
        size: 44
        tip: qsTr("Audio and subtitles")
        onTap: bar.extras.requestTrackPicker()
    }
    PlayerButton {
        id: pictureButton
        objectName: "playerPicture"
        glyph: "\u25A3"
        size: 44
        tip: qsTr("Picture: %1").arg(bar.extras.pictureModeText)
        onTap: bar.extras.cyclePictureMode()
    }
    PlayerButton {
        id: speedButton
        objectName: "playerSpeed"
        visible: bar.extras.canChangeSpeed
        label: bar.extras.speedText
        size: 44
        tip: qsTr("Speed")
        onTap: bar.extras.cycleSpeed()
    }
    PlayerButton {
        id: infoButton
        objectName: "playerInfo"
        glyph: "i"
        glyphColor: bar.extras.infoVisible ? PelicorePalette.cyan : "white"
        size: 44
        tip: qsTr("Stream information")
        onTap: bar.extras.toggleInfo()
    }
}
