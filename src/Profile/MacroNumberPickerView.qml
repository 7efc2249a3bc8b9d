import QtQuick
import QtQuick.Controls
import Platewise.UI
import Platewise.Profile

// The macro goal editor sheet, half the screen high with a drag indicator: "Update <macro>", a wheel of 1 to 9999
// and "Save" (or "Updating..." while the save runs). Its content is built afresh for each presentation, over the
// editor the grid made for it; the sheet closes itself when the save has finished.
BottomSheet {
    id: sheet

    required property MacroGoalsModel goals
    readonly property MacroGoalEditorModel editor: goals.editor

    objectName: "macroEditorSheet"
    detents: [0.5]
    visible: goals.isPickerPresented
    onClosed: goals.isPickerPresented = false

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: sheet.visible && sheet.editor !== null
        sourceComponent: Column {
            padding: Theme.screenPadding
            spacing: 8

            Text {
                objectName: "macroEditorHeading"
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: Theme.screenPadding
                bottomPadding: Theme.screenPadding
                text: sheet.editor.heading
                font.pixelSize: Theme.bodySize
                font.weight: Font.DemiBold
                color: Theme.black
            }

            WheelPicker {
                objectName: "macroWheel"
                width: sheet.width - 2 * Theme.screenPadding
                height: 150
                from: sheet.editor.minimum
                to: sheet.editor.maximum
                selectedIndex: sheet.editor.selectedRow
                onPicked: index => sheet.editor.rowSelected(index)
                // A save tapped while the wheel still turns waits for the row it comes to rest on.
                onCurrentIndexChanged: {
                    if (moving)
                        sheet.editor.rowTurning(currentIndex);
                }
                onMovingChanged: {
                    if (!moving)
                        sheet.editor.rowTurning(currentIndex);
                }
                Component.onCompleted: sheet.editor.wheelShown()
                Component.onDestruction: sheet.editor.wheelGone()
            }

            Item {
                width: sheet.width - 2 * Theme.screenPadding
                height: Theme.buttonHeight

                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    visible: sheet.editor.isLoading

                    BusyIndicator {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 24
                        running: parent.visible
                    }

                    Text {
                        objectName: "macroEditorUpdating"
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Updating...")
                        font.pixelSize: Theme.calloutSize
                        color: Theme.secondaryText
                    }
                }

                CustomGradientButton {
                    objectName: "macroEditorSave"
                    anchors.fill: parent
                    visible: !sheet.editor.isLoading
                    title: "Save"
                    showArrow: false
                    onTapped: sheet.editor.save()
                }
            }
        }
    }
    // qmllint enable unqualified
}
