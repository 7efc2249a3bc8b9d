import QtQuick
import Platewise.UI

// The widgets' add badge: a dark gradient shape with a white ring and a white plus sign on it.
Rectangle {
    id: badge

    property real ringSize: 17
    property real plusSize: 6

    gradient: Gradient {
        orientation: Gradient.Vertical
        GradientStop { position: 0; color: Theme.gradientStart }
        GradientStop { position: 1; color: Theme.gradientEnd }
    }

    Rectangle {
        anchors.centerIn: parent
        width: badge.ringSize
        height: badge.ringSize
        radius: width / 2
        color: "transparent"
        border.color: Theme.white
        border.width: 1
    }

    IconShape {
        anchors.centerIn: parent
        width: badge.plusSize
        height: badge.plusSize
        shape: Icons.PlusIcon
        color: Theme.white
        lineWidth: 1
    }
}
