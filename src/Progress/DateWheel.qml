import QtQuick
import QtQuick.Controls
import Platewise.UI
import Platewise.Progress

// One wheel of the date picker. Rows that stand for a day after today are grey; the wheel follows the model's
// selection (a roll-back to today included) and reports the row a turn comes to rest on.
Tumbler {
    id: wheel

    required property WheelDatePickerModel picker
    required property int kind // WheelDatePickerModel.MonthWheel, DayWheel or YearWheel
    property var labels: []
    property int selectedIndex: 0

    signal picked(int index)

    visibleItemCount: 5
    wrap: false
    clip: true
    model: labels
    // The model's selection; a change from the model (a roll-back, a day that no longer exists) also moves the
    // wheel's view there. During a turn the wheel leads.
    currentIndex: selectedIndex

    function follow() {
        if (!wheel.moving && wheel.visible && wheel.count > wheel.selectedIndex)
            wheel.positionViewAtIndex(wheel.selectedIndex, Tumbler.Center);
    }

    Component.onCompleted: follow()
    onSelectedIndexChanged: follow()
    onCountChanged: follow()
    onVisibleChanged: follow()
    onHeightChanged: follow()
    onMovingChanged: {
        if (!moving && currentIndex >= 0 && currentIndex !== selectedIndex)
            wheel.picked(currentIndex);
        follow();
    }

    // qmllint disable unqualified
    delegate: Text {
        required property int index
        required property string modelData

        text: modelData
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Theme.title3Size
        // Re-read whenever the selection changes, as the greyed rows depend on the other wheels.
        color: wheel.picker.daysInMonth >= 0 && wheel.picker.month >= 0 && wheel.picker.yearIndex >= 0
               && wheel.picker.day >= 0 && wheel.picker.isFutureRow(wheel.kind, index)
               ? Qt.rgba(0.5, 0.5, 0.5, 0.5) : Theme.black
        opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2 + 0.5)
    }
    // qmllint enable unqualified

    Rectangle {
        z: -1
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: parent.height / wheel.visibleItemCount
        color: Theme.systemGray6
    }
}
