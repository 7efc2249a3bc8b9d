import QtQuick
import QtQuick.Controls
import Platewise.Account
import Platewise.FoodLog
import Platewise.UI
import Platewise.Profile

// Stand-in for the settings screen: its title and a back button.
Item {
    id: screen

    property UserInfoViewModel userInfo: null
    property FoodLogsViewModel foodLogs: null
    property ProfileServices services: null

    objectName: "settingsScreen"

    Rectangle { anchors.fill: parent; color: Theme.white }

    BackButton {
        objectName: "settingsBack"
        x: Theme.pagePadding
        y: Theme.topInset
        onTapped: screen.StackView.view.pop()
    }

    Text {
        anchors.centerIn: parent
        text: qsTr("Settings")
        font.pixelSize: Theme.title2Size
        font.weight: Font.Bold
    }
}
