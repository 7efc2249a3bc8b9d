import QtQuick
import QtQuick.Controls
import Platewise.App
import Platewise.Onboarding.Flow

// The loading screen until the splash start-up has run; then onboarding until it is completed; then the login
// screen, or while signed in the app (for now a plain page naming the signed-in person, until the tabs land).
Item {
    id: root

    required property RootNavigation navigation
    readonly property bool splashDone: navigation.splash.hasCompletedInitialization
                                       || navigation.splash.readyToOpenApp

    Loader {
        anchors.fill: parent
        sourceComponent: !root.splashDone ? loading
                         : !root.navigation.onboardingCompleted ? onboarding
                         : root.navigation.userSettings.isLoggedIn ? signedIn : login
    }

    Component {
        id: loading

        AppLoadingView {
            navigation: root.navigation
        }
    }

    Component {
        id: onboarding

        OnboardingFlowView {
            router: root.navigation.onboardingRouter
        }
    }

    Component {
        id: login

        LoginView {
            navigation: root.navigation
        }
    }

    Component {
        id: signedIn

        Item {
            Column {
                anchors.centerIn: parent
                spacing: 8

                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Platewise")
                    font.pixelSize: 32
                    font.weight: Font.Bold
                    color: "#111111"
                }

                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Signed in as %1").arg(root.navigation.userSettings.email)
                    font.pixelSize: 16
                    color: "#6B6B6B"
                }
            }
        }
    }
}
