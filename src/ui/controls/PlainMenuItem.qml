import QtQuick
import Pelicore.Ui
import QtQuick.Controls
import QtQuick.Controls.Material

// A menu entry whose text is drawn as plain text; the style's own entry
// reads markup.
MenuItem {
    id: control

    contentItem: PlainText {
        leftPadding: !control.mirrored && control.checkable && control.indicator
                     ? control.indicator.width + control.spacing : 0
        rightPadding: control.mirrored && control.checkable && control.indicator
                      ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: control.enabled ? control.Material.foreground : control.Material.hintTextColor
    }
}
