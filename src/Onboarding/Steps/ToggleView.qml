import QtQuick
import Platewise.UI

// The sliding knob of the unit switch: a white pill with a faint outline and soft shadows.
Item {
    width: 106
    height: 46

    SoftShadow {
        anchors.fill: parent
        shapeRadius: 23
        offsetY: 10
        blur: 30
        strength: 0.05
    }

    SoftShadow {
        anchors.fill: parent
        shapeRadius: 23
        offsetY: 4
        blur: 4
        strength: 0.05
    }

    Rectangle {
        anchors.fill: parent
        radius: 23
        color: Theme.white
        border.width: 2
        border.color: "#E7EBF0"
    }
}
