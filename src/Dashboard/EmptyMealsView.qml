import QtQuick
import Platewise.UI

// A day without meals: an empty plate, an invitation to scan the first meal and an arrow down to the add button.
Column {
    objectName: "emptyMeals"
    spacing: 10

    IconShape {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 24
        height: 24
        shape: Icons.EmptyMealIcon
        color: Theme.black
        lineWidth: 1.75
    }

    Text {
        objectName: "emptyMealsTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Scan Your Meal!")
        font.pixelSize: Theme.title3Size
        font.weight: Font.DemiBold
        color: Theme.black
    }

    Text {
        objectName: "emptyMealsText"
        x: 50
        width: parent.width - 100
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("Start tracking your progress by adding your first meal.")
        font.pixelSize: Theme.smallSize
        font.weight: Font.Light
        color: Theme.black
    }

    IconShape {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 120
        height: 120
        shape: Icons.ArrowDown
        color: Theme.inactive
        lineWidth: 2
    }
}
