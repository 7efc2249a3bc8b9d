import QtQuick
import Platewise.App
import Platewise.UI

// The welcome and login screen: title, the scanning picture and one "Log In" button that starts the hosted login.
Rectangle {
    id: login

    required property RootNavigation navigation
    // The picture is sized against the device's screen, not against the space this view gets.
    readonly property real screenWidth: Theme.screenWidth
    readonly property real screenHeight: Theme.screenHeight

    color: Theme.white

    Column {
        id: title

        anchors.top: parent.top
        anchors.topMargin: Theme.topInset + Theme.screenPadding
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 2 * Theme.screenPadding
        spacing: 10

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Platewise")
            font.pixelSize: Theme.largeTitleSize
            font.bold: true
            color: Theme.black
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Easiest way to track your calories.")
            font.pixelSize: Theme.title2Size
            color: Theme.black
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
                font.pixelSize: Theme.bodySize
                color: Theme.black
            }
        }
    }

    // Why the last sign-in could not be kept; a later sign-in that is kept clears it.
    Text {
        objectName: "loginError"
        anchors.bottom: button.top
        anchors.bottomMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 2 * Theme.screenPadding
        visible: text.length > 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: login.navigation.userSettings.loginError
        font.pixelSize: Theme.footnoteSize
        color: Theme.errorRed
    }

    CustomGradientButton {
        id: button

        objectName: "logInButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.bottomInset + Theme.screenPadding
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 2 * Theme.screenPadding
        title: qsTr("Log In")
        showArrow: false
        onTapped: login.navigation.logIn()
    }
}
