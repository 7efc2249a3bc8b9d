import QtQuick
import Platewise.UI

// The "Plan" tab's icon: a calendar with two ring posts, a header band and a body with three white dots. It scales
// with the smaller side of its frame (24 points is the natural size) and sits against the frame's top-left corner.
Item {
    id: root

    property bool selected: false

    implicitWidth: 24
    implicitHeight: 24

    TabIconShape {
        anchors.fill: parent
        shape: Icons.CalendarFrame
        selected: root.selected
    }

    // The dots stay white in both states.
    IconShape {
        anchors.fill: parent
        shape: Icons.CalendarDots
        color: Theme.white
    }
}
