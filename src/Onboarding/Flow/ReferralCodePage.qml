import QtQuick
import QtQuick.Controls
import Platewise.Onboarding.Flow
import Platewise.Onboarding.Steps
import Platewise.UI

// The referral-code page: a text field for an optional code, "Skip" (at once) and "Next" (after two seconds). The
// model stores the code and moves the onboarding on.
Rectangle {
    id: page

    required property ReferralCodeStepModel model

    color: Theme.white

    ProgressLineView {
        id: progressLine
        objectName: "progressLine"
        x: Theme.pagePadding
        y: Theme.topInset
        width: page.width - 2 * Theme.pagePadding
        progress: page.model.progress
        onBack: page.model.back()
    }

    Column {
        id: heading
        anchors.top: progressLine.bottom
        anchors.topMargin: 36
        x: 15
        width: page.width - 30
        spacing: 1

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Do You Have A Referral")
            font.pixelSize: Theme.titleSize
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Code?")
            font.pixelSize: Theme.titleSize
            font.weight: Font.DemiBold
        }
    }

    Item {
        id: icon
        anchors.top: heading.bottom
        anchors.topMargin: 28
        anchors.horizontalCenter: parent.horizontalCenter
        width: 75
        height: 75

        SoftShadow {
            anchors.fill: parent
            shapeRadius: width / 2
            offsetY: 10
            blur: 50
            strength: 0.05
        }

        RingedIcon {
            anchors.fill: parent
            shape: Icons.FriendsIcon
            iconSize: 30
        }
    }

    Item {
        id: inputBox
        anchors.top: icon.bottom
        anchors.topMargin: 40
        x: 30
        width: page.width - 60
        height: 60

        SoftShadow {
            anchors.fill: parent
            shapeRadius: 12
            offsetY: 10
            blur: 50
            strength: 0.05
        }

        Rectangle {
            anchors.fill: parent
            anchors.margins: -1
            radius: 13
            color: Theme.white
            border.color: Theme.faintFill
            border.width: 2
        }

        TextField {
            id: field
            objectName: "referralField"
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            placeholderText: qsTr("Enter your referral code here")
            text: page.model.referralCode
            background: null
            verticalAlignment: TextInput.AlignVCenter
            font.pixelSize: Theme.bodySize
            onTextEdited: page.model.referralCode = text
        }
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.bottomInset
        x: Theme.buttonPadding
        width: page.width - 2 * Theme.buttonPadding
        spacing: 8

        Item {
            id: skip
            objectName: "skipButton"
            width: (parent.width - parent.spacing) / 2
            height: Theme.buttonHeight

            SoftShadow {
                anchors.fill: parent
                shapeRadius: 40
                offsetY: 10
                blur: 20
                strength: 0.4
                color: Theme.white
            }

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: "transparent"
                border.color: Theme.faintFill
                border.width: 2
            }

            Text {
                anchors.centerIn: parent
                text: qsTr("Skip")
                font.pixelSize: Theme.calloutSize
                font.weight: Font.Bold
            }

            TapHandler {
                onTapped: page.model.skip()
            }
        }

        CustomGradientButton {
            objectName: "nextButton"
            width: (parent.width - parent.spacing) / 2
            title: "Next"
            disabled: true
            showArrow: true
            enableAfterSeconds: 2
            onTapped: page.model.next()
        }
    }
}
