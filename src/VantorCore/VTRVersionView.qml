import QtQuick
import Vantor

// "Version <version>" in 15-point text; taps within 20 points around it count. The confirmation cross-dissolves in
// and back over 0.25 s.
Item {
    id: view

    required property VTRVersionViewModel model

    implicitWidth: Math.max(versionLabel.implicitWidth, copiedLabel.implicitWidth)
    implicitHeight: versionLabel.implicitHeight

    Text {
        id: versionLabel

        objectName: "versionText"
        anchors.fill: parent
        text: view.model.versionText
        color: view.model.textColor
        font.pixelSize: 15
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: view.model.copied ? 0 : 1

        Behavior on opacity {
            NumberAnimation { duration: 250 }
        }
    }

    Text {
        id: copiedLabel

        objectName: "versionCopiedText"
        anchors.fill: parent
        text: view.model.copiedText
        color: view.model.copiedColor
        font.pixelSize: 15
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: view.model.copied ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: 250 }
        }
    }

    MouseArea {
        objectName: "versionTapArea"
        anchors.fill: parent
        anchors.margins: -20
        onClicked: view.model.tap()
    }
}
