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

    // Whether a row stands for a day after today. The selection is read here so that the rows are asked again
    // whenever it changes.
    function isFutureRow(kind, index) {
        return picker.month >= 0 && picker.day >= 0 && picker.yearIndex >= 0 && picker.daysInMonth >= 0
            && picker.isFutureRow(kind, index);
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
                objectName: "datePickerTitle"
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

            WheelPicker {
                objectName: "monthWheel"
                glide: picker.isAnimating
                width: 120
                height: sheet.height - 60
                rowDimmed: index => sheet.isFutureRow(WheelDatePickerModel.MonthWheel, index)
                labels: picker.monthNames
                selectedIndex: picker.month
                onPicked: index => picker.pickMonth(index)
            }
            WheelPicker {
                objectName: "dayWheel"
                glide: picker.isAnimating
                width: 80
                height: sheet.height - 60
                rowDimmed: index => sheet.isFutureRow(WheelDatePickerModel.DayWheel, index)
                // The days 1 to the length of the chosen month.
                from: 1
                to: picker.daysInMonth
                selectedIndex: picker.day
                onPicked: index => picker.pickDay(index)
            }
            WheelPicker {
                objectName: "yearWheel"
                glide: picker.isAnimating
                width: 100
                height: sheet.height - 60
                rowDimmed: index => sheet.isFutureRow(WheelDatePickerModel.YearWheel, index)
                labels: picker.years
                selectedIndex: picker.yearIndex
                onPicked: index => picker.pickYear(index)
            }
        }
    }
}
