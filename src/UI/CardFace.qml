import QtQuick
import Platewise.UI

// The white face shared by the answer cards: a rounded (or round) white shape with a 2-point outline that turns
// black when selected, over a soft shadow that grows with the selection. The whole face takes one tap.
Item {
    id: face

    property bool selected: false
    property bool round: false
    property real cornerRadius: 30
    property color idleOutline: Theme.faintFill
    // Shadows as drawn: a faint one when idle, a wider and darker one when selected.
    property real idleShadow: 0.05
    property real selectedShadow: 0.2

    signal tapped

    readonly property real shapeRadius: round ? Math.min(width, height) / 2 : cornerRadius

    SoftShadow {
        anchors.fill: shape
        shapeRadius: face.shapeRadius
        offsetY: face.selected ? 20 : 10
        blur: face.selected ? 50 : 20
        strength: face.selected ? face.selectedShadow : face.idleShadow
    }

    Rectangle {
        id: shape
        anchors.centerIn: parent
        width: face.round ? Math.min(face.width, face.height) : face.width
        height: face.round ? width : face.height
        radius: face.shapeRadius
        color: Theme.white
        border.width: 2
        border.color: face.selected ? Theme.black : face.idleOutline
    }

    MouseArea {
        anchors.fill: shape
        onClicked: face.tapped()
    }
}
