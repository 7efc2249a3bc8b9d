import QtQuick
import Platewise.UI

// Hour (1 to 12), minute (00, 15, 30, 45) and AM/PM wheels side by side, each 80 by 150 points under its title.
// A minute that is not on the wheel leaves the wheel at its top row until the person turns it.
Row {
    id: picker

    property int hour: 8
    property int minute: 0
    property string period: "AM"

    signal hourPicked(int hour)
    signal minutePicked(int minute)
    signal periodPicked(string period)

    // The minute rows; an owner may add a stored minute off the quarter hours so that the wheel shows it.
    property var minutes: [0, 15, 30, 45]
    readonly property var periods: ["AM", "PM"]

    spacing: 8

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Repeater {
        model: [qsTr("Hour"), qsTr("Minute"), qsTr("Period")]

        Column {
            id: column

            required property int index
            required property string modelData

            spacing: 4

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: column.modelData
                font.pixelSize: Theme.footnoteSize
                color: Theme.secondaryText
            }

            WheelPicker {
                objectName: ["hourWheel", "minuteWheel", "periodWheel"][column.index]
                width: 80
                height: 150
                visibleItemCount: 3
                from: 1
                to: 12
                labels: column.index === 1 ? picker.minutes.map(m => (m < 10 ? "0" : "") + m)
                                           : column.index === 2 ? picker.periods : []
                selectedIndex: column.index === 0 ? picker.hour - 1
                               : column.index === 1 ? Math.max(0, picker.minutes.indexOf(picker.minute))
                               : Math.max(0, picker.periods.indexOf(picker.period))
                onPicked: index => {
                    if (column.index === 0)
                        picker.hourPicked(index + 1);
                    else if (column.index === 1)
                        picker.minutePicked(picker.minutes[index]);
                    else
                        picker.periodPicked(picker.periods[index]);
                }
            }
        }
    }
}
