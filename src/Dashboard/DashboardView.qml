import QtQuick
import QtQuick.Controls
import Platewise.UI
import Platewise.FoodLog
import Platewise.Dashboard

// The home screen: the header, the four-week strip, the calorie card, the macro cards, the sources link and the
// day's meal cards (or the empty state), in one scrolling list over the dark-to-white background. Pulling the
// list down fetches the day again. The food editor and the save-meal screen go on the enclosing stack.
Item {
    id: view

    required property DashboardModel model
    required property FoodLogsViewModel foodLogs
    // The navigation stack the editor and the save-meal screen are pushed on.
    property StackView stack: null

    signal sourcesRequested
    signal settingsRequested

    readonly property real columnWidth: width * 0.9
    // The glide to the end of the list: where it started, and how far along it is (0 to 1).
    property real glideFrom: 0
    property real glide: 0

    Component.onCompleted: model.appeared()
    Component.onDestruction: model.disappeared()

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0x37 / 255, 0x32 / 255, 0x48 / 255, 0.9) }
            GradientStop { position: 0.6; color: Theme.white }
        }
    }

    // One scrolling list: the day's figures above the meals as its header, the empty state and the end marker
    // below them as its footer. Only the meal cards on screen (and a screen's height beyond) exist at a time.
    ListView {
        id: scroll

        objectName: "dashboardScroll"
        anchors.fill: parent
        boundsBehavior: Flickable.DragOverBounds
        cacheBuffer: height
        // No current row: a list keeps its current item made even far off screen.
        currentIndex: -1
        spacing: 20
        model: view.foodLogs.mealsModel
        ScrollIndicator.vertical: ScrollIndicator {}

        // A pull past the top fetches the day again; the list changes when the fetch publishes.
        onDragEnded: {
            if (verticalOvershoot < -70)
                view.model.refresh();
        }

        // Ids of this file used inside the list's header, delegates and footer: qmllint 6.4 cannot resolve them
        // there, the engine does.
        // qmllint disable unqualified
        header: Column {
            width: scroll.width
            spacing: 8
            topPadding: Theme.topInset
            bottomPadding: 8

            DashboardHeader {
                anchors.horizontalCenter: parent.horizontalCenter
                width: view.columnWidth
                onInfoTapped: {
                    view.model.headerButtonTapped();
                    view.sourcesRequested();
                }
                onSettingsTapped: {
                    view.model.headerButtonTapped();
                    view.settingsRequested();
                }
            }

            WeekStripView {
                anchors.horizontalCenter: parent.horizontalCenter
                width: view.columnWidth
                model: view.model
            }

            Item { width: 1; height: 27 }

            NutritionCard {
                anchors.horizontalCenter: parent.horizontalCenter
                width: view.columnWidth
                model: view.model
            }

            Item { width: 1; height: 27 }

            Row {
                id: macroRow

                objectName: "macroRow"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4

                Repeater {
                    model: view.model.macroCards

                    MacroCard {
                        required property var modelData
                        required property int index
                        objectName: "macroCard" + index
                        width: (view.columnWidth - 2 * macroRow.spacing) / 3
                        card: modelData
                    }
                }
            }

            Item { width: 1; height: 6 }

            SourcesLinkButton {
                anchors.horizontalCenter: parent.horizontalCenter
                width: view.columnWidth
            }

            Item { width: 1; height: 12; visible: view.model.hasMeals }

            Text {
                objectName: "mealLogsTitle"
                x: (view.width - view.columnWidth) / 2
                width: view.columnWidth
                visible: view.model.hasMeals
                text: qsTr("Meal Logs")
                font.pixelSize: 18
                font.weight: Font.Bold
                color: Theme.black
            }
        }

        delegate: MealCard {
            // Where centring anchors put it, on a whole point.
            x: Math.floor((view.width - view.columnWidth) / 2)
            width: view.columnWidth
            dashboard: view.model
            onFoodChosen: (mealIndex, foodIndex) => view.stack.push(editor, {
                "mealIndex": mealIndex,
                "foodIndex": foodIndex
            })
            onSaveChosen: groupId => view.stack.push(saveMeal, { "groupId": groupId })
        }

        footer: Column {
            width: scroll.width
            spacing: 8
            topPadding: view.model.hasMeals ? 8 : 25

            EmptyMealsView {
                anchors.horizontalCenter: parent.horizontalCenter
                width: view.columnWidth
                visible: !view.model.hasMeals
            }

            // The end marker, brought into view while a meal is being analysed; room for the tab bar below it.
            Item {
                objectName: "endMarker"
                width: 1
                height: 50 + Theme.tabBarHeight
            }
        }
        // qmllint enable unqualified
    }

    // A meal being analysed is appended at the end: bring it into view. The list learns where its end lies only as
    // it makes the cards there (cards differ in height), so the glide aims at the end it knows on each frame and is
    // placed exactly at the end when it lands.
    Connections {
        target: view.model
        function onNutritionChanged() {
            if (view.model.anyMealLoading)
                view.scrollToEnd();
        }
    }

    function scrollToEnd() {
        view.glideFrom = scroll.contentY;
        scrollGlide.restart();
    }

    onGlideChanged: {
        if (!scrollGlide.running)
            return;
        const end = Math.max(scroll.originY, scroll.originY + scroll.contentHeight - scroll.height);
        scroll.contentY = view.glideFrom + (end - view.glideFrom) * view.glide;
    }

    NumberAnimation {
        id: scrollGlide

        objectName: "scrollGlide"
        target: view
        property: "glide"
        from: 0
        to: 1
        duration: 350
        easing.type: Easing.InOutQuad
        onFinished: scroll.positionViewAtEnd()
    }

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Component {
        id: editor

        FoodEditorView {
            foodLogs: view.foodLogs
            onCloseRequested: view.stack.pop()
        }
    }

    Component {
        id: saveMeal

        SaveMealView {
            dashboard: view.model
            onCloseRequested: view.stack.pop()
        }
    }
    // qmllint enable unqualified
}
