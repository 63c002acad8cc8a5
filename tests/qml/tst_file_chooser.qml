import QtQuick
import QtQuick.Dialogs
import QtTest

// The playlist form's file chooser (Qt's own dialog, drawn by Qt Quick when
// the desktop offers none): it needs the folder list module at run time, and
// without it opening the dialog crashed the program.
Item {
    id: scene
    width: 1180
    height: 680

    FileDialog {
        id: chooser
        title: "Choose a playlist file"
        nameFilters: ["Playlists (*.m3u *.m3u8)", "All files (*)"]
        // The test's window exists only once the scene is shown.
        parentWindow: scene.Window.window
    }

    TestCase {
        name: "FileChooser"
        when: windowShown

        function test_opensAndCloses() {
            chooser.open()
            tryCompare(chooser, "visible", true)
            chooser.reject()
            tryCompare(chooser, "visible", false)
        }
    }
}
