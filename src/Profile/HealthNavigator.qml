import QtQuick
import Platewise.UI

// One row of the health-profile menu: a white card with a faint outline and a wide soft shadow, the title at the
// leading side and the right arrow at the trailing side. The whole card takes the tap.
Item {
    id: row

    property string labelText

    signal tapped

    implicitHeight: 60

    SoftShadow {
        anchors.fill: card
        shapeRadius: card.radius
        offsetY: 10
        blur: 100
        strength: 0.05
    }

    Rectangle {
        id: card
        anchors.fill: parent
        radius: Theme.cardRadius
        color: Theme.white
        border.width: 2
        border.color: Theme.faintFill
    }

    Text {
        objectName: "healthNavigatorLabel"
        anchors.left: parent.left
        anchors.leftMargin: Theme.screenPadding
        anchors.right: arrow.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr(row.labelText)
        elide: Text.ElideRight
        font.pixelSize: Theme.smallSize
        font.weight: Font.DemiBold
        color: Theme.black
    }

    IconShape {
        id: arrow
        anchors.right: parent.right
        anchors.rightMargin: Theme.screenPadding
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        shape: Icons.ArrowRight
        color: Theme.black
        lineWidth: 1.5
    }

    MouseArea {
        anchors.fill: parent
        onClicked: row.tapped()
    }
}
