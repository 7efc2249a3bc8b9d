import QtQuick
import Platewise.UI

// A line icon stroked in black inside a thin light ring, as the permission and referral pages show it.
Item {
    id: ringed

    property int shape: Icons.BellIcon
    property real iconSize: 60

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.color: Theme.faintFill
        border.width: 2
    }

    IconShape {
        anchors.centerIn: parent
        width: ringed.iconSize
        height: ringed.iconSize
        shape: ringed.shape
        color: Theme.black
        lineWidth: 2
    }
}
