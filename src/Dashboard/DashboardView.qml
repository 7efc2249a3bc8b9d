import QtQuick
import QtQuick.Controls
import Platewise.UI
import Platewise.FoodLog
import Platewise.Dashboard

// The home screen: the header, the four-week strip, the calorie card, the macro cards, the sources link and the
// day's meal cards (or the empty state), in one scrolling column over the dark-to-white background. Pulling the
// column down fetches the day again. The food editor and the save-meal screen go on the enclosing stack.
Item {
    id: view

    required property DashboardModel model
    required property FoodLogsViewModel foodLogs
    // The navigation stack the editor and the save-meal screen are pushed on.
    property StackView stack: null

    signal sourcesRequested
    signal settingsRequested

    readonly property real columnWidth: width * 0.9

    Component.onCompleted: model.appeared()
    Component.onDestruction: model.disappeared()

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0x37 / 255, 0x32 / 255, 0x48 / 255, 0.9) }
            GradientStop { position: 0.6; color: Theme.white }
        }
    }

    Flickable {
        id: scroll

        objectName: "dashboardScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.DragOverBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        // A pull past the top fetches the day again; the list changes when the fetch publishes.
        onDragEnded: {
            if (contentY < -70)
                view.model.refresh();
        }

        Column {
            id: column

            width: scroll.width
            spacing: 8
            topPadding: Theme.topInset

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

                // Ids of this file used inside its delegates: qmllint 6.4 cannot resolve them there, the engine does.
                // qmllint disable unqualified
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
                // qmllint enable unqualified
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

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                width: view.columnWidth
                spacing: 20
                topPadding: view.model.hasMeals ? 0 : 25

                // Ids of this file used inside its delegates: qmllint 6.4 cannot resolve them there, the engine does.
                // qmllint disable unqualified
                Repeater {
                    model: view.foodLogs.mealsModel

                    MealCard {
                        width: view.columnWidth
                        dashboard: view.model
                        onFoodChosen: (mealIndex, foodIndex) => view.stack.push(editor, {
                            "mealIndex": mealIndex,
                            "foodIndex": foodIndex
                        })
                        onSaveChosen: groupId => view.stack.push(saveMeal, { "groupId": groupId })
                    }
                }
                // qmllint enable unqualified

                EmptyMealsView {
                    width: view.columnWidth
                    visible: !view.model.hasMeals
                }
            }

            // The end marker, brought into view while a meal is being analysed; room for the tab bar below it.
            Item {
                id: endMarker
                objectName: "endMarker"
                width: 1
                height: 50 + Theme.tabBarHeight
            }
        }
    }

    // A meal being analysed is appended at the end: bring it into view.
    Connections {
        target: view.model
        function onNutritionChanged() {
            if (view.model.anyMealLoading)
                scrollToEnd.start();
        }
    }

    NumberAnimation {
        id: scrollToEnd
        target: scroll
        property: "contentY"
        to: Math.max(0, scroll.contentHeight - scroll.height)
        duration: 350
        easing.type: Easing.InOutQuad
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
