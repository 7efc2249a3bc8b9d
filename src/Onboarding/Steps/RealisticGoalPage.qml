import QtQuick
import Platewise.Onboarding.Steps
import Platewise.UI

// The encouragement between the pace and the next questions: the goal restated as "Losing 10 lbs".
QuestionPage {
    id: page

    required property RealisticGoalModel model

    step: model
    buttonDisabled: true
    enableAfterSeconds: 1
    onNext: model.next()

    Column {
        anchors.top: parent.top
        anchors.topMargin: parent.height * 0.22
        anchors.horizontalCenter: parent.horizontalCenter
        width: Theme.screenWidth * 0.7
        spacing: 15

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr(page.model.heading)
            font.pixelSize: Theme.titleSize
            font.weight: Font.DemiBold
        }

        // The amount and its unit share a baseline.
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: amount.implicitWidth + 6 + unit.implicitWidth
            height: amount.implicitHeight

            Text {
                id: amount
                objectName: "goalAmount"
                text: page.model.amount
                font.pixelSize: 100
                font.weight: Font.Light
            }

            Text {
                id: unit
                anchors.left: amount.right
                anchors.leftMargin: 6
                anchors.baseline: amount.baseline
                text: page.model.unitWord
                font.pixelSize: 40
                font.weight: Font.Light
            }
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Is a realistic target. It's not hard at all!")
            font.pixelSize: 24
            font.weight: Font.Light
        }
    }

    Text {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 15
        anchors.horizontalCenter: parent.horizontalCenter
        width: Theme.screenWidth * 0.65
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("90% of users report noticeable results after using Platewise, with sustained progress that's hard to reverse.")
        font.pixelSize: Theme.smallSize
        font.weight: Font.Light
    }
}
