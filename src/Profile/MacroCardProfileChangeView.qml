import QtQuick
import Platewise.UI

// One macro goal tile: the icon, a thin divider, the goal over its label, and a small pencil mark in the top-trailing
// corner. The whole tile takes the tap, the pencil mark included.
Item {
    id: tile

    property string labelText
    property string valueText
    property int shape: Icons.ScaleIcon

    signal tapped

    SoftShadow {
        anchors.fill: parent
        shapeRadius: Theme.cardRadius
        offsetY: 10
        blur: 100
        strength: 0.05
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.cardRadius
        color: Theme.white
        border.width: 2
        border.color: Theme.faintFill
    }

    IconShape {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10
        width: 10
        height: 10
        shape: Icons.PencilIcon
        color: Theme.black
        lineWidth: 1
    }

    Row {
        anchors.centerIn: parent
        spacing: 20

        IconShape {
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            shape: tile.shape
            color: Theme.black
            lineWidth: 1.5
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 34
            color: Theme.faintFill
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Text {
                objectName: "macroTileValue"
                text: tile.valueText
                font.pixelSize: Theme.smallSize
                font.weight: Font.DemiBold
                color: Theme.black
            }

            Text {
                text: tile.labelText
                font.pixelSize: Theme.smallSize
                font.weight: Font.Light
                color: Theme.black
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: tile.tapped()
    }
}
