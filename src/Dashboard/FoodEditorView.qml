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

    readonly property real columnWidth: width * 0.9
    readonly property real saveAreaHeight: 70
    // The column lies between the window's insets. Taller than that (a photo, a header over several lines), it
    // grows into the insets evenly, as far as the window goes; only content taller than the whole window scrolls.
    readonly property real overflow: Math.max(0, column.implicitHeight + saveAreaHeight
                                                 - (height - Theme.topInset - Theme.bottomInset))
    readonly property real bottomGrowth: Math.min(Theme.bottomInset,
                                                  overflow / 2 + Math.max(0, overflow / 2 - Theme.topInset))
    readonly property real topGrowth: Math.min(Theme.topInset, overflow - bottomGrowth)
    readonly property real columnTop: Theme.topInset - topGrowth
    readonly property real columnBottom: height - Theme.bottomInset + bottomGrowth

    // The positions address no food any more: only the way back.
    CircleButton {
        objectName: "editorGoneBack"
        x: (screen.width - screen.columnWidth) / 2
        y: Theme.topInset + 10
        visible: !editor.valid
        onTapped: screen.closeRequested()

        IconShape { anchors.fill: parent; shape: Icons.ArrowLeft; color: Theme.black; lineWidth: 1.5 }
    }

    Flickable {
        id: details

        objectName: "editorDetails"
        x: (screen.width - screen.columnWidth) / 2
        y: screen.columnTop
        width: screen.columnWidth
        height: saveArea.y - y
        contentHeight: column.implicitHeight
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        visible: editor.valid
        clip: true

        Column {
            id: column

            width: parent.width
            topPadding: 10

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
                width: parent.width
                height: photoFrame.visible ? 20 + photoFrame.height : 0

                Item {
                    id: photoFrame

                    y: 20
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
            }

            Item { width: 1; height: 20 }

            FoodEditorHeader {
                width: parent.width
                foodName: editor.foodName
                mealTitle: editor.mealTitle
                servingSize: editor.servingSize
            }

            Item { width: 1; height: 10 + 8 }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Servings")
                font.pixelSize: Theme.title3Size
                font.weight: Font.Bold
                color: Theme.black
            }

            Item { width: 1; height: 15 }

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
                        objectName: "servingsMinusSymbol"
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        visible: editor.offersMinus
                        name: "minus"
                    }

                    Rectangle {
                        objectName: "servingsMinusPlaceholder"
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

            Item { width: 1; height: 8 }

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

            Item { width: 1; height: 5 + 8 }

            SourcesLinkButton {
                objectName: "editorSources"
                width: parent.width
            }
        }
    }

    // The bottom area, below the details and the flexible space: "Save" while anything differs from the food.
    Item {
        id: saveArea

        objectName: "editorSaveArea"
        x: details.x
        y: screen.columnBottom - height
        width: screen.columnWidth
        height: screen.saveAreaHeight
        visible: editor.valid

        CustomGradientButton {
            objectName: "editorSave"
            anchors.centerIn: parent
            width: parent.width
            visible: editor.hasChanges
            title: "Save"
            showArrow: false
            onTapped: editor.save()
        }
    }

    MacroPickerSheet {
        id: picker
        editor: editor
    }
}
