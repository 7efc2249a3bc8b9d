import QtQuick
import Platewise.UI

// The outline both widget previews sit in: an unfilled rounded frame with a faint border and the card's shadow.
Item {
    SoftShadow {
        anchors.fill: frame
        shapeRadius: frame.radius
        blur: 40
        offsetY: 10
        strength: 0.05
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.color: Theme.faintFill
        border.width: 2
    }
}
