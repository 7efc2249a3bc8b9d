import QtQuick
import QtQuick.Controls
import Platewise.App
import Platewise.Onboarding.Flow

// Onboarding until it is completed; then the login screen, or while signed in the app (for now a plain page
// naming the signed-in person, until the signed-in tabs land).
Item {
    id: root

    required property RootNavigation navigation

    Loader {
        anchors.fill: parent
        sourceComponent: !root.navigation.onboardingCompleted ? onboarding
                         : root.navigation.userSettings.isLoggedIn ? signedIn : login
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
