import QtQuick
import Platewise.Account
import Platewise.UI
import Platewise.Profile

// The full-screen editor of the three meal reminder times: the close button, the title, one card per meal with the
// time the backend holds (a ring while it loads, "Try Again" when the load failed), and the time editor for the
// meal whose time was tapped. Each time it comes into view it loads missing times and checks the permission.
FullScreenCover {
    id: cover

    property UserInfoViewModel userInfo
    property ProfileServices services

    onOpened: reminders.checkPermissionAndLoad()

    ReminderTimesModel {
        id: reminders
        userInfo: cover.userInfo
        services: cover.services
    }

    Column {
        x: 20
        y: Theme.topInset + 20
        width: cover.width - 40

        CloseButton {
            objectName: "remindersClose"
            onTapped: cover.close()
        }

        Text {
            objectName: "remindersTitle"
            width: parent.width
            leftPadding: 20
            rightPadding: 20
            bottomPadding: 52
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("What Time Works For You?")
            font.pixelSize: Theme.titleSize
            font.weight: Font.DemiBold
        }

        Column {
            objectName: "remindersFailure"
            width: parent.width
            visible: reminders.timesLoadFailed
            topPadding: 8
            spacing: 16

            Text {
                objectName: "remindersFailureText"
                width: parent.width
                leftPadding: 12
                rightPadding: 12
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("Couldn't load your reminder times. Check your connection and try again.")
                font.pixelSize: Theme.calloutSize
                font.weight: Font.Light
                color: Theme.reminderFailureText
            }

            CustomGradientButton {
                objectName: "remindersTryAgain"
                x: 5
                width: parent.width - 10
                title: qsTr("Try Again")
                showArrow: false
                onTapped: reminders.loadTimesIfNeeded()
            }
        }

        Column {
            width: parent.width
            visible: !reminders.timesLoadFailed
            spacing: 8

            // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
            // qmllint disable unqualified
            Repeater {
                model: reminders.cards

                Item {
                    id: card

                    required property var modelData

                    objectName: "reminderCard" + modelData.mealCode
                    width: parent.width
                    height: Theme.reminderCardHeight

                    SoftShadow {
                        anchors.fill: parent
                        shapeRadius: Theme.reminderCardRadius
                        blur: 40
                        offsetY: 10
                        strength: 0.05
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: Theme.reminderCardRadius
                        color: Theme.white
                        border.color: Theme.reminderCardOutline
                        border.width: 2
                    }

                    Column {
                        x: 20
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        Text {
                            objectName: "reminderTitle" + card.modelData.mealCode
                            text: card.modelData.title
                            font.pixelSize: 18
                            font.weight: Font.DemiBold
                        }

                        Text {
                            objectName: "reminderSubtitle" + card.modelData.mealCode
                            text: card.modelData.subtitle
                            font.pixelSize: Theme.smallSize
                            font.weight: Font.Light
                        }
                    }

                    Row {
                        objectName: "reminderTime" + card.modelData.mealCode
                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        visible: card.modelData.hasTime
                        spacing: 6

                        Text {
                            objectName: "reminderTimeText" + card.modelData.mealCode
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.modelData.timeText
                            font.pixelSize: Theme.calloutSize
                            font.weight: Font.DemiBold
                        }

                        SystemSymbol {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14
                            height: 14
                            name: "chevron.down"
                            color: Theme.black
                        }

                        TapHandler {
                            onTapped: reminders.tapTime(card.modelData.mealCode)
                        }
                    }

                    GradientCircleView {
                        objectName: "reminderLoading" + card.modelData.mealCode
                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 24
                        visible: card.modelData.showsLoading
                    }
                }
            }
            // qmllint enable unqualified
        }
    }

    ChangingTimeView {
        objectName: "timeEditor"
        userInfo: cover.userInfo
        changingTimeFor: reminders.changingTime
        visible: reminders.changingTime !== 0
        onVisibleChanged: {
            if (!visible)
                reminders.changingTime = 0;
        }
        onCloseRequested: reminders.changingTime = 0
    }

    AlertPopup {
        objectName: "permissionAlert"
        title: qsTr("Turn on notifications")
        message: qsTr("Notifications are turned off, so meal reminders won't arrive. Enable them in Settings to get reminded at the times you choose.")
        buttons: [qsTr("Open Settings"), qsTr("Not Now")]
        cancelButton: 1
        visible: reminders.showPermissionDeniedAlert
        onVisibleChanged: reminders.showPermissionDeniedAlert = visible
        onAnswered: index => {
            if (index === 0)
                reminders.openSettings();
        }
    }
}
