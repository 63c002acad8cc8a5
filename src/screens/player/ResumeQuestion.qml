import QtQuick
import QtQuick.Controls
import Pelicore.Ui
import Pelicore.Screens.Player

// Before a title opens again where it was stopped: "Resume from …" (the
// first focus) or "Start over". Back does not open it at all.
ModalPopup {
    id: question
    objectName: "resumeQuestion"
    required property WatchSession watch
    property string title: ""

    function handleBack(): bool {
        question.watch.cancel()
        return true
    }
    function focusFirst() {
        resumeButton.forceActiveFocus()
    }

    anchors.centerIn: Overlay.overlay
    padding: 26
    width: Math.min(520, (parent ? parent.width : 520) - 40)
    visible: watch.asked
    background: Rectangle {
        color: PelicorePalette.surface
        radius: 18
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.10)
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.6) }
    // The first focus is set before the opening animation, so a key pressed
    // during it is not undone when it ends.
    onAboutToShow: resumeButton.focus = true
    onOpened: if (!scope.activeFocus) resumeButton.forceActiveFocus()

    contentHeight: column.implicitHeight

    ArrowFocusScope {
        id: scope
        anchors.fill: parent
        focus: true
        Column {
            id: column
            width: parent.width
            spacing: 18
            PlainText {
                objectName: "resumeTitle"
                width: parent.width
                text: question.title
                color: "white"
                font.pixelSize: 20
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            PlainText {
                width: parent.width
                text: qsTr("You stopped this part way through.")
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 14
                wrapMode: Text.WordWrap
            }
            Row {
                spacing: 12
                PillButton {
                    id: resumeButton
                    objectName: "resumeButton"
                    filled: true
                    icon: "▶"
                    text: question.watch.resumeText
                    onActivated: question.watch.resume()
                }
                PillButton {
                    objectName: "startOverButton"
                    icon: "⟲"
                    text: qsTr("Start over")
                    onActivated: question.watch.startOver()
                }
            }
        }
    }
}
