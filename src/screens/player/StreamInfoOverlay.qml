import QtQuick
import Pelicore.Ui
import Pelicore.Screens.Player

// The stream's numbers as the engine reports them, for telling a bad stream
// from a bad network: picture size and rate, codecs and bitrates, frames
// dropped, what is buffered. Shown and hidden by the I key; takes no keys.
Rectangle {
    id: overlay
    objectName: "streamInfo"
    required property PlayerExtras extras
    readonly property var info: extras.info

    function orDash(text) { return text && text.length > 0 ? text : "—" }

    visible: extras.infoVisible
    width: lines.implicitWidth + 32
    height: lines.implicitHeight + 24
    radius: 10
    color: Qt.rgba(0, 0, 0, 0.72)
    border.color: Qt.rgba(1, 1, 1, 0.2)

    Grid {
        id: lines
        anchors.centerIn: parent
        columns: 2
        columnSpacing: 16
        rowSpacing: 4
        PlainText { text: qsTr("Resolution"); color: PelicorePalette.cyan; font.pixelSize: 14 }
        PlainText {
            objectName: "streamInfoResolution"
            text: overlay.info.width > 0
                  ? qsTr("%1×%2 at %3 fps").arg(overlay.info.width).arg(overlay.info.height).arg(overlay.info.fps)
                  : "—"
            color: "white"; font.pixelSize: 14
        }
        PlainText { text: qsTr("Video"); color: PelicorePalette.cyan; font.pixelSize: 14 }
        PlainText {
            text: overlay.info.videoKbps > 0
                  ? qsTr("%1, %2 kbit/s").arg(overlay.orDash(overlay.info.videoCodec)).arg(overlay.info.videoKbps)
                  : overlay.orDash(overlay.info.videoCodec)
            color: "white"; font.pixelSize: 14
        }
        PlainText { text: qsTr("Audio"); color: PelicorePalette.cyan; font.pixelSize: 14 }
        PlainText {
            text: overlay.info.audioKbps > 0
                  ? qsTr("%1, %2 kbit/s").arg(overlay.orDash(overlay.info.audioCodec)).arg(overlay.info.audioKbps)
                  : overlay.orDash(overlay.info.audioCodec)
            color: "white"; font.pixelSize: 14
        }
        PlainText { text: qsTr("Decoding"); color: PelicorePalette.cyan; font.pixelSize: 14 }
        PlainText {
            text: overlay.info.hwdec.length > 0 && overlay.info.hwdec !== "no"
                  ? qsTr("Graphics card (%1)").arg(overlay.info.hwdec) : qsTr("Processor")
            color: "white"; font.pixelSize: 14
        }
        PlainText { text: qsTr("Dropped frames"); color: PelicorePalette.cyan; font.pixelSize: 14 }
        PlainText { objectName: "streamInfoDropped"; text: String(overlay.info.dropped); color: "white"; font.pixelSize: 14 }
        PlainText { text: qsTr("Buffer"); color: PelicorePalette.cyan; font.pixelSize: 14 }
        PlainText {
            text: qsTr("%1 s ahead (%2 MiB)").arg(overlay.info.bufferSeconds).arg(overlay.info.bufferMiB)
            color: "white"; font.pixelSize: 14
        }
    }
}
