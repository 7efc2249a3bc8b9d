import QtQuick
import QtQuick.Controls
import Platewise.Account
import Platewise.FoodLog
import Platewise.Progress
import Platewise.UI
import Platewise.Profile

// The Plan tab: a navigation stack whose root is one scrolling column (header with the gear, the weight and steps
// cards, the macro goals, the health profile card, the sources footer). Screens pushed from here get the same view
// models and services and pop themselves; the sources sheet opens over the tab.
Item {
    id: view

    required property UserInfoViewModel userInfo
    required property FoodLogsViewModel foodLogs
    required property ProfileServices services

    readonly property StackView stack: stack
    // A screen pushed from the tab is on show (the tab view then hides its tab bar).
    readonly property bool showsPushedScreen: stack.depth > 1

    // Pushes a screen of the tab with the tab's view models and services (or the properties given instead);
    // the medium haptic of a pushed screen plays as it comes into view.
    function pushScreen(component, properties) {
        stack.push(component, properties !== undefined ? properties
                                                       : { userInfo: view.userInfo, foodLogs: view.foodLogs,
                                                           services: view.services });
        plan.pushedScreenAppeared();
    }

    PlanTabModel {
        id: plan

        userInfo: view.userInfo
        services: view.services
    }

    NavigationStack {
        id: stack

        objectName: "planStack"
        anchors.fill: parent
        initialItem: planRoot
    }

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Component {
        id: planRoot

        Flickable {
            objectName: "planScroll"
            contentWidth: width
            contentHeight: column.height
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            ScrollIndicator.vertical: ScrollIndicator {}

            Column {
                id: column

                width: parent.width
                topPadding: Theme.topInset
                spacing: Theme.planSectionSpacing

                Item {
                    x: Theme.planHeaderInset
                    width: column.width - 2 * Theme.planHeaderInset
                    height: 40

                    Text {
                        objectName: "planTitle"
                        anchors.centerIn: parent
                        text: qsTr("Plan")
                        font.pixelSize: 24
                        font.weight: Font.Bold
                        color: Theme.black
                    }

                    CircleButton {
                        objectName: "planGear"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        onTapped: view.pushScreen(settingsScreen)

                        SystemSymbol {
                            anchors.fill: parent
                            name: "gearshape"
                            color: Theme.black
                        }
                    }
                }

                // The weight card (a tap on it opens the weight history) and the steps card, inset like the tab's
                // other cards.
                CombinedWeightGraphView {
                    objectName: "weightCardSlot"
                    x: Theme.planCardInset
                    width: column.width - 2 * Theme.planCardInset
                    userInfo: view.userInfo
                    services: view.services ? view.services.weights : null
                    // The history plays its own haptic each time it comes into view.
                    onHistoryRequested: view.stack.push(weightHistory, { userInfo: view.userInfo,
                                                                    services: view.services ? view.services.weights : null })
                }

                StepsView {
                    objectName: "stepsCardSlot"
                    x: Theme.planCardInset
                    width: column.width - 2 * Theme.planCardInset
                    height: Theme.stepsCardHeight
                    userInfo: view.userInfo
                    services: view.services ? view.services.steps : null
                }

                MacroView {
                    objectName: "macroGoals"
                    width: column.width
                    userInfo: view.userInfo
                    services: view.services
                }

                HealthProfileCardView {
                    objectName: "healthProfileCard"
                    width: column.width
                    visible: plan.showsHealthProfile
                    userInfo: view.userInfo
                    // The menu plays its own haptic each time it comes into view.
                    onEditRequested: view.stack.push(healthProfileEditors, { userInfo: view.userInfo,
                                                                        services: view.services })
                }

                DataSourcesDisclaimerFooter {
                    objectName: "planSourcesFooter"
                    x: Theme.planHeaderInset
                    width: column.width - 2 * Theme.planHeaderInset
                    onLinkActivated: plan.openSources()
                }

                Item {
                    width: column.width
                    height: Theme.planBottomSpace
                }
            }
        }
    }

    Component {
        id: settingsScreen

        AdvancedSettingsView {}
    }

    Component {
        id: healthProfileEditors

        HealthProfileListView {}
    }

    Component {
        id: weightHistory

        WeightDetailedView {}
    }
    // qmllint enable unqualified

    NutritionalSourcesSheet {
        objectName: "planSourcesSheet"
        parent: Overlay.overlay
        visible: plan.showSourcesSheet
        onClosed: plan.showSourcesSheet = false
    }
}
