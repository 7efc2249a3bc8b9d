import QtQuick
import Platewise.UI
import Platewise.Account
import Platewise.Progress

// The Plan tab's weight card: the profile's current weight, a chart of the seven newest entries and, until a
// weight is logged for today, "Update Todays Weight", which opens the entry sheet. A tap elsewhere on the card asks
// for the weight history (historyRequested); the tab pushes it.
Item {
    id: card

    required property UserInfoViewModel userInfo
    required property WeightServices services

    signal historyRequested

    objectName: "combinedWeightGraphView"
    implicitHeight: content.implicitHeight

    WeightCardModel {
        id: cardModel
        objectName: "weightCardModel"
        userInfo: card.userInfo
    }

    SoftShadow {
        anchors.fill: parent
        shapeRadius: Theme.cardRadius
        blur: 100
        strength: 0.05
    }
    Rectangle {
        anchors.fill: parent
        radius: Theme.cardRadius
        color: Theme.white
        border.color: Theme.faintFill
        border.width: 2
    }

    MouseArea {
        objectName: "weightCardHistory"
        anchors.fill: parent
        onClicked: card.historyRequested()
    }

    Column {
        id: content
        x: Theme.pagePadding
        width: card.width - 2 * Theme.pagePadding
        topPadding: Theme.screenPadding
        bottomPadding: Theme.screenPadding
        spacing: 20

        Item {
            width: parent.width
            height: 22

            Text {
                objectName: "weightCardHeader"
                anchors.verticalCenter: parent.verticalCenter
                text: cardModel.headerText
                font.pixelSize: cardModel.weightKnown ? Theme.subheadlineSize : Theme.smallSize
                font.bold: true
                color: Theme.black
            }
            SystemSymbol {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 15
                height: 15
                name: "chevron.right"
                color: Theme.black
            }
        }

        WeightHistoryLastSevenView {
            x: 5
            width: parent.width - 10
            height: Theme.weightChartHeight
            userInfo: card.userInfo
            services: card.services
        }

        Item {
            objectName: "weightCardUpdate"
            visible: cardModel.showsUpdateButton
            width: parent.width
            height: visible ? 50 : 0

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Theme.white
                border.color: Theme.faintFill
                border.width: 2
            }
            Text {
                objectName: "weightCardUpdateTitle"
                anchors.centerIn: parent
                text: qsTr("Update Todays Weight")
                font.pixelSize: Theme.calloutSize
                font.bold: true
                color: Theme.black
            }
            MouseArea {
                anchors.fill: parent
                onClicked: sheet.openFor(card.services.now(), "")
            }
        }
    }

    UpdateWeightPickerView {
        id: sheet
        userInfo: card.userInfo
        services: card.services
    }
}
