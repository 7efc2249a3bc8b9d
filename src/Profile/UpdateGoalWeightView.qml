import QtQuick
import QtQuick.Controls
import Platewise.Account
import Platewise.Profile
import Platewise.UI

// "What Is Your Desired Weight?": the goal as a large number with its unit over the onboarding's weight ruler (its
// start marker at the current weight), the sentence that says what the goal means, and "Update". Pops itself after
// "Update" or its back button.
Rectangle {
    id: screen

    required property UserInfoViewModel userInfo
    required property ProfileServices services
    readonly property UpdateGoalWeightModel model: editor

    objectName: "updateGoalWeight"
    color: Theme.white

    UpdateGoalWeightModel {
        id: editor
        userInfo: screen.userInfo
        services: screen.services
        onCloseRequested: screen.StackView.view.pop()
    }

    Component.onCompleted: editor.appeared()

    Column {
        x: Theme.pagePadding
        y: Theme.topInset
        width: screen.width - 2 * Theme.pagePadding
        spacing: 56

        BackButton {
            objectName: "backButton"
            onTapped: screen.StackView.view.pop()
        }

        Text {
            x: 10
            width: parent.width - 20
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("What Is Your Desired Weight?")
            font.pixelSize: Theme.titleSize
            font.weight: Font.Bold
            color: Theme.black
        }
    }

    // The number, the ruler and the sentence, ending 100 points above the bottom.
    Column {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 100
        width: screen.width

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4

            Text {
                id: number
                objectName: "goalNumber"
                text: editor.currentPosition
                font.pixelSize: 60
                font.weight: Font.Light
                color: Theme.black
            }

            Text {
                objectName: "goalUnit"
                anchors.baseline: number.baseline
                text: editor.unitLabel
                font.pixelSize: 40
                font.weight: Font.Light
                color: Theme.black
            }
        }

        Item {
            width: 1
            height: 90
        }

        NewWeightPicker {
            width: parent.width
            height: 125
            startIndex: editor.startingPosition
            initialOffset: editor.initialOffset
            unit: editor.unitLabel
            value: editor.currentPosition
            onMoved: value => editor.currentPosition = value
        }

        Item {
            width: 1
            height: 85
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4

            Text {
                objectName: "changeVerb"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr(editor.changeVerb)
                font.pixelSize: Theme.smallSize
                font.weight: Font.Light
                color: Theme.black
            }

            Text {
                objectName: "changeAmount"
                anchors.horizontalCenter: parent.horizontalCenter
                text: editor.changeAmount
                font.pixelSize: Theme.smallSize
                font.weight: Font.Bold
                color: Theme.black
            }
        }
    }

    CustomGradientButton {
        objectName: "updateButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.bottomInset
        x: Theme.buttonPadding
        width: screen.width - 2 * Theme.buttonPadding
        title: "Update"
        showArrow: false
        onTapped: editor.save()
    }
}
