import QtQuick
import QtQuick.Controls
import Platewise.App
import Platewise.UI

// The app's one window: a 6.1-inch phone in the light appearance, 16-point text by default.
ApplicationWindow {
    id: window

    required property RootNavigation navigation

    width: 390
    height: 844
    visible: true
    title: qsTr("Platewise")
    color: Theme.white
    font.pixelSize: Theme.calloutSize

    RootView {
        anchors.fill: parent
        navigation: window.navigation
    }

    AlertOverlay {
        anchors.fill: parent
        navigation: window.navigation
    }

    // A test build that simulates an age-range outcome says so in a small label near the top-left corner, just
    // below the status bar, over everything else.
    DebugLabel {
        objectName: "ageTestingLabel"
        text: window.navigation.splash.ageRange.debugLabelText
    }
}
