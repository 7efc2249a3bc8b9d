import QtQuick
import QtQuick.Controls
import Platewise.UI
import Platewise.Account
import Platewise.Progress

// The weight entry sheet: a weight for a new entry (today, or a day picked on the wheels) or a correction of an
// existing entry, which can also be deleted here. The field takes the keyboard at once and holds at most three
// digits before the decimal separator and one after it. The sheet closes once the change is saved; when it is
// not, it stays open and says so.
BottomSheet {
    id: sheet

    required property UserInfoViewModel userInfo
    required property WeightServices services

    // A new entry for `date` (entryId ""), or the entry `entryId` recorded on `date`.
    function openFor(date, entryId) {
        entry.open(date, entryId);
        open();
    }

    objectName: "weightEntrySheet"
    detents: [Theme.weightSheetDetent]
    // While the date picker's sheet stands over this one, this sheet is not modal: Qt 6.4 lets every modal sheet
    // below the one a mouse wheel turns over eat that turn, so the picker's wheels would never answer it. The
    // picker's own modality still keeps presses off this sheet, which keeps its shade by shading as a modal sheet does.
    modal: !datePicker.visible
    dim: true
    Overlay.modeless: sheet.Overlay.modal

    // The field takes the keyboard as soon as the sheet is up, without a tap.
    onOpened: field.forceActiveFocus()

    WeightEntryModel {
        id: entry
        objectName: "weightEntryModel"
        userInfo: sheet.userInfo
        services: sheet.services
        onCloseRequested: sheet.close()
    }

    Column {
        anchors.fill: parent
        anchors.topMargin: 20
        spacing: 16

        Item {
            width: parent.width
            height: 28

            MouseArea {
                objectName: "weightSheetClose"
                x: 30
                width: 24
                height: parent.height
                onClicked: sheet.close()
                SystemSymbol {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    name: "xmark"
                    color: Theme.black
                }
            }
            Text {
                objectName: "weightSheetTitle"
                anchors.centerIn: parent
                text: qsTr("Update Weight")
                font.pixelSize: Theme.title3Size
                font.bold: true
                color: Theme.black
            }
            MouseArea {
                objectName: "weightSheetDelete"
                visible: !entry.allowDateToggle
                anchors.right: parent.right
                anchors.rightMargin: 30
                width: 24
                height: 24
                anchors.verticalCenter: parent.verticalCenter
                onClicked: entry.remove()
                IconShape {
                    anchors.fill: parent
                    shape: Icons.DeleteIcon
                    color: Theme.black
                    lineWidth: 1.5
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.sheetDivider
        }

        Column {
            x: Theme.pagePadding
            width: parent.width - 2 * Theme.pagePadding
            spacing: 8

            Item {
                width: parent.width
                height: 20

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Weight")
                    font.pixelSize: Theme.smallSize
                    color: Theme.black
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 5
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6

                    Text {
                        objectName: "weightSheetDate"
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.dateText
                        font.pixelSize: Theme.smallSize
                        font.weight: Font.Light
                        color: Theme.black
                    }
                    SystemSymbol {
                        objectName: "weightSheetChevron"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: entry.allowDateToggle
                        width: 8
                        height: 8
                        name: "chevron.down"
                        color: Theme.black
                    }
                }
                MouseArea {
                    objectName: "weightSheetDateRow"
                    anchors.right: parent.right
                    width: parent.width / 2
                    height: parent.height
                    enabled: entry.allowDateToggle
                    onClicked: datePicker.openAt(entry.selectedDate)
                }
            }

            Item {
                width: parent.width
                height: 60

                SoftShadow {
                    anchors.fill: parent
                    shapeRadius: 12
                    blur: 40
                    offsetY: 10
                    strength: 0.05
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: Theme.white
                    border.color: Theme.faintFill
                    border.width: 2
                }
                TextInput {
                    id: field
                    objectName: "weightField"
                    x: Theme.pagePadding
                    width: parent.width - 3 * Theme.pagePadding - unit.width
                    height: 44
                    anchors.verticalCenter: parent.verticalCenter
                    verticalAlignment: TextInput.AlignVCenter
                    font.pixelSize: Theme.bodySize
                    color: Theme.black
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    validator: WeightInputValidator {}
                    text: entry.input
                    onTextEdited: entry.input = text
                }
                Text {
                    id: unit
                    objectName: "weightSheetUnit"
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.pagePadding
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.unitLabel
                    font.pixelSize: Theme.smallSize
                    font.weight: Font.Light
                    color: Theme.black
                }
            }

            Text {
                objectName: "weightSheetError"
                width: parent.width
                visible: entry.errorText.length > 0
                text: entry.errorText
                wrapMode: Text.WordWrap
                font.pixelSize: Theme.footnoteSize
                color: Theme.errorRed
            }
        }

        CustomGradientButton {
            objectName: "weightSheetSave"
            x: Theme.pagePadding
            width: parent.width - 2 * Theme.pagePadding
            title: qsTr("Save")
            showArrow: false
            disabled: entry.busy
            onTapped: entry.save()
        }
    }

    WheelDatePicker {
        id: datePicker
        services: sheet.services
        onConfirmed: date => entry.selectedDate = date
    }
}
