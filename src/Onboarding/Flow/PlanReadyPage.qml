import QtQuick
import QtQuick.Layouts
import Platewise.Onboarding.Flow

import "IconPaths.js" as IconPaths

// The last onboarding page: the check badge, what the person should do by when, the four daily recommendation
// cards, the sources footer and the "Next" button that ends the onboarding.
Rectangle {
    id: page

    required property PlanReadyModel model

    color: "white"

    readonly property var goalIcons: ({
            "lose": IconPaths.loseWeight,
            "gain": IconPaths.gainWeight,
            "maintain": IconPaths.maintainWeight
        })

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Item {
            Layout.fillHeight: true
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 49

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 24

                CheckBadge {
                    Layout.alignment: Qt.AlignHCenter
                }

                Text {
                    Layout.fillWidth: true
                    Layout.leftMargin: 75
                    Layout.rightMargin: 75
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTr("Congratulations Your Custom Plan Is Ready!")
                    font.pixelSize: 28
                    font.weight: Font.DemiBold
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 14

                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: page.model.goalHeading
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }

                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 232
                    Layout.preferredHeight: 45
                    radius: height / 2
                    color: "#F2F2F7"

                    Row {
                        anchors.centerIn: parent
                        spacing: 15

                        StrokedIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24
                            height: 24
                            commands: page.goalIcons[page.model.goalIcon]
                            lineWidth: 1
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.model.goalValue
                            font.pixelSize: 14
                        }
                    }
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 325
            Layout.topMargin: 10

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 25
                spacing: 8

                Text {
                    text: qsTr("Daily recommendation")
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                }

                GridLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    columns: 2
                    rowSpacing: 8
                    columnSpacing: 8

                    ProgressCardView {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        labelText: "Calories"
                        goal: page.model.calories
                        iconCommands: IconPaths.scale
                        progress: 0.9
                    }

                    ProgressCardView {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        labelText: "Protein"
                        goal: page.model.protein
                        iconCommands: IconPaths.chicken
                        progress: 0.5
                    }

                    ProgressCardView {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        labelText: "Carbs"
                        goal: page.model.carbs
                        iconCommands: IconPaths.bread
                        progress: 0.25
                    }

                    ProgressCardView {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        labelText: "Fats"
                        goal: page.model.fats
                        iconCommands: IconPaths.fats
                        progress: 0.35
                    }
                }

                SourcesFooter {
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    onLinkActivated: page.model.showSourcesSheet = true
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: nextButton.height + 10 + 34
            color: "white"

            CustomGradientButton {
                id: nextButton
                x: 25
                y: 10
                width: parent.width - 50
                title: "Next"
                enableAfterSeconds: 1
                onTapped: page.model.start()
            }
        }
    }

    NutritionalSourcesSheet {
        id: sheet
        onClosed: page.model.showSourcesSheet = false
        onDone: close()
    }

    Connections {
        target: page.model
        function onShowSourcesSheetChanged() {
            if (page.model.showSourcesSheet)
                sheet.open();
            else
                sheet.close();
        }
    }
}
