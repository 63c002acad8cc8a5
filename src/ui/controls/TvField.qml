import QtQuick
import QtQuick.Controls
import Pelicore.Ui

// A text entry with the theme's input look. beginEditing() focuses it and asks
// for the on-screen keyboard, then scrolls it into view.
Item {
    id: root
    property alias text: input.text
    property alias input: input
    property string leadingIcon: ""
    property string label: ""
    property string hint: ""
    property bool obscure: false
    property Component trailing: null
    property alias validator: input.validator
    property alias inputMask: input.inputMask
    property bool required: false
    // Time between beginEditing and scrolling into view.
    property int scrollDelay: 220
    readonly property string errorText: validate()

    signal submit(string text)
    signal changed(string text)
    signal keyboard(bool open)

    implicitWidth: 320
    implicitHeight: column.implicitHeight

    // "Required" when required and empty after trimming; otherwise "".
    function validate() {
        if (required && input.text.trim().length === 0)
            return qsTr("Required")
        return ""
    }

    function beginEditing() {
        root.keyboard(true)
        Qt.callLater(function() { // qmllint disable
            if (!root.visible || !root.Window.window)
                return
            input.forceActiveFocus()
            Qt.inputMethod.show()
            scrollTimer.restart()
        })
    }

    Timer {
        id: scrollTimer
        interval: root.scrollDelay
        onTriggered: root.scrollIntoView()
    }

    NumberAnimation {
        id: scrollAnimation
        property: "contentY"
        duration: 260
        easing.type: Easing.OutCubic
    }

    // Places the field 8 % below the top edge of the nearest scrolling area.
    function scrollIntoView() {
        let flick = root.parent
        while (flick && !(flick instanceof Flickable))
            flick = flick.parent
        if (!flick)
            return
        const y = root.mapToItem(flick.contentItem, 0, 0).y
        const maxY = Math.max(flick.originY, flick.contentHeight + flick.originY - flick.height)
        const target = Math.max(flick.originY, Math.min(maxY, y - flick.height * 0.08))
        scrollAnimation.target = flick
        scrollAnimation.to = target
        scrollAnimation.restart()
    }

    Column {
        id: column
        width: parent.width
        spacing: 4

        // The label stays above the field, empty or not; the hint is the
        // placeholder inside it.
        PlainText {
            objectName: "fieldLabel"
            visible: root.label !== ""
            text: root.label
            color: PelicoreTheme.hintColor
            font.pixelSize: 11
            leftPadding: 16
        }
        TextField {
            id: input
            width: parent.width
            placeholderText: root.hint !== "" ? root.hint : root.label
            placeholderTextColor: PelicoreTheme.hintColor
            echoMode: root.obscure ? TextInput.Password : TextInput.Normal
            color: "white"
            leftPadding: root.leadingIcon !== "" ? 44 : 16
            rightPadding: trailingLoader.item ? trailingLoader.width + 12 : 16
            topPadding: 14
            bottomPadding: 14
            Accessible.name: root.label
            background: Rectangle {
                radius: PelicoreTheme.inputRadius
                color: PelicoreTheme.inputFill
                border.width: input.activeFocus ? PelicoreTheme.inputFocusBorderWidth : 1
                border.color: input.activeFocus ? PelicoreTheme.inputFocusBorder : PelicoreTheme.inputBorder
            }
            onTextChanged: root.changed(text)
            onAccepted: root.submit(text)

            PlainText {
                visible: root.leadingIcon !== ""
                text: root.leadingIcon
                color: PelicoreTheme.leadingIconColor
                font.pixelSize: 18
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
            }
            Loader {
                id: trailingLoader
                sourceComponent: root.trailing
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
