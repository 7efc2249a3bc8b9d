import QtQuick
import QtQuick.Controls
import Platewise.Account
import Platewise.Profile
import Platewise.UI

// "Edit Health Profile": a row for each editor, pushed onto the same stack with the same view model, and the sources
// link. The weekly-pace row is there unless the goal is to maintain weight. Pops itself with its back button.
Rectangle {
    id: screen

    required property UserInfoViewModel userInfo
    required property ProfileServices services

    objectName: "healthProfileList"
    color: Theme.white

    HealthProfileMenuModel {
        id: menu
        userInfo: screen.userInfo
        services: screen.services
    }

    // Each time the menu comes into view, the first time and back from an editor.
    StackView.onActivated: menu.appeared()

    function open(editor) {
        if (screen.StackView.view)
            screen.StackView.view.push(editor);
    }

    Column {
        x: Theme.pagePadding
        y: Theme.topInset
        width: screen.width - 2 * Theme.pagePadding
        spacing: 8

        Item {
            width: parent.width
            height: 40

            Text {
                objectName: "healthProfileTitle"
                anchors.centerIn: parent
                text: qsTr("Edit Health Profile")
                font.pixelSize: Theme.title3Size
                font.weight: Font.Bold
                color: Theme.black
            }

            BackButton {
                objectName: "backButton"
                onTapped: screen.StackView.view.pop()
            }
        }

        Column {
            width: parent.width
            topPadding: 8
            spacing: 15

            HealthNavigator {
                objectName: "activityRow"
                width: parent.width
                labelText: "Activity Level"
                onTapped: screen.open(activityEditor)
            }

            HealthNavigator {
                objectName: "goalWeightRow"
                width: parent.width
                labelText: "Goal Weight"
                onTapped: screen.open(goalWeightEditor)
            }

            HealthNavigator {
                objectName: "paceRow"
                width: parent.width
                visible: menu.showsPaceRow
                labelText: "Weight Change Per Week"
                onTapped: screen.open(paceEditor)
            }

            HealthNavigator {
                objectName: "heightRow"
                width: parent.width
                labelText: "Height"
                onTapped: screen.open(heightEditor)
            }
        }

        Item {
            width: 1
            height: 20 - parent.spacing
        }

        SourcesLinkButton {
            width: parent.width
        }
    }

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Component {
        id: activityEditor

        UpdateActivityLevel {
            userInfo: screen.userInfo
            services: screen.services
        }
    }

    Component {
        id: goalWeightEditor

        UpdateGoalWeightView {
            userInfo: screen.userInfo
            services: screen.services
        }
    }

    Component {
        id: paceEditor

        ChangeWeightHowFastView {
            userInfo: screen.userInfo
            services: screen.services
        }
    }

    Component {
        id: heightEditor

        ChangeHeightView {
            userInfo: screen.userInfo
            services: screen.services
        }
    }
    // qmllint enable unqualified
}
