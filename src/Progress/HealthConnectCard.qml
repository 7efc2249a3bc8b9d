import QtQuick
import Platewise.UI

// The invitation to connect step reading that covers the steps card until it is connected: the health badge, the
// two texts and the "Connect" button.
Item {
    id: connect

    signal connectTapped

    objectName: "healthConnectCard"

    StepsCardBackground { anchors.fill: parent }

    Item {
        anchors.fill: parent
        anchors.topMargin: 30
        anchors.bottomMargin: 25
        anchors.leftMargin: 25
        anchors.rightMargin: 25

        // The health badge: a pale rounded square with a soft dark glow and a pink heart in its top corner.
        Item {
            id: badge

            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            width: 75
            height: 75

            SoftShadow {
                anchors.fill: parent
                shapeRadius: 10
                blur: 75
                strength: 0.2
                color: Theme.healthBadgeShadow
            }

            Rectangle {
                anchors.fill: parent
                radius: 10
                color: Theme.systemGray6
            }

            SystemSymbol {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.topMargin: 10
                anchors.rightMargin: 10
                width: Theme.title2Size
                height: Theme.title2Size
                name: "heart.fill"
                color: Theme.systemPink
            }
        }

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: (badge.height - button.height - 10) / 2
            spacing: 2

            Text {
                objectName: "healthConnectTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("Connect to Apple Health")
                font.pixelSize: Theme.title3Size
                font.weight: Font.DemiBold
                color: Theme.black
            }

            Text {
                objectName: "healthConnectNote"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("You can change that anytime in the settings")
                font.pixelSize: Theme.smallSize
                font.weight: Font.Light
                color: Theme.black
            }
        }

        Rectangle {
            id: button

            objectName: "connectButton"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            height: Theme.buttonHeight
            radius: height / 2
            color: Theme.white
            border.width: 2
            border.color: Theme.faintFill

            Text {
                objectName: "connectButtonTitle"
                anchors.centerIn: parent
                text: qsTr("Connect")
                font.pixelSize: Theme.calloutSize
                font.weight: Font.Bold
                color: Theme.black
            }

            TapHandler { onTapped: connect.connectTapped() }
        }
    }
}
