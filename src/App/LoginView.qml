import QtQuick
import QtQuick.Controls
import Platewise.App
import Platewise.Onboarding.Flow

// The welcome and login screen: title, the scanning picture and one "Log In" button that starts the hosted login.
Rectangle {
    id: login

    required property RootNavigation navigation
    // The picture is sized against the device's screen, not against the space this view gets.
    readonly property real screenWidth: 390
    readonly property real screenHeight: 844

    color: "white"

    Column {
        id: title

        anchors.top: parent.top
        anchors.topMargin: 16 + 47
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 32
        spacing: 10

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Platewise")
            font.pixelSize: 34
            font.bold: true
            color: "black"
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Easiest way to track your calories.")
            font.pixelSize: 22
            color: "black"
        }
    }

    Item {
        id: middle

        anchors.top: title.bottom
        anchors.bottom: button.top
        anchors.left: parent.left
        anchors.right: parent.right

        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: 10

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: login.screenWidth * 0.8
                height: Math.min(login.screenHeight * 0.53, middle.height - caption.height - 10)
                source: "images/scan.svg"
                sourceSize.height: login.screenHeight * 0.53
                fillMode: Image.PreserveAspectFit
            }

            Text {
                id: caption

                width: parent.width - 40
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("Scan your meal to quickly track your nutrition.")
                font.pixelSize: 17
                color: "black"
            }
        }
    }

    CustomGradientButton {
        id: button

        objectName: "logInButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16 + 34
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 32
        title: qsTr("Log In")
        showArrow: false
        onTapped: login.navigation.logIn()
    }
}
