import QtQuick
import Platewise.Onboarding.Flow
import Platewise.Onboarding.Steps
import Platewise.UI

// "Connect to Apple Health": the health tile linked to the app's tile over glowing discs that pulse gently, and
// "Continue", which asks for step-count access and moves on whatever the answer.
QuestionPage {
    id: page

    required property HealthAccessModel model

    step: model
    title: qsTr("Connect to Apple Health")
    titleWeight: Font.DemiBold
    titleTopMargin: 36
    subtitle: qsTr("You can change that anytime in the settings")
    buttonTitle: qsTr("Continue")
    onNext: model.next()

    Item {
        id: illustration
        objectName: "healthIllustration"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -30
        width: 250 + 10 * swing
        height: 100 + 10 * swing

        // The frame swings between 250 by 100 and 260 by 110 points while the page is shown.
        property real swing: 0
        SequentialAnimation {
            running: true
            loops: Animation.Infinite
            NumberAnimation {
                target: illustration
                property: "swing"
                to: 1
                duration: 800
                easing.type: Easing.InOutQuad
            }
            NumberAnimation {
                target: illustration
                property: "swing"
                to: 0
                duration: 800
                easing.type: Easing.InOutQuad
            }
        }

        Repeater {
            model: [[340, 0.4, 0.1], [220, 0.2, 0.1], [102, 0.2, 0.2]]

            GlowDisc {
                required property var modelData
                anchors.centerIn: parent
                diameter: modelData[0]
                glow: modelData[1]
                shade: modelData[2]
            }
        }

        Row {
            anchors.centerIn: parent

            Rectangle {
                width: 80
                height: 80
                radius: 20
                color: Theme.white
                border.color: Theme.systemGray5
                border.width: 1

                SystemSymbol {
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 10
                    width: 30
                    height: 30
                    name: "heart.fill"
                    color: Theme.systemPink
                }
            }

            Item {
                width: 122
                height: 80

                Rectangle {
                    anchors.centerIn: parent
                    width: 122
                    height: 2
                    radius: 1
                    color: Theme.black
                }

                Rectangle {
                    anchors.centerIn: parent
                    width: 40
                    height: 40
                    radius: 20
                    color: Theme.white
                }

                SystemSymbol {
                    anchors.centerIn: parent
                    width: 12
                    height: 8
                    name: "checkmark"
                }
            }

            Rectangle {
                width: 80
                height: 80
                radius: 20
                color: Theme.black

                Image {
                    anchors.centerIn: parent
                    width: 28.33
                    height: 22.67
                    sourceSize.width: 57
                    sourceSize.height: 45
                    source: "images/WeightScaleIcon.svg"
                }
            }
        }
    }

    Text {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        x: 75
        width: parent.width - 150
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("Platewise tracks your steps and adjust your goals accordingly")
        font.pixelSize: Theme.smallSize
        font.weight: Font.Light
    }
}
