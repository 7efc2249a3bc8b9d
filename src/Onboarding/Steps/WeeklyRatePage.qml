import QtQuick
import Platewise.Onboarding.Steps
import Platewise.UI

// "How much weight would you like to lose each week?": the pace on the dial with its readout, the unit switch, the
// box that names the pace and "Next", enabled one second after the page appears.
Rectangle {
    id: page

    required property WeeklyRateStepModel model

    readonly property bool compact: Theme.screenHeight === 667 || Theme.screenHeight === 568

    color: Theme.white

    // The dial and its readout, a little left of the centre and below it.
    Item {
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -19
        anchors.verticalCenterOffset: page.compact ? 73 : 50
        width: page.width
        height: 785

        WeeklyRateDial {
            objectName: "weeklyRateDial"
            anchors.centerIn: parent
            width: 200
            height: 785
            yOffset: page.model.yOffset
            isMetric: page.model.isMetric
            onDragged: translation => page.model.updateRate(translation)
        }

        Column {
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            // The pace and its unit share a baseline.
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: pace.implicitWidth + 4 + unitText.implicitWidth
                height: pace.implicitHeight

                Text {
                    id: pace
                    objectName: "paceText"
                    text: page.model.paceText
                    font.pixelSize: Theme.largeTitleSize
                    font.weight: Font.Light
                }

                Text {
                    id: unitText
                    anchors.left: pace.right
                    anchors.leftMargin: 4
                    anchors.baseline: pace.baseline
                    text: page.model.unitText
                    font.pixelSize: Theme.titleSize
                    font.weight: Font.Bold
                }
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr(page.model.changeWord)
                font.pixelSize: Theme.caption1Size
                font.weight: Font.Light
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Week")
                font.pixelSize: Theme.caption1Size
                font.weight: Font.Light
            }
        }
    }

    // The fades: the dial disappears under the header and under the footer.
    WeeklyRateFades {
        anchors.fill: parent
        bottomHeight: page.compact ? 165 : 200
    }

    Column {
        y: Theme.topInset + (page.compact ? 60 : 13) - 13
        x: Theme.pagePadding
        width: page.width - 2 * Theme.pagePadding
        spacing: 35

        ProgressLineView {
            objectName: "progressLine"
            width: parent.width
            progress: page.model.progress
            onBack: page.model.back()
        }

        Text {
            objectName: "stepTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr(page.model.title)
            font.pixelSize: Theme.titleSize
            font.weight: Font.DemiBold
        }

        AnimatedToggleView {
            objectName: "unitToggle"
            anchors.horizontalCenter: parent.horizontalCenter
            isToggled: page.model.isMetric
            onToggled: value => page.model.isMetric = value
        }
    }

    Column {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.bottomInset + (page.compact ? 75 : 13) - 13
        x: Theme.buttonPadding
        width: page.width - 2 * Theme.buttonPadding

        WeeklyRateVerdict {
            visible: !page.compact
            width: parent.width
            text: qsTr(page.model.rateLabel)
        }

        Item {
            width: 1
            height: 10
        }

        SourcesLinkButton {
            width: parent.width
        }

        Item {
            width: 1
            height: 4
        }

        CustomGradientButton {
            objectName: "nextButton"
            width: parent.width
            title: qsTr("Next")
            disabled: true
            enableAfterSeconds: 1
            onTapped: page.model.save()
        }
    }
}
