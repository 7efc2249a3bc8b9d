import QtQuick
import Platewise.UI

// One entry of the weight history: its weight, its day and a pencil on a white card. A tap asks to edit it.
Item {
    id: card

    property string weightText
    property string dateText

    signal tapped

    implicitHeight: 60

    SoftShadow {
        anchors.fill: parent
        shapeRadius: Theme.cardRadius
        blur: 40
        offsetY: 10
        strength: 0.05
    }
    Rectangle {
        anchors.fill: parent
        radius: Theme.cardRadius
        color: Theme.white
    }
    Row {
        x: Theme.pagePadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Text {
            objectName: "weightEntryWeight"
            text: card.weightText
            font.pixelSize: Theme.smallSize
            font.weight: Font.DemiBold
            color: Theme.black
        }
        Text {
            objectName: "weightEntryDate"
            text: card.dateText
            font.pixelSize: Theme.smallSize
            font.weight: Font.Light
            color: Theme.black
        }
    }
    IconShape {
        anchors.right: parent.right
        anchors.rightMargin: Theme.pagePadding
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        shape: Icons.PencilWriteIcon
        color: Theme.black
        lineWidth: 1
        capStyle: Qt.RoundCap
    }
    MouseArea {
        anchors.fill: parent
        onClicked: card.tapped()
    }
}
