import QtQuick
import QtQuick.Controls
import Platewise.UI
import Platewise.FoodLog
import Platewise.Dashboard

// The food editor of one food of the day's meals: its photo, name, meal and serving size, the servings with half
// steps, and four value tiles that open a picker wheel. "Save" (shown only while something differs from the stored
// food) sends the values; the delete button deletes the food; both close the screen at once.
Rectangle {
    id: screen

    required property FoodLogsViewModel foodLogs
    property alias mealIndex: editor.mealIndex
    property alias foodIndex: editor.foodIndex

    signal closeRequested

    objectName: "foodEditor"
    color: Theme.white

    FoodEditorModel {
        id: editor
        foodLogs: screen.foodLogs
        onCloseRequested: screen.closeRequested()
    }

    // Loaded each time the screen comes into view.
    Component.onCompleted: editor.load()
    StackView.onActivating: editor.load()

    readonly property real columnWidth: Math.min(width * 0.9, width)

    // The positions address no food any more: only the way back.
    CircleButton {
        x: (screen.width - screen.columnWidth) / 2
        y: Theme.topInset + 10
        visible: !editor.valid
        onTapped: screen.closeRequested()

        IconShape { anchors.fill: parent; shape: Icons.ArrowLeft; color: Theme.black; lineWidth: 1.5 }
    }

    Flickable {
        anchors.fill: parent
        anchors.bottomMargin: 70 + Theme.bottomInset
        contentHeight: column.height
        visible: editor.valid
        clip: true

        Column {
            id: column

            x: (screen.width - screen.columnWidth) / 2
            width: screen.columnWidth
            topPadding: Theme.topInset + 10
            spacing: 20

            Item {
                width: parent.width
                height: 40

                CircleButton {
                    objectName: "editorBack"
                    onTapped: screen.closeRequested()

                    IconShape { anchors.fill: parent; shape: Icons.ArrowLeft; color: Theme.black; lineWidth: 1.5 }
                }

                CircleButton {
                    objectName: "editorDelete"
                    anchors.right: parent.right
                    onTapped: editor.deleteFood()

                    IconShape { anchors.fill: parent; shape: Icons.DeleteIcon; color: Theme.streakRed; lineWidth: 1.5 }
                }
            }

            Item {
                width: screen.width * 0.9
                height: screen.width * 0.75
                visible: editor.imageUrl.length > 0

                Rectangle {
                    anchors.fill: parent
                    radius: 15
                    color: Theme.systemGray5
                    visible: !photo.loaded

                    BusyIndicator {
                        anchors.centerIn: parent
                        running: parent.visible
                    }
                }

                RemoteImage {
                    id: photo
                    objectName: "mealPhoto"
                    anchors.fill: parent
                    radius: 20
                    source: editor.imageUrl
                }
            }

            // The food's name and meal at the leading edge, its serving size at the trailing edge.
            Item {
                width: parent.width
                height: 20

                Row {
                    x: 5
                    spacing: 6

                    Text {
                        objectName: "editorFoodName"
                        width: Math.min(implicitWidth, parent.parent.width - 10 - servingRow.width - mealText.width - 30)
                        elide: Text.ElideRight
                        text: editor.foodName
                        font.pixelSize: Theme.smallSize
                        font.weight: Font.DemiBold
                        color: Theme.black
                    }

                    Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 2; height: 2; radius: 1; color: Theme.black }

                    Text {
                        id: mealText
                        text: editor.mealTitle
                        font.pixelSize: Theme.smallSize
                        font.weight: Font.Light
                        color: Theme.black
                    }
                }

                Row {
                    id: servingRow

                    anchors.right: parent.right
                    anchors.rightMargin: 5
                    spacing: 6

                    Text {
                        text: qsTr("Serving Size")
                        font.pixelSize: Theme.smallSize
                        font.weight: Font.DemiBold
                        color: Theme.black
                    }

                    Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 2; height: 2; radius: 1; color: Theme.black }

                    Text {
                        width: Math.min(implicitWidth, 90)
                        elide: Text.ElideRight
                        text: editor.servingSize
                        font.pixelSize: Theme.smallSize
                        font.weight: Font.Light
                        color: Theme.black
                    }
                }
            }

            Column {
                width: parent.width
                spacing: 15

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Servings")
                    font.pixelSize: Theme.title3Size
                    font.weight: Font.Bold
                    color: Theme.black
                }

                Item {
                    width: parent.width
                    height: 60

                    SoftShadow {
                        anchors.fill: parent
                        shapeRadius: 30
                        offsetX: 10
                        offsetY: 20
                        blur: 40
                        strength: 0.05
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: 30
                        color: Theme.white
                        border.width: 1
                        border.color: Theme.black
                    }

                    Item {
                        objectName: "servingsMinus"
                        anchors.verticalCenter: parent.verticalCenter
                        x: 25
                        width: 35
                        height: 35

                        SystemSymbol {
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            visible: editor.offersMinus
                            name: "minus"
                        }

                        Rectangle {
                            anchors.fill: parent
                            radius: 10
                            visible: !editor.offersMinus
                            color: Theme.systemGray6
                        }

                        MouseArea {
                            anchors.fill: parent
                            enabled: editor.offersMinus
                            onClicked: editor.decrement()
                        }
                    }

                    ServingsDisplay {
                        objectName: "servingsDisplay"
                        anchors.centerIn: parent
                        denominator: editor.servingsDenominator
                        text: editor.servingsText
                    }

                    Item {
                        objectName: "servingsPlus"
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.right: parent.right
                        anchors.rightMargin: 25
                        width: 35
                        height: 35

                        SystemSymbol {
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            name: "plus"
                        }

                        MouseArea {
                            anchors.fill: parent
                            onClicked: editor.increment()
                        }
                    }
                }

                Grid {
                    width: parent.width
                    columns: 2
                    spacing: 5

                    MacroChangeTile {
                        objectName: "caloriesTile"
                        width: (parent.width - 5) / 2
                        label: "Calories"
                        value: editor.caloriesText
                        shape: Icons.ScaleIcon
                        onTapped: picker.openFor(FoodEditorModel.Calories)
                    }

                    MacroChangeTile {
                        objectName: "proteinTile"
                        width: (parent.width - 5) / 2
                        label: "Protein"
                        value: editor.proteinText
                        shape: Icons.ChickenIcon
                        onTapped: picker.openFor(FoodEditorModel.Protein)
                    }

                    MacroChangeTile {
                        objectName: "fatsTile"
                        width: (parent.width - 5) / 2
                        label: "Fats"
                        value: editor.fatsText
                        shape: Icons.FatsIcon
                        onTapped: picker.openFor(FoodEditorModel.Fats)
                    }

                    MacroChangeTile {
                        objectName: "carbsTile"
                        width: (parent.width - 5) / 2
                        label: "Carbs"
                        value: editor.carbsText
                        shape: Icons.BreadIcon
                        onTapped: picker.openFor(FoodEditorModel.Carbs)
                    }
                }

                SourcesLinkButton {
                    width: parent.width
                }
            }
        }
    }

    CustomGradientButton {
        objectName: "editorSave"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.bottomInset + 5
        width: screen.columnWidth
        visible: editor.valid && editor.hasChanges
        title: "Save"
        showArrow: false
        onTapped: editor.save()
    }

    MacroPickerSheet {
        id: picker
        editor: editor
    }
}
