import QtQuick
import QtQuick.Controls
import Platewise.Capture
import Platewise.FoodLog
import Platewise.UI

// The text sheet: "What did you eat?", one field, and "Generate with AI" above the keyboard while the field has
// the focus. The field takes the focus as soon as the sheet appears.
Rectangle {
    id: view

    required property CaptureServices services
    required property FoodLogsViewModel foodLogs
    property alias model: input
    // The on-screen keyboard's height (0 without one); qmllint 6.4 sees the input method as a plain QObject.
    // qmllint disable
    readonly property real keyboardHeight: Qt.inputMethod.keyboardRectangle.height
    // qmllint enable

    color: Theme.white

    InputTextModel {
        id: input

        services: view.services
        foodLogs: view.foodLogs
    }

    // The field takes the keyboard focus; the sheet calls this again once it is open.
    function focusField() {
        field.forceActiveFocus();
    }

    Component.onCompleted: focusField()

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 100 + Theme.screenPadding
        anchors.margins: Theme.screenPadding
        spacing: 40

        Column {
            width: parent.width
            spacing: 10

            Text {
                objectName: "inputTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("What did you eat?")
                font.pixelSize: Theme.titleSize
                font.weight: Font.DemiBold
                color: Theme.black
            }

            Text {
                objectName: "inputSubtitle"
                x: 30
                width: parent.width - 60
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("Simply type what you've eaten and our AI will go search for these foods.")
                font.pixelSize: Theme.bodySize
                font.bold: true
                color: Theme.systemGray
            }
        }

        Item {
            width: parent.width
            height: 60

            SoftShadow {
                anchors.fill: parent
                shapeRadius: 12
                color: Theme.systemGray
                strength: 0.2
                blur: 10
            }

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Theme.systemGray6
                border.width: 1
                border.color: Theme.systemGray4
            }

            TextField {
                id: field

                objectName: "mealTextField"
                anchors.fill: parent
                leftPadding: Theme.screenPadding
                rightPadding: Theme.screenPadding
                placeholderText: qsTr("What did you eat")
                placeholderTextColor: Theme.systemGray
                color: Theme.black
                font.pixelSize: Theme.bodySize
                background: null
                text: input.textInput
                onTextChanged: input.textInput = text
                EnterKey.type: Qt.EnterKeyDone
                onAccepted: input.generateWithAI()
            }
        }
    }

    CustomGradientButton {
        objectName: "generateButton"
        visible: field.activeFocus
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.screenPadding
        anchors.bottomMargin: Theme.screenPadding + view.keyboardHeight
        title: qsTr("Generate with AI")
        showArrow: false
        disabled: !input.canGenerate
        onTapped: input.generateWithAI()
    }
}
