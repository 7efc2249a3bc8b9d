import QtQuick
import QtQuick.Controls
import Platewise.Onboarding.Steps
import Platewise.UI

// "What Time Works For You?": breakfast, lunch and dinner rows; a row's time opens a half-height sheet with the
// 12-hour wheels. "Next" is enabled two seconds after the page appears and copies the three times.
QuestionPage {
    id: page

    required property ReminderTimesStepModel model

    step: model
    title: qsTr("What Time Works For You?")
    titleWeight: Font.DemiBold
    titleTopMargin: 36
    buttonDisabled: true
    enableAfterSeconds: 2
    onNext: model.next()

    Column {
        x: Theme.pagePadding
        width: parent.width - 2 * Theme.pagePadding
        spacing: 8

        // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
        // qmllint disable unqualified
        Repeater {
            model: [
                { label: qsTr("Morning"), hint: qsTr("Set up your breakfast time") },
                { label: qsTr("Lunch"), hint: qsTr("Set up your lunch time") },
                { label: qsTr("Dinner"), hint: qsTr("Set up your dinner time") }
            ]

            CardFace {
                id: row

                required property int index
                required property var modelData

                width: parent.width
                height: 97
                idleOutline: "#E7EBF0"

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 20
                    spacing: 8

                    Text {
                        text: row.modelData.label
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                    }

                    Text {
                        text: row.modelData.hint
                        font.pixelSize: Theme.smallSize
                        font.weight: Font.Light
                    }
                }

                Row {
                    id: timeGroup
                    objectName: "time" + row.index
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    spacing: 6

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.model.shownTimes[row.index]
                        font.pixelSize: Theme.calloutSize
                        font.weight: Font.DemiBold
                    }

                    SystemSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        name: "chevron.down"
                        color: Theme.black
                    }

                    // Only the time and its chevron open the sheet.
                    TapHandler {
                        onTapped: page.model.openSheet(row.index + 1)
                    }
                }
            }
        }
    }

    Connections {
        target: page.model
        function onChangingTimeChanged() {
            if (page.model.sheetOpen)
                sheet.open();
            else
                sheet.close();
        }
    }

    Drawer {
        id: sheet
        objectName: "timeSheet"

        edge: Qt.BottomEdge
        parent: Overlay.overlay
        width: page.width
        height: page.height * 0.5
        // Any way the sheet goes away (swipe, tap outside, close button, "Save") ends the change.
        onClosed: page.model.dismissSheet()

        // While it is up, nothing beneath it takes a press, a drag or a wheel turn.
        PresentationInput {
            popup: sheet
        }

        background: Rectangle {
            color: Theme.white
            radius: Theme.sheetRadius
        }

        Item {
            anchors.fill: parent
            anchors.margins: Theme.screenPadding

            CloseButton {
                objectName: "closeSheet"
                x: 0
                y: 0
                onTapped: page.model.dismissSheet()
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 10
                text: qsTr(page.model.sheetTitle)
                font.pixelSize: Theme.title3Size
                font.weight: Font.Bold
            }

            TimePickerView {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 60
                visible: page.model.sheetHasWheels
                hour: page.model.sheetHour
                minute: page.model.sheetMinute
                period: page.model.sheetPeriod
                onHourPicked: value => page.model.sheetHour = value
                onMinutePicked: value => page.model.sheetMinute = value
                onPeriodPicked: value => page.model.sheetPeriod = value
            }

            CustomGradientButton {
                objectName: "saveTime"
                anchors.bottom: parent.bottom
                width: parent.width
                title: qsTr("Save")
                showArrow: false
                onTapped: page.model.saveSheet()
            }
        }
    }
}
