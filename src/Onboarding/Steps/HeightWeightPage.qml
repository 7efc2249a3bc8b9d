import QtQuick
import QtQuick.Controls
import Platewise.Onboarding.Steps
import Platewise.UI

// "Height & weight": the unit switch, then the height wheels (feet and inches, or centimetres) beside the weight
// wheel (pounds or kilograms). "Continue" is enabled at once.
QuestionPage {
    id: page

    required property HeightWeightStepModel model

    step: model
    buttonTitle: qsTr("Continue")
    titleTopMargin: 0
    onNext: model.save()

    Column {
        anchors.fill: parent
        anchors.topMargin: 24 - page.contentTopMargin
        spacing: 0

        Column {
            x: Theme.pagePadding
            width: parent.width - 2 * Theme.pagePadding
            spacing: 6

            Text {
                text: qsTr("Height & weight")
                font.pixelSize: Theme.largeTitleSize
                font.weight: Font.Bold
            }

            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                text: qsTr("This will be used to calibrate your custom plan.")
                font.pixelSize: Theme.subheadlineSize
                color: Theme.secondaryText
            }
        }

        Item {
            width: 1
            height: 28
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12

            Text {
                objectName: "imperialLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Imperial")
                font.pixelSize: Theme.calloutSize
                color: page.model.isMetric ? Theme.systemGray4 : Theme.black
            }

            Switch {
                id: unitSwitch
                objectName: "unitSwitch"
                anchors.verticalCenter: parent.verticalCenter
                checked: page.model.isMetric
                onToggled: page.model.isMetric = checked

                // Tinted black when on, as the page's unit switch is drawn.
                indicator: Rectangle {
                    implicitWidth: 51
                    implicitHeight: 31
                    x: unitSwitch.leftPadding
                    y: unitSwitch.topPadding + (unitSwitch.availableHeight - height) / 2
                    radius: height / 2
                    color: unitSwitch.checked ? Theme.black : Theme.systemGray5

                    Rectangle {
                        x: unitSwitch.checked ? parent.width - width - 2 : 2
                        y: 2
                        width: 27
                        height: 27
                        radius: height / 2
                        color: Theme.white

                        Behavior on x {
                            NumberAnimation {
                                duration: 200
                            }
                        }
                    }
                }
            }

            Text {
                objectName: "metricLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Metric")
                font.pixelSize: Theme.calloutSize
                color: page.model.isMetric ? Theme.black : Theme.systemGray4
            }
        }

        Item {
            width: 1
            height: 24
        }

        Row {
            x: Theme.pagePadding
            width: parent.width - 2 * Theme.pagePadding

            Text {
                width: parent.width / 2
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Height")
                font.pixelSize: Theme.bodySize
                font.weight: Font.Bold
            }

            Text {
                width: parent.width / 2
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Weight")
                font.pixelSize: Theme.bodySize
                font.weight: Font.Bold
            }
        }

        Row {
            x: 10
            width: parent.width - 20
            height: 200

            Item {
                width: (parent.width - 1) / 2
                height: 200

                Row {
                    anchors.centerIn: parent
                    visible: !page.model.isMetric

                    WheelPicker {
                        objectName: "feetWheel"
                        width: 80
                        height: 200
                        from: 1
                        to: 8
                        format: "%1 ft"
                        selectedIndex: page.model.feet - 1
                        onPicked: index => page.model.feet = index + 1
                    }

                    WheelPicker {
                        objectName: "inchesWheel"
                        width: 80
                        height: 200
                        from: 0
                        to: 11
                        format: "%1 in"
                        selectedIndex: page.model.inches
                        onPicked: index => page.model.inches = index
                    }
                }

                WheelPicker {
                    objectName: "centimetersWheel"
                    anchors.centerIn: parent
                    visible: page.model.isMetric
                    width: 169
                    height: 200
                    from: 20
                    to: 199
                    format: "%1 cm"
                    selectedIndex: page.model.centimeters - 20
                    onPicked: index => page.model.centimeters = index + 20
                }
            }

            Rectangle {
                width: 1
                height: 200
                color: Theme.systemGray5
            }

            Item {
                width: (parent.width - 1) / 2
                height: 200

                WheelPicker {
                    objectName: "poundsWheel"
                    anchors.centerIn: parent
                    visible: !page.model.isMetric
                    width: 160
                    height: 200
                    from: 50
                    to: 999
                    format: "%1 lb"
                    selectedIndex: page.model.pounds - 50
                    onPicked: index => page.model.pounds = index + 50
                }

                WheelPicker {
                    objectName: "kilogramsWheel"
                    anchors.centerIn: parent
                    visible: page.model.isMetric
                    width: 160
                    height: 200
                    from: 20
                    to: 349
                    format: "%1 kg"
                    selectedIndex: page.model.kilograms - 20
                    onPicked: index => page.model.kilograms = index + 20
                }
            }
        }
    }
}
