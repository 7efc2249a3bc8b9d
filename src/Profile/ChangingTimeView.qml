import QtQuick
import QtQuick.Controls
import Platewise.Account
import Platewise.UI
import Platewise.Profile

// The half-height editor of one meal's reminder time: the close button and the meal's name, the hour, minute and
// AM/PM wheels set to the stored time as the sheet opens, and "Save". Closing it any other way writes nothing.
BottomSheet {
    id: sheet

    property UserInfoViewModel userInfo
    // 1 breakfast, 2 lunch, 3 dinner; 0 while closed.
    property int changingTimeFor: 0

    // Asks the presenter to close the sheet (which sets its meal code back to 0).
    signal closeRequested

    detents: [0.5]
    dragIndicator: false

    // The wheels follow the meal the sheet opens for, whichever of the two changes first.
    function prepare() {
        if (sheet.changingTimeFor === 0)
            return;
        editor.changingTimeFor = sheet.changingTimeFor;
        editor.load();
    }

    onChangingTimeForChanged: prepare()
    onAboutToShow: prepare()

    ReminderTimeEditorModel {
        id: editor
        userInfo: sheet.userInfo
        onCloseRequested: sheet.closeRequested()
    }

    Item {
        anchors.fill: parent
        anchors.margins: Theme.screenPadding

        CloseButton {
            objectName: "timeEditorClose"
            onTapped: sheet.closeRequested()
        }

        Text {
            objectName: "timeEditorTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            text: qsTr(editor.mealTitle)
            font.pixelSize: Theme.title3Size
            font.bold: true
        }

        TimePickerView {
            objectName: "timeEditorWheels"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 60
            minutes: editor.minutes
            hour: editor.selectedHour
            minute: editor.selectedMinute
            period: editor.selectedPeriod
            onHourPicked: value => editor.selectedHour = value
            onMinutePicked: value => editor.selectedMinute = value
            onPeriodPicked: value => editor.selectedPeriod = value
        }

        CustomGradientButton {
            objectName: "timeEditorSave"
            anchors.bottom: parent.bottom
            width: parent.width
            title: qsTr("Save")
            showArrow: false
            onTapped: editor.save()
        }
    }
}
