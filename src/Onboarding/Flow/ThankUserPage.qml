import QtQuick
import Qt.labs.lottieqt
import Platewise.Onboarding.Flow
import Platewise.Onboarding.Steps
import Platewise.UI

// "Thank you for trusting us": the check badge with confetti bursting around it, the promise about privacy, and
// "Next" once the model unlocks it.
QuestionPage {
    id: page

    required property TimedPageModel model

    step: model
    buttonDisabled: true
    enableAfterSeconds: model.enableAfterSeconds
    onNext: model.next()

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 30

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: badge.width
            height: badge.height

            LottieAnimation {
                objectName: "confetti"
                anchors.centerIn: parent
                source: "animations/lotteryanimation.json"
                loops: LottieAnimation.Infinite
                autoPlay: true
            }

            CheckBadge {
                id: badge
            }
        }

        Column {
            x: 100
            width: parent.width - 200
            spacing: 10

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("Thank you for trusting us")
                font.pixelSize: Theme.titleSize
                font.weight: Font.DemiBold
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("We promise to always keep your personal information private and secure.")
                font.pixelSize: Theme.smallSize
                font.weight: Font.Light
            }
        }
    }
}
