import QtQuick
import QtQuick.Controls
import Platewise.Account
import Platewise.UI
import Platewise.Profile

// Stands in for the help sheet until it lands: its title and a close control.
Popup {
    id: sheet

    property UserInfoViewModel userInfo
    property ProfileServices services

    objectName: "profileHelpSheet"
    parent: Overlay.overlay
    modal: true
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844
    background: Rectangle { color: Theme.white }

    CloseButton {
        objectName: "helpClose"
        x: Theme.screenPadding
        y: Theme.topInset
        onTapped: sheet.close()
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: Theme.topInset + 8
        text: qsTr("Help")
        font.pixelSize: Theme.title3Size
        font.bold: true
    }
}
