import QtQuick
import QtTest
import Pelicore.Ui

Item {
    width: 500
    height: 300

    GlassPanel { id: panel; width: 200; height: 100 }
    NeonChip { id: chip; y: 120; label: "Adults"; selected: true; locked: true }
    NeonChip { id: plainChip; y: 180; label: "Sports" }

    TestCase {
        name: "Theme"
        when: windowShown

        function near(a, b) { return Math.abs(a - b) < 0.01 }

        function test_glassPanelDefaults() {
            const border = panel.effectiveBorder
            const fill = panel.effectiveFill
            verify(near(border.r, 0x29 / 255) && near(border.g, 0xE7 / 255) && near(border.b, 1), "cyan edge")
            verify(near(border.a, 0.18))
            verify(near(fill.r, 0x12 / 255) && near(fill.g, 0x1A / 255) && near(fill.b, 0x2B / 255), "dark blue fill")
            verify(near(fill.a, 0.55))
        }

        function test_lockedSelectedChip() {
            const lock = findChild(chip, "lockIcon")
            const label = findChild(chip, "label")
            verify(lock.visible)
            compare(lock.color, Qt.color("black"))
            compare(label.color, Qt.color("black"))
            compare(label.text, "Adults")
            verify(!findChild(plainChip, "lockIcon").visible)
            verify(findChild(plainChip, "label").color !== Qt.color("black"))
        }

        // A chip is as wide as its whole label (a chip in a row of chips once
        // shrank to its padding and the labels ran over each other).
        function test_chipFitsItsLabel() {
            for (const c of [chip, plainChip]) {
                const label = findChild(c, "label")
                verify(label.width >= label.implicitWidth - 0.5, c.label + ": label " + label.width + " of " + label.implicitWidth)
                verify(c.width >= label.implicitWidth + 36, c.label + ": chip " + c.width)
            }
        }

        function test_glow() {
            const g = PelicoreTheme.glow(PelicorePalette.cyan, 14)
            compare(g.blur, 14)
            verify(near(g.color.a, 0.55))
        }

        function test_stbRow() {
            compare(PelicoreTheme.stbRow(true, 10).borderWidth, 2.5)
            compare(PelicoreTheme.stbRow(false, 10).borderWidth, 1)
            compare(PelicoreTheme.stbRow(false, 10).gradientTop, "#1E5FA6")
        }
    }
}
