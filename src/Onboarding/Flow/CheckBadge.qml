import QtQuick
import Platewise.UI

// The seal with a check mark shown when something is done: a 50-point eight-lobed outline around a small check.
Item {
    implicitWidth: 50
    implicitHeight: 50

    IconShape {
        anchors.fill: parent
        shape: Icons.CurvedOutline
        color: Theme.black
        lineWidth: 2
    }

    // The check is clipped to its own frame with slightly rounded corners.
    Rectangle {
        anchors.centerIn: parent
        width: 15
        height: 12.5
        radius: 1
        color: "transparent"
        clip: true

        IconShape {
            anchors.fill: parent
            shape: Icons.CurvedCheckMark
            color: Theme.black
            lineWidth: 2
        }
    }
}
