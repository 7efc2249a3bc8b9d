import QtQuick
import QtQuick.Controls
import Platewise.UI
import Platewise.FoodLog
import Platewise.Dashboard

// The card of one logged meal, a row of the meals list: "Meal N" and the time it was logged, the add tile and the
// photos, the totals and one row per food (which opens the food editor), with a menu to save or delete the meal.
// A meal being analysed shows only its title and "Loading your meal..."; a meal that food is being added to keeps
// its content and shows "Adding food to meal..." under it.
Item {
    id: card

    required property int index
    required property string logDate
    required property var totalCalories
    required property real totalProtein
    required property real totalCarbs
    required property real totalFats
    required property bool loading
    required property bool busy
    required property var imageUrls
    required property string groupId
    required property int foodCount
    required property FoodListModel foods

    property DashboardModel dashboard: null
    readonly property bool changeable: dashboard ? dashboard.offersMealActions(loading, foodCount, groupId) : false

    signal foodChosen(int mealIndex, int foodIndex)
    signal saveChosen(string groupId)

    objectName: "mealCard" + index
    implicitHeight: content.height + 20

    Rectangle {
        anchors.fill: parent
        radius: Theme.cardRadius
        color: Theme.white
        border.width: 2
        border.color: Theme.faintFill
    }

    Column {
        id: content

        x: Theme.screenPadding
        y: 10
        width: card.width - 2 * Theme.screenPadding
        spacing: 8

        Column {
            width: parent.width
            spacing: 17.5
            topPadding: 10

            Column {
                width: parent.width
                spacing: 15

                Row {
                    x: 4
                    spacing: 6

                    Text {
                        objectName: "mealTitle"
                        text: card.dashboard ? card.dashboard.mealTitle(card.index) : ""
                        font.pixelSize: Theme.smallSize
                        font.weight: Font.DemiBold
                        color: Theme.black
                    }

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 2
                        height: 2
                        radius: 1
                        color: Theme.black
                    }

                    Text {
                        objectName: "mealTime"
                        text: card.dashboard ? card.dashboard.mealTime(card.logDate) : ""
                        font.pixelSize: Theme.smallSize
                        font.weight: Font.Light
                        color: Theme.black
                    }
                }

                Flickable {
                    objectName: "photoStrip"
                    width: parent.width
                    height: card.loading ? 0 : 70
                    contentWidth: strip.width
                    flickableDirection: Flickable.HorizontalFlick
                    clip: true
                    visible: !card.loading

                    Row {
                        id: strip
                        objectName: "photoRow"
                        spacing: 8

                        // The add tile: the next log goes into this meal.
                        Rectangle {
                            objectName: "addTile"
                            width: 70
                            height: 70
                            radius: 15
                            color: Theme.streakTrack
                            opacity: card.changeable ? 1 : 0.4

                            SystemSymbol {
                                anchors.centerIn: parent
                                width: 22
                                height: 22
                                name: "plus"
                                color: Theme.black
                            }

                            MouseArea {
                                anchors.fill: parent
                                enabled: card.changeable
                                onClicked: card.dashboard.addToMeal(card.index)
                            }
                        }

                        Repeater {
                            model: card.dashboard ? card.dashboard.photos(card.imageUrls) : []

                            MealThumbnail {
                                required property string modelData
                                source: modelData
                            }
                        }
                    }
                }
            }

            // The totals.
            Row {
                objectName: "mealTotals"
                width: parent.width
                height: 56
                visible: !card.loading

                Repeater {
                    model: card.dashboard ? [
                        { "value": String(card.totalCalories), "label": qsTr("Calories") },
                        { "value": card.dashboard.number(card.totalProtein), "label": qsTr("Protein") },
                        { "value": card.dashboard.number(card.totalCarbs), "label": qsTr("Carbs") },
                        { "value": card.dashboard.number(card.totalFats), "label": qsTr("Fat") }
                    ] : []

                    Item {
                        id: total

                        required property var modelData
                        required property int index

                        objectName: "total" + index
                        width: parent.width / 4
                        height: 56

                        Rectangle {
                            visible: total.index > 0
                            width: 1
                            height: parent.height
                            color: Theme.faintFill
                        }

                        Column {
                            anchors.centerIn: parent
                            spacing: 8

                            Text {
                                objectName: "value"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: total.modelData.value
                                font.pixelSize: Theme.smallSize
                                font.weight: Font.Bold
                                color: Theme.black
                            }

                            Text {
                                objectName: "label"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: total.modelData.label
                                font.pixelSize: Theme.smallSize
                                font.weight: Font.Light
                                color: Theme.black
                            }
                        }
                    }
                }
            }
        }

        // One row per food; a tap opens the editor for the first food with that id.
        Column {
            objectName: "mealFoods"
            width: parent.width
            spacing: 8
            topPadding: 10
            visible: !card.loading

            // Ids of this file used inside its delegates: qmllint 6.4 cannot resolve them there, the engine does.
            // qmllint disable unqualified
            Repeater {
                model: card.loading ? null : card.foods

                Item {
                    id: foodRow

                    required property string foodId
                    required property string name
                    required property int index

                    objectName: "foodRow" + card.index + "_" + foodRow.index
                    width: parent.width
                    height: 60

                    SoftShadow {
                        anchors.fill: parent
                        shapeRadius: 10
                        offsetY: 10
                        blur: 40
                        strength: 0.05
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: Theme.white
                    }

                    Text {
                        objectName: "foodName"
                        anchors.verticalCenter: parent.verticalCenter
                        x: Theme.screenPadding
                        width: parent.width - 2 * Theme.screenPadding - 24
                        elide: Text.ElideRight
                        text: card.dashboard ? card.dashboard.capitalized(foodRow.name) : foodRow.name
                        font.pixelSize: Theme.smallSize
                        font.weight: Font.Medium
                        color: Theme.black
                    }

                    SystemSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.screenPadding
                        width: 18
                        height: 18
                        name: "arrow.right"
                        color: Theme.systemGray
                    }

                    MouseArea {
                        anchors.fill: parent
                        onClicked: card.foodChosen(card.index, card.dashboard.foodPosition(card.index, foodRow.foodId))
                    }
                }
            }
            // qmllint enable unqualified
        }

        // The two waiting states.
        Column {
            objectName: "mealWaiting"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: card.loading || card.busy
            spacing: 20
            topPadding: card.loading ? 25 : 20
            bottomPadding: topPadding

            GradientCircleView {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 40
            }

            Text {
                objectName: "mealWaitingText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: card.loading ? qsTr("Loading your meal...") : qsTr("Adding food to meal...")
                font.pixelSize: Theme.smallSize
                font.weight: Font.Light
                color: Theme.black
            }
        }
    }

    MoreButton {
        objectName: "mealMenuButton" + card.index
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 12
        anchors.rightMargin: 16
        visible: card.changeable
        onTapped: menu.popup(this, width - menu.width, height)
    }

    Menu {
        id: menu

        objectName: "mealMenu"
        // Up, it takes every touch: a press beside it closes it and reaches nothing beneath.
        modal: true
        dim: false

        PresentationInput {
            popup: menu
        }

        MenuItem {
            objectName: "saveMealItem"
            text: qsTr("Save")
            icon.source: "qrc:/qt/qml/Platewise/UI/icons/bookmark.svg"
            onTriggered: card.saveChosen(card.groupId)
        }

        MenuItem {
            objectName: "deleteMealItem"
            text: qsTr("Delete")
            icon.source: "qrc:/qt/qml/Platewise/UI/icons/trash.svg"
            onTriggered: card.dashboard.deleteMeal(card.index)
        }
    }
}
