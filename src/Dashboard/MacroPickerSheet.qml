import QtQuick
import Platewise.UI
import Platewise.Dashboard

// The half-height sheet of a value tile: a wheel of whole numbers and "Save", which stores the picked number as
// the edited value. Dragged down or tapped outside, it closes without storing anything. Its content is built afresh
// for each presentation, so a wheel turned and then dismissed opens again on the edited value.
BottomSheet {
    id: sheet

    property FoodEditorModel editor: null
    property int value: FoodEditorModel.Calories
    // The wheel's last row, and its selection: the edited value rounded, which may lie beyond the last row until
    // the person turns the wheel.
    property int maximum: 0
    property int picked: 0
    property bool shown: false

    function openFor(which) {
        value = which;
        maximum = editor.pickerMaximum(which);
        picked = editor.pickerStart(which);
        shown = true;
    }

    objectName: "macroPicker"
    detents: [0.5]
    visible: shown
    onClosed: shown = false

    // Ids of this file used inside its component: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: sheet.visible

        sourceComponent: Column {
            topPadding: 20
            padding: Theme.screenPadding
            spacing: 2 * Theme.screenPadding

            WheelPicker {
                objectName: "macroWheel"
                width: sheet.width - 2 * Theme.screenPadding
                height: 150
                from: 0
                to: sheet.maximum
                selectedIndex: sheet.picked
                onPicked: index => sheet.picked = index
            }

            CustomGradientButton {
                objectName: "pickerSave"
                width: sheet.width - 2 * Theme.screenPadding
                title: "Save"
                showArrow: false
                onTapped: {
                    sheet.editor.pick(sheet.value, sheet.picked);
                    sheet.shown = false;
                }
            }
        }
    }
    // qmllint enable unqualified
}
