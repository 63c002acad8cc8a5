import QtQuick
import QtQuick.Controls
import Pelicore.Ui

// The base of every dialog and picker: modal, and held by `BackChain` while
// open, so it owns every key and click, Back and a press outside close it
// (one level), and the focus goes back to what opened it as soon as it
// starts to close. A dialog that must answer Back itself declares
// `function handleBack(): bool`; one with a defined first focus declares
// `function focusFirst()`.
Popup {
    id: popup
    modal: true
    focus: true
    // Back and presses outside go through the chain instead.
    closePolicy: Popup.NoAutoClose
    onAboutToShow: BackChain.hold(popup)
    onAboutToHide: BackChain.release(popup)
    Component.onDestruction: BackChain.release(popup)
}
