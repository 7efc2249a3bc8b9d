import QtQuick
import Platewise.UI

// One row of the settings lists: a white 60-point card with a soft shadow, the label on the left and the right
// arrow on the right. A tap anywhere on the card, the empty middle included, runs `tapped`; a long label is
// elided and never makes the row taller.
Item {
    id: row

    property string label

    signal tapped

    implicitHeight: 60
    height: 60

    SoftShadow {
        anchors.fill: card
        shapeRadius: card.radius
        blur: 40
        offsetY: 10
        strength: 0.05
    }

    Rectangle {
        id: card
        anchors.fill: parent
        radius: 10
        color: Theme.white
    }

    Text {
        objectName: "settingsRowLabel"
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: arrow.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr(row.label)
        color: Theme.black
        font.pixelSize: 14
        font.weight: Font.Medium
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    IconShape {
        id: arrow
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        shape: Icons.ArrowRight
        color: Theme.settingsArrow
        lineWidth: 1.5
    }

    MouseArea {
        anchors.fill: parent
        onClicked: row.tapped()
    }
}
