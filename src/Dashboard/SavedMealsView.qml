import QtQuick
import QtQuick.Controls
import Platewise.UI
import Platewise.FoodLog
import Platewise.Dashboard

// The saved meals, full screen: the close button and title, then the list (fetched each time the screen is made
// and on a pull), or the busy ring while it loads, or a hint while there is none.
Rectangle {
    id: screen

    required property DashboardModel dashboard
    required property FoodLogsViewModel foodLogs
    readonly property SavedMealsModel model: dashboard.savedMeals

    signal closeRequested

    objectName: "savedMealsScreen"
    color: Theme.white

    Component.onCompleted: model.load()

    Flickable {
        id: scroll

        anchors.fill: parent
        contentHeight: column.height
        boundsBehavior: Flickable.DragOverBounds
        ScrollIndicator.vertical: ScrollIndicator {}
        onDragEnded: {
            if (contentY < -70)
                screen.model.load();
        }

        Column {
            id: column

            x: 15
            width: screen.width - 30
            topPadding: 75
            spacing: 8

            Item {
                width: parent.width
                height: 40

                CircleButton {
                    objectName: "savedMealsClose"
                    onTapped: screen.closeRequested()

                    SystemSymbol { anchors.fill: parent; name: "xmark"; color: Theme.black }
                }

                Text {
                    objectName: "savedMealsTitle"
                    anchors.centerIn: parent
                    text: qsTr("Saved Meals")
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    color: Theme.black
                }
            }

            Item { width: 1; height: 26 }

            Column {
                objectName: "savedMealsLoading"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: screen.model.loading
                spacing: 12

                GradientCircleView {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 40
                    height: 40
                }

                Text {
                    objectName: "savedMealsLoadingText"
                    text: qsTr("Fetching Saved Meals...")
                    font.pixelSize: Theme.smallSize
                    font.weight: Font.Light
                    color: Theme.black
                }
            }

            Text {
                objectName: "noSavedMeals"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !screen.model.loading && savedList.count === 0
                text: qsTr("Save your favorite meals to see them here!")
                font.pixelSize: Theme.smallSize
                font.weight: Font.Light
                color: Theme.black
            }

            Column {
                objectName: "savedMealsList"
                width: parent.width
                visible: !screen.model.loading
                spacing: 8

                // Ids of this file used inside its delegates: qmllint 6.4 cannot resolve them there, the engine does.
                // qmllint disable unqualified
                Repeater {
                    id: savedList

                    model: screen.foodLogs.savedMealsModel

                    SavedMealCard {
                        width: column.width
                        dashboard: screen.dashboard
                        onAddTapped: groupId => screen.model.add(groupId)
                        onDeleteTapped: (groupId, index) => screen.model.remove(groupId, index)
                    }
                }
                // qmllint enable unqualified
            }

            Item { width: 1; height: 75 }
        }
    }
}
