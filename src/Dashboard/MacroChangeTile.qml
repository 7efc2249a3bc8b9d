import QtQuick
import Platewise.UI

// One value tile of the food editor: an icon, a thin divider, the value over its label. The whole tile is tapped.
Item {
    id: tile

    property string label
    property string value
    property int shape: Icons.ScaleIcon

    signal tapped

    implicitHeight: 80

    SoftShadow {
        anchors.fill: parent
        shapeRadius: Theme.cardRadius
        offsetY: 10
        blur: 60
        strength: 0.05
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.cardRadius
        color: Theme.white
        border.width: 2
        border.color: Theme.faintFill
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        width: parent.width - 20
        spacing: 8

        IconShape {
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            shape: tile.shape
            color: Theme.black
            lineWidth: 1.5
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 30
            color: Theme.faintFill
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 22 - 1 - 16
            spacing: 4

            Text {
                objectName: "tileValue"
                width: parent.width
                text: tile.value
                font.pixelSize: Theme.smallSize
                font.weight: Font.DemiBold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Theme.smallSize / 2
                color: Theme.black
            }

            Text {
                objectName: "tileLabel"
                width: parent.width
                text: qsTr(tile.label)
                font.pixelSize: Theme.caption1Size
                font.weight: Font.Light
                elide: Text.ElideRight
                color: Theme.black
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: tile.tapped()
    }
}
