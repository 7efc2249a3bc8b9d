import QtQuick
import QtQuick.Controls
import Platewise.App

// The app's one window: a 6.1-inch phone in the light appearance, 16-point text by default.
ApplicationWindow {
    id: window

    required property RootNavigation navigation

    width: 390
    height: 844
    visible: true
    title: qsTr("Platewise")
    color: "#FFFFFF"
    font.pixelSize: 16

    RootView {
        anchors.fill: parent
        navigation: window.navigation
    }

    AlertOverlay {
        anchors.fill: parent
        navigation: window.navigation
    }
}
