import QtQuick
import Platewise.App

// The plain loading screen: the product name in the vertical middle of a white screen. The first one of the
// process starts the splash start-up (age check and analytics switches); later ones only show the title.
Rectangle {
    id: loading

    required property RootNavigation navigation

    color: "white"

    Text {
        anchors.centerIn: parent
        text: qsTr("Platewise")
        font.pixelSize: 34
        font.bold: true
        color: "black"
    }

    Connections {
        target: loading.navigation.splash
        function onReadyToOpenAppChanged() {
            if (loading.navigation.splash.readyToOpenApp)
                loading.navigation.reportReadyToOpen();
        }
    }

    Component.onCompleted: navigation.splash.onAppear()
}
