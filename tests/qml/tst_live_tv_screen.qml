import QtQuick
import QtTest
import Pelicore.Ui
import Pelicore.Screens.LiveTv
import PelicoreTest

// The Live TV tab picks its layout by width: the wide browser from 720
// pixels, the live catalogue below; Back always reaches the one shown.
Item {
    id: scene
    width: 1000
    height: 700

    Component {
        id: screenComponent
        LiveTvScreen { }
    }

    TestCase {
        name: "LiveTvScreen"
        when: windowShown

        function test_widthPicksTheLayout() {
            CatalogFixture.paged(1, false) // makes the fixture's (unconnected) state
            verify(CatalogFixture.appState())
            const screen = createTemporaryObject(screenComponent, scene, {
                appState: CatalogFixture.appState(), width: 1000, height: 700
            })
            verify(screen)
            verify(findChild(screen, "liveTitle"))
            verify(!findChild(screen, "catalogScaffold"))
            // Without a connected service the load fails with its sentence and Retry.
            const error = findChild(screen, "loadError")
            tryVerify(() => error.visible)
            compare(error.text, "API accessed before login.")
            // Back reaches the layout on show through the focus chain; nothing to close.
            compare(screen.layout.handleBack(), false)

            screen.width = 719
            tryVerify(() => findChild(screen, "catalogScaffold") !== null)
            tryVerify(() => findChild(screen, "liveTitle") === null)
            verify(screen.layout.objectName === "catalogScaffold" || findChild(screen.layout, "catalogScaffold"))
            compare(findChild(screen, "catalogScaffold").handleBack(), false)

            screen.width = 720
            tryVerify(() => findChild(screen, "liveTitle") !== null)
        }
    }
}
