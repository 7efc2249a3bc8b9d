import QtQuick
import Platewise.UI
import Platewise.Progress

// The sheet in which the day of a new weight entry is picked on month, day and year wheels. The checkmark hands
// the chosen day (at noon, never later than now) to `confirmed`; the cross and a tap outside leave the caller's
// date as it was.
BottomSheet {
    id: sheet

    required property WeightServices services

    signal confirmed(date date)

    // Starts the wheels on `date` (an invalid date means today) and shows the sheet.
    function openAt(date) {
        picker.start(date);
        open();
    }

    objectName: "wheelDatePicker"
    detents: [Theme.datePickerDetent]
    dragIndicator: false

    WheelDatePickerModel {
        id: picker
        objectName: "datePickerModel"
        services: sheet.services
    }

    Column {
        anchors.fill: parent
        anchors.topMargin: 4
        spacing: 0

        Item {
            width: parent.width
            height: 48

            MouseArea {
                objectName: "datePickerCancel"
                x: 8
                width: 40
                height: 40
                anchors.verticalCenter: parent.verticalCenter
                onClicked: sheet.close()
                SystemSymbol {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    name: "xmark"
                    color: Theme.black
                }
            }
            Text {
                anchors.centerIn: parent
                text: qsTr("Select Date")
                font.pixelSize: Theme.bodySize
                font.weight: Font.DemiBold
                color: Theme.black
            }
            MouseArea {
                objectName: "datePickerConfirm"
                anchors.right: parent.right
                anchors.rightMargin: 8
                width: 40
                height: 40
                anchors.verticalCenter: parent.verticalCenter
                onClicked: {
                    sheet.confirmed(picker.confirmedDate());
                    sheet.close();
                }
                SystemSymbol {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    name: "checkmark"
                    color: Theme.black
                }
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8

            DateWheel {
                objectName: "monthWheel"
                width: 120
                height: sheet.height - 60
                picker: picker
                kind: WheelDatePickerModel.MonthWheel
                labels: picker.monthNames
                selectedIndex: picker.month
                onPicked: index => picker.pickMonth(index)
            }
            DateWheel {
                objectName: "dayWheel"
                width: 80
                height: sheet.height - 60
                picker: picker
                kind: WheelDatePickerModel.DayWheel
                labels: picker.days
                selectedIndex: picker.day
                onPicked: index => picker.pickDay(index)
            }
            DateWheel {
                objectName: "yearWheel"
                width: 100
                height: sheet.height - 60
                picker: picker
                kind: WheelDatePickerModel.YearWheel
                labels: picker.years
                selectedIndex: picker.yearIndex
                onPicked: index => picker.pickYear(index)
            }
        }
    }
}
