import QtQuick
import QtQuick.Controls
import Platewise.UI
import Platewise.Dashboard

// One saved meal: its name, photos (newest first), totals and foods, with "Add" to log it again and a menu to
// delete it.
Item {
    id: card

    required property int index
    required property string groupId
    required property string name
    required property var totalCalories
    required property real totalProtein
    required property real totalCarbs
    required property real totalFats
    required property var imageUrls
    required property var foods

    property DashboardModel dashboard: null

    signal addTapped(string groupId)
    signal deleteTapped(string groupId, int index)

    objectName: "savedMealCard" + index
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

                Text {
                    objectName: "savedMealName"
                    x: 4
                    width: parent.width - 40
                    elide: Text.ElideRight
                    text: card.name
                    font.pixelSize: Theme.smallSize
                    font.weight: Font.DemiBold
                    color: Theme.black
                }

                Flickable {
                    width: parent.width
                    height: photoRow.width > 0 ? 70 : 0
                    contentWidth: photoRow.width
                    flickableDirection: Flickable.HorizontalFlick
                    clip: true

                    Row {
                        id: photoRow
                        objectName: "photoRow"
                        spacing: 8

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

            Row {
                width: parent.width
                height: 56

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

        Column {
            objectName: "savedMealFoods"
            width: parent.width
            spacing: 8
            topPadding: 10

            // Ids of this file used inside its delegates: qmllint 6.4 cannot resolve them there, the engine does.
            // qmllint disable unqualified
            Repeater {
                model: card.foods

                Item {
                    id: foodRow

                    required property var modelData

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
                        width: parent.width - 2 * Theme.screenPadding
                        elide: Text.ElideRight
                        text: card.dashboard ? card.dashboard.capitalized(foodRow.modelData.food_name) : ""
                        font.pixelSize: Theme.smallSize
                        font.weight: Font.Medium
                        color: Theme.black
                    }
                }
            }
            // qmllint enable unqualified
        }

        CustomGradientButton {
            objectName: "savedMealAdd" + card.index
            width: parent.width
            title: "Add"
            showArrow: false
            onTapped: card.addTapped(card.groupId)
        }

        Item { width: 1; height: 4 }
    }

    MoreButton {
        objectName: "savedMealMenuButton" + card.index
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 12
        anchors.rightMargin: 16
        onTapped: menu.popup(this, width - menu.width, height)
    }

    Menu {
        id: menu

        objectName: "savedMealMenu"
        // Up, it takes every touch: a press beside it closes it and reaches nothing beneath.
        modal: true
        dim: false

        PresentationInput {
            popup: menu
        }

        MenuItem {
            objectName: "deleteSavedMealItem"
            text: qsTr("Delete")
            icon.source: "qrc:/qt/qml/Platewise/UI/icons/trash.svg"
            onTriggered: card.deleteTapped(card.groupId, card.index)
        }
    }
}
