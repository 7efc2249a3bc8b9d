import QtQuick
import Platewise.App
import Platewise.Onboarding.Flow

// The loading screen until the splash start-up has run and the session is restored from the keychain; then
// onboarding until it is completed; then the login screen, or while signed in the signed-in shell with its tabs.
Item {
    id: root

    required property RootNavigation navigation
    readonly property bool splashDone: navigation.splash.hasCompletedInitialization
                                       || navigation.splash.readyToOpenApp
    // The keychain answers on its own thread; until it has, the login screen would show to a signed-in person.
    readonly property bool launchDone: splashDone && navigation.userSettings.isRestored

    Loader {
        anchors.fill: parent
        sourceComponent: !root.launchDone ? loading
                         : !root.navigation.onboardingCompleted ? onboarding
                         : root.navigation.shell ? signedIn : login
    }

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Component {
        id: loading

        AppLoadingView {
            objectName: "launchLoading"
            navigation: root.navigation
        }
    }

    Component {
        id: onboarding

        OnboardingFlowView {
            objectName: "onboarding"
            router: root.navigation.onboardingRouter
        }
    }

    Component {
        id: login

        LoginView {
            objectName: "login"
            navigation: root.navigation
        }
    }

    Component {
        id: signedIn

        SignedInShellView {
            objectName: "signedInShell"
            shell: root.navigation.shell
            navigation: root.navigation
        }
    }
    // qmllint enable unqualified
}
