import QtQuick
import Platewise.UI
import Platewise.Dashboard

// The calorie card: calories left in large type in the middle, calories burned by walking at the bottom left
// ("?" while step counts are not connected) and the streak at the bottom right, all in white.
Item {
    id: card

    required property DashboardModel model

    implicitHeight: 105

    Column {
        anchors.centerIn: parent
        spacing: 0

        Text {
            objectName: "caloriesLeft"
            anchors.horizontalCenter: parent.horizontalCenter
            text: card.model.caloriesLeft
            font.pixelSize: 80
            font.weight: Font.DemiBold
            color: Theme.white
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Calories Left")
            font.pixelSize: Theme.smallSize
            font.weight: Font.Medium
            color: Theme.white
        }
    }

    Column {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        width: 65
        spacing: 10

        BurnedCalIcon { anchors.horizontalCenter: parent.horizontalCenter }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 65
            height: 19

            Text {
                objectName: "burnedCalories"
                anchors.centerIn: parent
                visible: card.model.stepsConnected
                text: card.model.burnedText
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.white
            }

            // Not connected: a question mark in a small circle.
            Rectangle {
                objectName: "stepsUnknown"
                anchors.centerIn: parent
                visible: !card.model.stepsConnected
                width: 16
                height: 16
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: Theme.white

                Text {
                    anchors.centerIn: parent
                    text: "?"
                    font.pixelSize: Theme.smallSize
                    font.weight: Font.DemiBold
                    color: Theme.white
                }
            }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Burned Cal")
            font.pixelSize: Theme.caption1Size
            font.weight: Font.DemiBold
            color: Theme.white
        }
    }

    Column {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 65
        spacing: 10

        SystemSymbol {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 22
            height: 22
            name: "flame"
            color: Theme.white
        }

        Text {
            objectName: "streakValue"
            anchors.horizontalCenter: parent.horizontalCenter
            text: card.model.streak
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.white
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Streak")
            font.pixelSize: Theme.caption1Size
            font.weight: Font.DemiBold
            color: Theme.white
        }
    }
}
