import QtQuick
import Platewise.Onboarding.Flow
import Platewise.Onboarding.Steps
import Platewise.UI

// The notification-permission page: a bell with a badge, and "Next", which enables itself after two seconds. The
// model asks for permission one second after the page shows and decides where "Next" leads.
QuestionPage {
    id: page

    required property NotificationsStepModel model

    step: model
    title: qsTr("Get Notified!")
    subtitle: qsTr("Turn Off Notifications Anytime In Settings")
    titleWeight: Font.DemiBold
    titleTopMargin: 36
    buttonDisabled: true
    enableAfterSeconds: 2
    contentTopMargin: 28
    onNext: model.next()

    RingedIcon {
        objectName: "bellIllustration"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: 150
        height: 150
        shape: Icons.BellIcon
        iconSize: 60

        // The badge on the bell.
        Rectangle {
            x: parent.width / 2 + 15 - width / 2
            y: parent.height / 2 - 15 - height / 2
            width: 16
            height: 16
            radius: 8
            color: Theme.streakRed
        }
    }
}
