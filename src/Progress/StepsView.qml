import QtQuick
import Platewise.UI
import Platewise.Account
import Platewise.Progress

// The steps card: today's steps and the calories they burn over the week's bar chart and the sources link. While
// step reading is not connected, an invitation to connect covers the whole card. The card loads its own steps.
Item {
    id: view

    required property UserInfoViewModel userInfo
    required property StepServices services

    implicitWidth: Theme.screenWidth - 2 * Theme.pagePadding
    implicitHeight: Theme.stepsCardHeight

    StepsCardModel {
        id: card
        services: view.services
    }

    Component.onCompleted: card.appeared()
    Component.onDestruction: card.disappeared()

    StepsCardBackground { anchors.fill: parent }

    Column {
        id: content

        objectName: "stepsContent"
        anchors.fill: parent
        anchors.margins: Theme.pagePadding
        spacing: 20
        visible: card.authorizationStatus

        Item {
            width: parent.width
            height: 44 + 5

            StepsHeaderValue {
                anchors.left: parent.left
                anchors.leftMargin: 8
                valueName: "stepsToday"
                shape: Icons.ShowIcon
                value: card.stepsText
                label: qsTr("Steps today")
            }

            StepsHeaderValue {
                anchors.right: parent.right
                anchors.rightMargin: 8
                valueName: "caloriesBurned"
                shape: Icons.BurnedCals
                value: card.caloriesText
                label: qsTr("Calories Burned")
            }
        }

        StepsBarChart {
            width: parent.width
            height: content.height - 49 - link.height - 2 * content.spacing
            bars: card.bars
            yAxisMarks: card.yAxisMarks
        }

        SourcesLinkButton {
            id: link
            width: parent.width
        }
    }

    HealthConnectCard {
        anchors.fill: parent
        visible: !card.authorizationStatus
        onConnectTapped: card.connectTapped()
    }
}
