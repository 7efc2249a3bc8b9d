import QtQuick
import QtQuick.Controls
import Platewise.Account
import Platewise.App
import Platewise.Capture
import Platewise.Dashboard
import Platewise.FoodLog
import Platewise.Profile
import Platewise.UI

// The signed-in tabs: the tab content, the dimming layer of the add menu, the tab bar and the error banner, with
// the streak half-sheet and the three add-food presentations (the capture screen, the text sheet and the saved
// meals). Each presentation is bound both ways to its flag.
Item {
    id: view

    required property TabBarModel model
    required property FoodLogsViewModel foodLogs
    required property UserInfoViewModel userInfo
    // What the add-food screens are built over.
    property CaptureServices capture: null
    required property DashboardModel dashboard
    // What the Plan tab's screens run on besides the two view models.
    property ProfileServices profile: null
    // The navigation stack that screens of a tab push onto (the food editor, the save-meal screen).
    property StackView stack: null

    // A screen pushed from the Plan tab (settings, the weight history, the health-profile editors) covers the whole
    // window, as one pushed from Home does: the tab bar steps aside while it shows. (The Plan tab's type is not
    // named here, so that reading this file does not load it.)
    // qmllint disable
    readonly property bool planScreenPushed: view.model.selectedTab === 1 && tabContent.item !== null
                                             && tabContent.item.showsPushedScreen === true
    // qmllint enable

    // 1. The tab content; a tab shown anew starts from scratch. The Plan tab's file is loaded when it is first
    // chosen: a launch reads only the Home tab.
    Loader {
        id: tabContent

        anchors.fill: parent
    }

    function showTab() {
        if (view.model.selectedTab === 0) {
            tabContent.sourceComponent = home;
        } else {
            tabContent.setSource("qrc:/qt/qml/Platewise/Profile/ProfileView.qml", {
                "objectName": "planTab",
                "userInfo": view.userInfo,
                "foodLogs": view.foodLogs,
                "services": view.profile
            });
        }
    }

    Connections {
        target: view.model
        function onSelectedTabChanged() {
            view.showTab();
        }
    }

    Component.onCompleted: showTab()

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Component {
        id: home

        DashboardView {
            objectName: "homeTab"
            model: view.dashboard
            foodLogs: view.foodLogs
            stack: view.stack
            onSourcesRequested: sourcesSheet.open()
            onSettingsRequested: {
                if (view.stack)
                    view.stack.push("qrc:/qt/qml/Platewise/Profile/AdvancedSettingsView.qml", {
                        "userInfo": view.userInfo,
                        "foodLogs": view.foodLogs,
                        "services": view.profile
                    });
            }
        }
    }
    // qmllint enable unqualified

    // 2. Dimming while the add menu is open; a tap on it, or Escape, closes the menu. Closed, it lets every touch
    // through; open, the tab beneath takes none.
    Rectangle {
        id: dimmingLayer

        objectName: "dimmingLayer"
        anchors.fill: parent
        color: Theme.black
        opacity: view.foodLogs.expandedPlusButton ? Theme.menuDimOpacity : 0
        // Up from the moment the menu opens, while the dim is still fading in, until it has faded out.
        visible: view.foodLogs.expandedPlusButton || opacity > 0

        Behavior on opacity {
            NumberAnimation {
                duration: view.model.menuTransition === TabBarModel.Instant ? 0 : view.foodLogs.expandedPlusButton ? 500 : 200
                easing.type: Easing.InOutQuad
            }
        }

        MouseArea {
            anchors.fill: parent
            enabled: view.foodLogs.expandedPlusButton
            onClicked: view.model.tapDimmingLayer()
        }
    }

    PresentationInput {
        item: dimmingLayer
        scope: view
        active: view.foodLogs.expandedPlusButton
    }

    Shortcut {
        sequence: "Esc"
        enabled: view.foodLogs.expandedPlusButton
        onActivated: view.model.tapDimmingLayer()
    }

    // 3. The tab bar.
    CustomTabBar {
        objectName: "tabBar"
        visible: !view.planScreenPushed
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: view.model
        foodLogs: view.foodLogs
    }

    // 4. The error banner over everything.
    ErrorBannerView {
        anchors.fill: parent
        anchors.topMargin: Theme.topInset
        model: view.model.errorBanner
    }

    // The streak half-sheet: half the screen, with a drag indicator. Dragged down far enough (or flicked) it
    // closes; otherwise it springs back to its place.
    BottomSheet {
        id: streakSheet

        objectName: "streakSheet"
        visible: view.model.showStreakHalfSheet
        onClosed: view.model.showStreakHalfSheet = false

        StreakHalfSheet {
            anchors.fill: parent
            model: view.model.streakSheet
            onDismissRequested: view.model.showStreakHalfSheet = false
        }
    }

    AddFoodSheet {
        objectName: "addFoodSheet"
        services: view.capture
        foodLogs: view.foodLogs
        shown: view.foodLogs.addingFood
        onDismissed: view.foodLogs.addingFood = false
    }

    InputTextSheet {
        objectName: "textInputSheet"
        services: view.capture
        foodLogs: view.foodLogs
        shown: view.foodLogs.addingFoodTextInput
        onDismissed: view.foodLogs.addingFoodTextInput = false
    }

    // The saved meals, full screen; made afresh each time it opens, so the list is fetched on every show.
    FullScreenCover {
        objectName: "savedMealsCover"
        visible: view.foodLogs.addingFoodSaved
        onClosed: view.foodLogs.addingFoodSaved = false

        // qmllint disable unqualified
        Loader {
            anchors.fill: parent
            active: view.foodLogs.addingFoodSaved
            sourceComponent: SavedMealsView {
                dashboard: view.dashboard
                foodLogs: view.foodLogs
                onCloseRequested: view.foodLogs.addingFoodSaved = false
            }
        }
        // qmllint enable unqualified
    }

    NutritionalSourcesSheet {
        id: sourcesSheet
        objectName: "sourcesSheet"
        parent: Overlay.overlay
    }
}
