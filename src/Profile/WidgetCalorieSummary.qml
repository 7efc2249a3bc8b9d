import QtQuick
import Platewise.Profile
import Platewise.UI

// The calorie ring of a widget preview with the calories left (or over) and their label on it.
Item {
    id: summary

    required property WidgetPreviewModel figures
    property real ringSize: 90
    property int numberSize: 20
    property int labelSize: 7

    width: ringSize
    height: ringSize

    CalorieCircleView {
        anchors.fill: parent
        figures: summary.figures
        fraction: summary.figures.ringFraction
        lineWidth: 4
    }

    Column {
        anchors.centerIn: parent
        spacing: 2

        Text {
            objectName: "caloriesNumber"
            anchors.horizontalCenter: parent.horizontalCenter
            text: summary.figures.caloriesNumber
            color: Theme.black
            font.pixelSize: summary.numberSize
            font.weight: Font.Light
        }

        Text {
            objectName: "caloriesLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: summary.figures.caloriesLabel
            color: Theme.black
            font.pixelSize: summary.labelSize
            font.weight: Font.Bold
        }
    }
}
