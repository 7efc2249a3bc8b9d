import QtQuick
import Platewise.UI

// The banner a failed account deletion drops in at the top of the help sheet: a grey rounded card with a yellow
// warning sign and the message. It fades and slides in from the top edge while `shown`, and a tap asks its owner
// to remove it.
Item {
    id: banner

    property bool shown: false
    property string message

    signal dismiss

    height: 75
    y: shown ? Theme.screenPadding : -height
    opacity: shown ? 1 : 0
    visible: opacity > 0

    Behavior on y { NumberAnimation { duration: 350; easing.type: Easing.InOutQuad } }
    Behavior on opacity { NumberAnimation { duration: 350; easing.type: Easing.InOutQuad } }

    SoftShadow {
        anchors.fill: card
        shapeRadius: card.radius
        blur: 4
        strength: 0.33
    }

    Rectangle {
        id: card
        anchors.fill: parent
        radius: 20
        color: Theme.systemGray6
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 25
        width: parent.width - 50
        spacing: 8

        SystemSymbol {
            anchors.verticalCenter: parent.verticalCenter
            width: 25
            height: 25
            name: "exclamationmark.triangle"
            color: Theme.systemYellow
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 33
            text: banner.message
            font.pixelSize: Theme.footnoteSize
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            color: Theme.black
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: banner.shown
        onClicked: banner.dismiss()
    }
}
