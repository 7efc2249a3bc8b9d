import QtQuick
import QtQuick.Controls

// Plain root view until the navigation between onboarding, login and the signed-in tabs lands.
Item {
    id: root

    Column {
        anchors.centerIn: parent
        spacing: 8

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Platewise")
            font.pixelSize: 32
            font.weight: Font.Bold
            color: "#111111"
        }

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Count calories, reach your goal")
            font.pixelSize: 16
            color: "#6B6B6B"
        }
    }
}
