import QtQuick
import Platewise.UI

// The "more" button of a card: three small black rings in a row, inside a tap area of at least 25 points.
Item {
    id: more

    signal tapped

    width: 25
    height: 25

    Row {
        anchors.centerIn: parent
        spacing: 5

        Repeater {
            model: 3

            Rectangle {
                width: 4.5
                height: 4.5
                radius: width / 2
                color: "transparent"
                border.width: 1.5
                border.color: Theme.black
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        anchors.margins: -6
        onClicked: more.tapped()
    }
}
