import QtQuick
import QtQuick.Controls
import Platewise.App
import Platewise.Onboarding.Flow

// Onboarding until it is completed; after it, a plain page until login and the signed-in tabs land.
Item {
    id: root

    required property RootNavigation navigation

    Loader {
        anchors.fill: parent
        sourceComponent: root.navigation.onboardingCompleted ? welcome : onboarding
    }

    Component {
        id: onboarding

        OnboardingFlowView {
            router: root.navigation.onboardingRouter
        }
    }

    Component {
        id: welcome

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
                    text: qsTr("Count calories, reach your goal")
                    font.pixelSize: 16
                    color: "#6B6B6B"
                }
            }
        }
    }
}
