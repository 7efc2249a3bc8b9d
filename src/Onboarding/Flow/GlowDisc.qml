import QtQuick
import Platewise.UI

// A white disc with a faint outline that glows white, casting a wide soft shadow: the rings of the commitment
// button and the discs behind the health illustration. `diameter` is its drawn size; change `scale` to breathe, so
// the painted shadows are not redrawn on every frame.
Item {
    id: disc

    property real diameter: 100
    // The opacity of the outline's white glow and of the disc's dark shadow.
    property real glow: 0.2
    property real shade: 0.1

    width: diameter
    height: diameter

    SoftShadow {
        anchors.fill: parent
        shapeRadius: width / 2
        blur: 100
        strength: disc.shade
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.white
    }

    SoftShadow {
        anchors.fill: parent
        shapeRadius: width / 2
        blur: 40
        strength: disc.glow
        color: Theme.white
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.color: Theme.faintFill
        border.width: 1
    }
}
