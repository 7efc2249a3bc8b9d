import QtQuick
import Platewise.Account
import Platewise.FoodLog
import Platewise.UI
import Platewise.Profile

// Stands in for the widgets card until it lands: a card with its title.
Item {
    id: card

    property UserInfoViewModel userInfo
    property FoodLogsViewModel foodLogs
    property ProfileServices services

    objectName: "widgetsSettingsCard"
    implicitHeight: Theme.buttonHeight

    Rectangle {
        anchors.fill: parent
        radius: Theme.cardRadius
        color: Theme.white
        border.color: Theme.faintFill
        border.width: 2
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        x: 20
        text: qsTr("Widgets")
        font.pixelSize: Theme.calloutSize
        font.weight: Font.DemiBold
    }
}
