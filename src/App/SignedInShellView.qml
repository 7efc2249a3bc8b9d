import QtQuick
import Platewise.App
import Platewise.UI

// The signed-in app: a navigation stack whose root shows the loading screen while the shell's start-up fetch runs
// and the tab view from then on, cross-fading over 0.75 s.
Item {
    id: shellView

    required property SignedInShell shell
    // For the launch loading screen, whose start-up work has already run once in this process.
    required property RootNavigation navigation

    Component.onCompleted: shell.appeared()

    NavigationStack {
        id: shellStack
        objectName: "shellStack"
        anchors.fill: parent
        initialItem: page
    }

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Component {
        id: page

        Item {
            AppLoadingView {
                objectName: "shellLoading"
                anchors.fill: parent
                navigation: shellView.navigation
                visible: opacity > 0
                opacity: shellView.shell.ready ? 0 : 1

                Behavior on opacity {
                    NumberAnimation { duration: 750; easing.type: Easing.InOutQuad }
                }
            }

            Loader {
                anchors.fill: parent
                active: shellView.shell.ready
                opacity: shellView.shell.ready ? 1 : 0
                sourceComponent: tabView

                Behavior on opacity {
                    NumberAnimation { duration: 750; easing.type: Easing.InOutQuad }
                }
            }
        }
    }

    Component {
        id: tabView

        TabView {
            model: shellView.shell.tabs
            foodLogs: shellView.shell.foodLogs
            userInfo: shellView.shell.userInfo
            capture: shellView.shell.capture
            dashboard: shellView.shell.dashboard
            profile: shellView.shell.profile
            stack: shellStack
        }
    }
    // qmllint enable unqualified
}
