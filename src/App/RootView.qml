import QtQuick
import Platewise.App
import Platewise.Onboarding.Flow

// The loading screen until the splash start-up has run and the session is restored from the keychain; then
// onboarding until it is completed; then the login screen, or while signed in the signed-in shell with its tabs.
// Each screen's file is loaded when it first comes on screen: a launch reads only the screens it shows.
Item {
    id: root

    required property RootNavigation navigation
    readonly property bool splashDone: navigation.splash.hasCompletedInitialization
                                       || navigation.splash.readyToOpenApp
    // The keychain answers on its own thread; until it has, the login screen would show to a signed-in person.
    readonly property bool launchDone: splashDone && navigation.userSettings.isRestored
    readonly property string screen: !launchDone ? "loading"
                                     : !navigation.onboardingCompleted ? "onboarding"
                                     : navigation.shell ? "signedIn" : "login"

    Loader {
        id: screenLoader

        anchors.fill: parent
    }

    // The screen with what it is built over, in place of the one before.
    function showScreen() {
        switch (root.screen) {
        case "loading":
            screenLoader.sourceComponent = loading;
            break;
        case "onboarding":
            screenLoader.setSource("qrc:/qt/qml/Platewise/Onboarding/Flow/OnboardingFlowView.qml", {
                "objectName": "onboarding",
                "router": root.navigation.onboardingRouter
            });
            break;
        case "login":
            screenLoader.setSource(Qt.resolvedUrl("LoginView.qml"), {
                "objectName": "login",
                "navigation": root.navigation
            });
            break;
        case "signedIn":
            screenLoader.setSource(Qt.resolvedUrl("SignedInShellView.qml"), {
                "objectName": "signedInShell",
                "shell": root.navigation.shell,
                "navigation": root.navigation
            });
            break;
        }
    }

    onScreenChanged: showScreen()
    Component.onCompleted: showScreen()

    // Ids of this file used inside its component: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Component {
        id: loading

        AppLoadingView {
            objectName: "launchLoading"
            navigation: root.navigation
        }
    }
    // qmllint enable unqualified
}
