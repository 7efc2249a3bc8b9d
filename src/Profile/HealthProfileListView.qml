import QtQuick
import QtQuick.Controls
import Platewise.Account
import Platewise.UI
import Platewise.Profile

// Stand-in for the health-profile editor menu: its title and a back button.
Item {
    id: screen

    property UserInfoViewModel userInfo: null
    property ProfileServices services: null

    objectName: "healthProfileEditorMenu"

    Rectangle { anchors.fill: parent; color: Theme.white }

    BackButton {
        objectName: "healthProfileEditorBack"
        x: Theme.pagePadding
        y: Theme.topInset
        onTapped: screen.StackView.view.pop()
    }

    Text {
        anchors.centerIn: parent
        text: qsTr("Edit Health Profile")
        font.pixelSize: Theme.title2Size
        font.weight: Font.Bold
    }
}
