import QtQuick
import Platewise.UI

// The white pill that marks the chosen period: 60 x 46 points, outlined, with three soft shadows.
Item {
    implicitWidth: 60
    implicitHeight: 46

    SoftShadow {
        anchors.fill: parent
        shapeRadius: height / 2
        blur: 80
        offsetY: 10
        strength: 0.05
    }
    SoftShadow {
        anchors.fill: parent
        shapeRadius: height / 2
        blur: 4
        offsetY: 4
        strength: 0.05
    }
    SoftShadow {
        anchors.fill: parent
        shapeRadius: height / 2
        blur: 10
        strength: 0.05
        color: Theme.periodPillShadow
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.white
        border.color: Theme.periodPillStroke
        border.width: 2
    }
}
