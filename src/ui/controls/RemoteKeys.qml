pragma Singleton
import QtQuick

// The remote's keys and their keyboard stand-ins.
QtObject {
    // Keys that activate a Focusable.
    function isSelect(key) {
        return key === Qt.Key_Select || key === Qt.Key_Return || key === Qt.Key_Enter
            || key === Qt.Key_Space || key === Qt.Key_MediaTogglePlayPause || key === Qt.Key_MediaPlay
    }
    // Keys that activate a FocusableCard.
    function isCardSelect(key) {
        return key === Qt.Key_Select || key === Qt.Key_Return || key === Qt.Key_Enter
    }
    function isBack(key) { return key === Qt.Key_Escape || key === Qt.Key_Back }
    function isPageUp(key) { return key === Qt.Key_PageUp || key === Qt.Key_ChannelUp }
    function isPageDown(key) { return key === Qt.Key_PageDown || key === Qt.Key_ChannelDown }
    function isPlayPause(key) { return key === Qt.Key_MediaTogglePlayPause || key === Qt.Key_MediaPlay || key === Qt.Key_MediaPause }
    // The colour keys; F1–F4 stand in for them on a keyboard.
    function isRed(key) { return key === Qt.Key_Red || key === Qt.Key_F1 }
    function isGreen(key) { return key === Qt.Key_Green || key === Qt.Key_F2 }
    function isYellow(key) { return key === Qt.Key_Yellow || key === Qt.Key_F3 }
    function isBlue(key) { return key === Qt.Key_Blue || key === Qt.Key_F4 }
    // The Guide key opens the programme grid (G on a keyboard); the Search
    // key the search across everything (/ on a keyboard).
    function isGuide(key) { return key === Qt.Key_Guide || key === Qt.Key_G }
    function isSearch(key) { return key === Qt.Key_Search || key === Qt.Key_Slash }
    // The Record key (R on a keyboard).
    function isRecord(key) { return key === Qt.Key_MediaRecord || key === Qt.Key_R }
    // The digit typed, or -1.
    function digit(key) { return key >= Qt.Key_0 && key <= Qt.Key_9 ? key - Qt.Key_0 : -1 }
}
