import QtQuick
import QtQuick.Controls
import Platewise.Account
import Platewise.UI
import Platewise.Profile

// The half-height unit sheet: the heading, a wheel of the two unit systems set to the profile's unit each time the
// sheet comes on screen, and "Save" (or "Updating..." while the switch runs). A successful switch closes the
// sheet; a failed one keeps it open under "Couldn't update units".
BottomSheet {
    id: sheet

    property UserInfoViewModel userInfo

    detents: [0.5]
    dragIndicator: true

    onAboutToShow: {
        unit.presented = true;
        unit.loadCurrentUnit();
    }
    onClosed: unit.presented = false

    UnitOfMeasurementModel {
        id: unit
        userInfo: sheet.userInfo
        onPresentedChanged: {
            if (!presented)
                sheet.close();
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: Theme.screenPadding
        spacing: Theme.screenPadding

        Text {
            objectName: "unitHeading"
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: Theme.screenPadding
            text: qsTr("Update Unit of Measurement")
            font.pixelSize: Theme.bodySize
            font.weight: Font.DemiBold
        }

        WheelPicker {
            objectName: "unitWheel"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 2 * Theme.screenPadding
            height: 150
            visibleItemCount: 3
            labels: unit.unitTitles
            selectedIndex: unit.selectedUnit
            onPicked: index => unit.selectedUnit = index
        }

        Row {
            objectName: "unitUpdating"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: unit.isLoading
            spacing: 8

            BusyIndicator {
                width: 24
                height: 24
                running: unit.isLoading
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Updating...")
                font.pixelSize: Theme.calloutSize
                color: Theme.secondaryText
            }
        }

        CustomGradientButton {
            objectName: "unitSave"
            width: parent.width
            visible: !unit.isLoading
            title: qsTr("Save")
            showArrow: false
            onTapped: unit.saveUnit()
        }
    }

    AlertPopup {
        objectName: "unitErrorAlert"
        title: unit.errorTitle
        message: unit.errorMessage
        buttons: [qsTr("OK")]
        visible: unit.showConversionError
        onVisibleChanged: unit.showConversionError = visible
    }
}
