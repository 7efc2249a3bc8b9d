import QtQuick
import QtQuick.Controls
import Platewise.UI
import Platewise.Dashboard

// Names a logged meal and saves it for later: the back button, the title, the name field, and "Save Meal" just
// above the keyboard while the field has focus. Saving starts the request and closes the screen at once.
Rectangle {
    id: screen

    required property DashboardModel dashboard
    property string groupId

    // The on-screen keyboard, whose height lifts the save bar.
    readonly property var inputMethod: Qt.inputMethod

    signal closeRequested

    objectName: "saveMealScreen"
    color: Theme.white

    // The field takes focus as the screen comes on, which opens the keyboard.
    Component.onCompleted: nameField.forceActiveFocus()
    StackView.onActivated: nameField.forceActiveFocus()

    BackButton {
        objectName: "saveMealBack"
        x: Theme.screenPadding
        y: Theme.screenPadding + 50
        onTapped: screen.closeRequested()
    }

    Column {
        x: Theme.screenPadding
        y: Theme.screenPadding + 120
        width: screen.width - 2 * Theme.screenPadding
        spacing: 40

        Column {
            width: parent.width
            spacing: 10

            Text {
                objectName: "saveMealTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Meal Name")
                font.pixelSize: Theme.titleSize
                font.weight: Font.DemiBold
                color: Theme.black
            }

            Text {
                objectName: "saveMealSubtitle"
                x: 30
                width: parent.width - 60
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("Name your saved meal to use for later")
                font.pixelSize: Theme.bodySize
                font.weight: Font.Light
                color: Theme.black
            }
        }

        Item {
            width: parent.width
            height: 60

            SoftShadow {
                anchors.fill: parent
                shapeRadius: 12
                offsetY: 10
                blur: 60
                strength: 0.1
            }

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Theme.white
                border.width: 2
                border.color: Theme.faintFill
            }

            TextField {
                id: nameField

                objectName: "mealNameField"
                anchors.fill: parent
                leftPadding: Theme.screenPadding
                rightPadding: Theme.screenPadding
                placeholderText: qsTr("Meal Name")
                color: Theme.black
                font.pixelSize: Theme.bodySize
                background: null
                onAccepted: focus = false
            }
        }
    }

    CustomGradientButton {
        objectName: "saveMealButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        // Just above the on-screen keyboard while it shows.
        anchors.bottomMargin: Theme.screenPadding + Math.max(Theme.bottomInset, screen.inputMethod.keyboardRectangle.height)
        width: screen.width - 2 * Theme.screenPadding
        visible: nameField.activeFocus
        title: "Save Meal"
        showArrow: false
        disabled: !screen.dashboard.canSaveMeal(nameField.text)
        onTapped: {
            screen.dashboard.saveMeal(nameField.text, screen.groupId);
            screen.closeRequested();
        }
    }
}
