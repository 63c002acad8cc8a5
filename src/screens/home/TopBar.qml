import QtQuick
import Pelicore.Ui

// The gold top bar: logo, the four tabs, the clock, the account name and
// the actions.
BarScope {
    id: root
    property int currentTab: 0
    property string accountName: ""
    signal tabChosen(int tab)
    signal shutDownAsked()

    // The button of tab `tab` (0–3).
    function tabButton(tab: int): Item {
        return tabs.itemAt(tab)
    }

    implicitHeight: 64

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        PelicoreLogo {
            size: 20
            anchors.verticalCenter: parent.verticalCenter
        }
        Item { width: 18; height: 1 }
        Repeater {
            id: tabs
            model: [qsTr("Home"), qsTr("Live TV"), qsTr("Movies"), qsTr("Series")]
            delegate: NavTab {
                required property int index
                required property string modelData
                objectName: "navTab" + index
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                label: modelData
                // qmllint disable unqualified
                current: root.currentTab === index
                onTap: root.tabChosen(index)
                // qmllint enable unqualified
            }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16
        Clock { anchors.verticalCenter: parent.verticalCenter }
        PlainText {
            objectName: "accountName"
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: root.accountName
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 13
        }
        TopBarActions {
            anchors.verticalCenter: parent.verticalCenter
            onShutDownAsked: root.shutDownAsked()
        }
    }
}
