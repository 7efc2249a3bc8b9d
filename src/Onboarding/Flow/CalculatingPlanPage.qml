import QtQuick
import QtQuick.Layouts
import Platewise.Onboarding.Flow
import Platewise.UI

// The page shown while the plan is prepared: a large percentage, a gradient bar, a status line and the
// "Daily Recommendation" checklist, all driven by the calculating model.
Rectangle {
    id: page

    required property PlanCalculatingModel model

    color: Theme.white

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: Theme.topInset
        spacing: 0

        Item {
            Layout.fillHeight: true
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            text: page.model.percent + "%"
            font.pixelSize: 72
            font.weight: Font.Bold
        }

        Text {
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("We're setting\neverything up\nfor you")
            font.pixelSize: Theme.titleSize
            font.weight: Font.Bold
        }

        Item {
            id: bar
            Layout.fillWidth: true
            Layout.topMargin: 28
            Layout.leftMargin: 30
            Layout.rightMargin: 30
            Layout.preferredHeight: 10

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Theme.systemGray5
            }

            Rectangle {
                height: parent.height
                width: parent.width * Math.max(page.model.progress, 0.01)
                radius: height / 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop {
                        position: 0
                        color: "#E05C7A"
                    }
                    GradientStop {
                        position: 1
                        color: "#6B72D4"
                    }
                }

                Behavior on width {
                    NumberAnimation {
                        duration: 80
                    }
                }
            }
        }

        // The status line: a new stage's message cross-fades over the last one.
        Item {
            id: status
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.preferredHeight: current.implicitHeight

            property string lastMessage

            Component.onCompleted: lastMessage = page.model.stageMessage

            Connections {
                target: page.model
                function onStepIndexChanged() {
                    previous.text = status.lastMessage;
                    status.lastMessage = page.model.stageMessage;
                    crossFade.restart();
                }
            }

            Text {
                id: previous
                anchors.horizontalCenter: parent.horizontalCenter
                opacity: 0
                font.pixelSize: Theme.smallSize
                color: Theme.systemGray
            }

            Text {
                id: current
                anchors.horizontalCenter: parent.horizontalCenter
                text: page.model.stageMessage
                font.pixelSize: Theme.smallSize
                color: Theme.systemGray
            }

            ParallelAnimation {
                id: crossFade
                NumberAnimation {
                    target: previous
                    property: "opacity"
                    from: 1
                    to: 0
                    duration: 300
                    easing.type: Easing.InOutQuad
                }
                NumberAnimation {
                    target: current
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 300
                    easing.type: Easing.InOutQuad
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 30
            Layout.rightMargin: 30
            Layout.bottomMargin: 24
            spacing: 0

            Text {
                Layout.bottomMargin: 16
                text: qsTr("Daily Recommendation")
                font.pixelSize: Theme.subheadlineSize
                font.weight: Font.DemiBold
            }

            ChecklistRow {
                objectName: "checkRow0"
                Layout.fillWidth: true
                label: page.model.checkLabels[0]
                checked: page.model.checkedCount > 0
            }
            ChecklistRow {
                objectName: "checkRow1"
                Layout.fillWidth: true
                label: page.model.checkLabels[1]
                checked: page.model.checkedCount > 1
            }
            ChecklistRow {
                objectName: "checkRow2"
                Layout.fillWidth: true
                label: page.model.checkLabels[2]
                checked: page.model.checkedCount > 2
            }
            ChecklistRow {
                objectName: "checkRow3"
                Layout.fillWidth: true
                label: page.model.checkLabels[3]
                checked: page.model.checkedCount > 3
            }
            ChecklistRow {
                objectName: "checkRow4"
                Layout.fillWidth: true
                label: page.model.checkLabels[4]
                checked: page.model.checkedCount > 4
            }
        }

        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.bottomMargin: 40
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Calculated with the Mifflin-St Jeor equation. Sources and the medical disclaimer are on the next screen.")
            font.pixelSize: Theme.caption2Size
            color: Theme.secondaryText
        }
    }
}
