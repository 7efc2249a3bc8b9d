import QtQuick
import Platewise.UI

// The title "Platewise" between the information button (leading) and the settings button (trailing).
Item {
    id: header

    signal infoTapped
    signal settingsTapped

    implicitHeight: 40

    Text {
        objectName: "headerTitle"
        anchors.centerIn: parent
        text: qsTr("Platewise")
        font.pixelSize: Theme.titleSize
        font.weight: Font.Bold
        color: Theme.white
    }

    component HeaderButton: Rectangle {
        id: button

        property string symbol
        signal tapped

        width: 40
        height: 40
        radius: 20
        color: Qt.rgba(1, 1, 1, 0.1)
        border.width: 2
        border.color: Qt.rgba(1, 1, 1, 0.05)

        SystemSymbol {
            anchors.centerIn: parent
            width: 22
            height: 22
            name: button.symbol
            color: Theme.white
        }

        MouseArea {
            anchors.fill: parent
            onClicked: button.tapped()
        }
    }

    HeaderButton {
        objectName: "infoButton"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        symbol: "info.circle"
        onTapped: header.infoTapped()
    }

    HeaderButton {
        objectName: "settingsButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        symbol: "gearshape"
        onTapped: header.settingsTapped()
    }
}
