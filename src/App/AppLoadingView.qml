import QtQuick
import Platewise.App
import Platewise.UI

// The plain loading screen: the product name in the vertical middle of a white screen. The first one of the
// process starts the splash start-up (age check and analytics switches); later ones only show the title.
Rectangle {
    id: loading

    required property RootNavigation navigation

    color: Theme.white

    Text {
        anchors.centerIn: parent
        text: qsTr("Platewise")
        font.pixelSize: Theme.largeTitleSize
        font.bold: true
        color: Theme.black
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
