import QtQuick
import Platewise.Onboarding.Steps
import Platewise.UI

// "What Is Your Desired Weight?": the chosen weight in large type, the goal-weight ruler, the difference from the
// current weight and the health badge. "Next" is enabled two seconds after the page appears, and stays grey while
// the weight is below 1.
QuestionPage {
    id: page

    required property NewWeightStepModel model

    step: model
    title: qsTr("What Is Your Desired Weight?")
    titleTopMargin: 56
    buttonDisabled: true
    enableAfterSeconds: 2
    buttonLocked: !model.nextEnabled
    onNext: model.next()

    Column {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 90
        width: parent.width

        // The weight and its unit share a baseline.
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: chosen.implicitWidth + 4 + unitWord.implicitWidth
            height: chosen.implicitHeight

            Text {
                id: chosen
                objectName: "chosenWeight"
                text: String(page.model.currentPosition)
                font.pixelSize: 60
                font.weight: Font.Light
            }

            Text {
                id: unitWord
                anchors.left: chosen.right
                anchors.leftMargin: 4
                anchors.baseline: chosen.baseline
                text: page.model.unitWord
                font.pixelSize: 40
                font.weight: Font.Light
            }
        }

        Item {
            width: 1
            height: 60
        }

        NewWeightPicker {
            width: parent.width
            height: 125
            startIndex: page.model.startingPosition
            initialOffset: page.model.initialOffset
            unit: page.model.unitWord
            value: page.model.currentPosition
            onMoved: value => page.model.currentPosition = value
        }

        Item {
            width: 1
            height: 45
        }

        Column {
            width: parent.width
            spacing: 4

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: page.model.differenceLead
                font.pixelSize: Theme.smallSize
                font.weight: Font.Light
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: text.length > 0
                text: page.model.differenceAmount
                font.pixelSize: Theme.smallSize
                font.weight: Font.Bold
            }

            GoalHealthBadge {
                objectName: "healthBadge"
                width: parent.width
                visible: page.model.badgeVisible
                status: page.model.status
                title: page.model.badgeTitle
                note: page.model.badgeNote
            }
        }
    }
}
