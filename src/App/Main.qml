import QtQuick
import QtQuick.Controls
import Platewise.App
import Platewise.UI
import Vantor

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

    // The desktop's way to quit (Ctrl+Q); closing the window quits too, as the last window of the application.
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }

    // The presenter's alerts, over every screen and sheet and over the rating cards.
    AlertOverlay {
        objectName: "alertOverlay"
        z: 1500
        navigation: window.navigation
    }

    // Vantor's rating cards, over every screen and sheet on show. Modal with the keyboard focus while they show (each
    // card draws its own dimmed overlay), so Escape goes to the top card and never to a sheet beneath.
    Popup {
        id: ratingCards

        objectName: "ratingCardsLayer"
        parent: Overlay.overlay
        z: 1000
        x: 0
        y: 0
        width: Overlay.overlay.width
        height: Overlay.overlay.height
        padding: 0
        modal: true
        dim: false
        focus: true
        closePolicy: Popup.NoAutoClose
        background: null
        visible: window.navigation.ratingCards !== null && window.navigation.ratingCards.hasCards

        VTRCardLayer {
            anchors.fill: parent
            focus: true
            stack: window.navigation.ratingCards
        }
    }

    // The tester badge in a tester build, above alerts and cards: 8 below the top inset, 16 in from each side. The
    // popup is the badge's size, so every touch beside it reaches the app.
    Popup {
        objectName: "testerBadgeLayer"
        parent: Overlay.overlay
        z: 2000
        x: 16
        y: Theme.topInset + 8
        width: Overlay.overlay.width - 32
        height: 64
        padding: 0
        modal: false
        closePolicy: Popup.NoAutoClose
        background: null
        visible: window.navigation.testerBadge !== null && window.navigation.testerBadge.shown

        VTRQABadgeView {
            anchors.fill: parent
            badge: window.navigation.testerBadge
        }
    }

    // A test build that simulates an age-range outcome says so in a small label near the top-left corner, just
    // below the status bar, over everything else.
    DebugLabel {
        objectName: "ageTestingLabel"
        text: window.navigation.splash.ageRange.debugLabelText
    }
}
