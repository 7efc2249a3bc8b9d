import QtQuick

// One item of the tab bar: its icon over its title on a white rounded card; the whole card is tappable.
Rectangle {
    id: item

    property string title
    property bool selected: false
    property alias spacing: stack.spacing
    property alias icon: iconSlot.data

    signal tapped

    height: 100
    radius: 25
    color: "#FFFFFF"

    Column {
        id: stack

        anchors.centerIn: parent

        Item {
            id: iconSlot

            anchors.horizontalCenter: parent.horizontalCenter
            width: childrenRect.width
            height: childrenRect.height
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: item.title
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: item.selected ? "#373248" : "#C1C1C1"
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: item.tapped()
    }
}
