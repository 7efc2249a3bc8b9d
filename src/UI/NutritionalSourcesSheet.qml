import QtQuick
import QtQuick.Controls
import Platewise.UI

// The sheet that names the data sources and the formulas behind the plan, with a medical disclaimer.
Popup {
    id: sheet

    signal done

    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 24
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 390
    height: parent ? parent.height * 0.6 : 500

    background: Rectangle {
        radius: 20
        color: Theme.white
    }

    contentItem: Column {
        spacing: 14

        Text {
            width: parent.width
            text: qsTr("Nutritional Sources & Disclaimer")
            font.pixelSize: Theme.title3Size
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
        }

        Repeater {
            model: [qsTr("Food values: USDA FoodData Central and Open Food Facts."),
                qsTr("Daily calories: the Mifflin-St Jeor equation for resting energy, multiplied by an activity factor and adjusted by 3500 kcal per pound of weekly weight change."),
                qsTr("Macros: protein by body weight and activity, then 30 % of the remaining calories from fat and the rest from carbohydrates."),
                qsTr("These estimates are not a substitute for professional medical advice. Talk to a doctor before changing your diet.")]

            Text {
                required property string modelData
                width: parent.width
                text: modelData
                font.pixelSize: Theme.smallSize
                wrapMode: Text.WordWrap
            }
        }

        CustomGradientButton {
            width: parent.width
            title: "Got it"
            showArrow: false
            onTapped: sheet.done()
        }
    }
}
