import QtQuick
import QtQuick.Controls
import Platewise.UI
import Platewise.Dashboard

// The half-height sheet of a value tile: a wheel of whole numbers and "Save", which stores the picked number as
// the edited value. Dragged down or tapped outside, it closes without storing anything.
Popup {
    id: sheet

    property FoodEditorModel editor: null
    property int value: FoodEditorModel.Calories
    // The wheel's selection; starts at the edited value rounded, which may lie outside the wheel's range.
    property int picked: 0

    function openFor(which) {
        value = which;
        picked = editor.pickerStart(which);
        wheel.model = editor.pickerMaximum(which) + 1;
        open();
    }

    // The wheel can only be turned to its row once it is on screen.
    onOpened: {
        wheel.currentIndex = Math.min(picked, wheel.count - 1);
        wheel.positionViewAtIndex(wheel.currentIndex, Tumbler.Center);
    }

    objectName: "macroPicker"
    parent: Overlay.overlay
    modal: true
    y: parent ? parent.height / 2 : 0
    width: parent ? parent.width : 390
    height: parent ? parent.height / 2 : 422
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle { color: Theme.white; radius: Theme.sheetRadius }

    Column {
        anchors.fill: parent
        anchors.margins: Theme.screenPadding
        spacing: Theme.screenPadding

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 5
            radius: 2.5
            color: Theme.systemGray4
        }

        Tumbler {
            id: wheel

            objectName: "macroWheel"
            width: parent.width
            height: 150
            visibleItemCount: 5
            wrap: false
            // Only a turn by the person picks: a value beyond the wheel's range is kept until then.
            onMovingChanged: {
                if (!moving)
                    sheet.picked = currentIndex;
            }

            delegate: Text {
                required property int index
                text: index
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Theme.title3Size
                color: Theme.black
                opacity: 1.0 - Math.abs(Tumbler.displacement) / 3
            }
        }

        CustomGradientButton {
            objectName: "pickerSave"
            width: parent.width
            title: "Save"
            showArrow: false
            onTapped: {
                sheet.editor.pick(sheet.value, sheet.picked);
                sheet.close();
            }
        }
    }
}
