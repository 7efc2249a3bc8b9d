import QtQuick
import QtQuick.Layouts
import Platewise.Onboarding.Flow
import Platewise.UI

// The last onboarding page: the check badge, what the person should do by when, the four daily recommendation
// cards, the sources footer and the "Next" button that ends the onboarding.
Rectangle {
    id: page

    required property PlanReadyModel model

    color: Theme.white

    readonly property var goalIcons: ({
            "lose": Icons.LoseWeightIcon,
            "gain": Icons.GainWeightIcon,
            "maintain": Icons.MaintainWeightIcon
        })

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: Theme.topInset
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
                    font.pixelSize: Theme.titleSize
                    font.weight: Font.DemiBold
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 14

                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: page.model.goalHeading
                    font.pixelSize: Theme.calloutSize
                    font.weight: Font.DemiBold
                }

                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 232
                    Layout.preferredHeight: 45
                    radius: height / 2
                    color: Theme.systemGray6

                    Row {
                        anchors.centerIn: parent
                        spacing: 15

                        IconShape {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24
                            height: 24
                            shape: page.goalIcons[page.model.goalIcon] ?? Icons.MaintainWeightIcon
                            color: Theme.black
                            lineWidth: 1
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.model.goalValue
                            font.pixelSize: Theme.smallSize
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
                        iconShape: Icons.ScaleIcon
                        progress: 0.9
                    }

                    ProgressCardView {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        labelText: "Protein"
                        goal: page.model.protein
                        iconShape: Icons.ChickenIcon
                        progress: 0.5
                    }

                    ProgressCardView {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        labelText: "Carbs"
                        goal: page.model.carbs
                        iconShape: Icons.BreadIcon
                        progress: 0.25
                    }

                    ProgressCardView {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        labelText: "Fats"
                        goal: page.model.fats
                        iconShape: Icons.FatsIcon
                        progress: 0.35
                    }
                }

                DataSourcesDisclaimerFooter {
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    onLinkActivated: {
                        LinkActions.lightImpact();
                        page.model.showSourcesSheet = true;
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: nextButton.height + 10 + Theme.bottomInset
            color: Theme.white

            CustomGradientButton {
                id: nextButton
                objectName: "planReadyButton"
                x: Theme.buttonPadding
                y: 10
                width: parent.width - 2 * Theme.buttonPadding
                title: "Next"
                enableAfterSeconds: 1
                onTapped: page.model.start()
            }
        }
    }

    NutritionalSourcesSheet {
        id: sheet
        onClosed: page.model.showSourcesSheet = false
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
