import QtQuick
import Platewise.UI

// One row of the health profile card: the icon, the label, and the value at the trailing end, on a white rounded
// plate with a soft shadow. Not tappable.
Item {
    id: row

    property string labelText
    property string valueText
    property int shape: Icons.WeightProfileIcon

    implicitHeight: Theme.healthRowHeight

    SoftShadow {
        anchors.fill: parent
        shapeRadius: 10
        offsetY: 10
        blur: 40
        strength: 0.05
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.white
    }

    IconShape {
        id: icon

        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        shape: row.shape
        color: Theme.black
        lineWidth: 1
    }

    Text {
        objectName: "healthRowLabel"
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: value.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.labelText
        elide: Text.ElideRight
        font.pixelSize: Theme.smallSize
        font.weight: Font.Medium
        color: Theme.black
    }

    Text {
        id: value

        objectName: "healthRowValue"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: row.valueText
        font.pixelSize: Theme.smallSize
        font.weight: Font.Light
        color: Theme.black
    }
}
