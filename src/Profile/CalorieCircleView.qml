import QtQuick
import QtQuick.Shapes
import Platewise.Profile
import Platewise.UI

// The calorie ring of the widget previews: a grey track, a dark arc from twelve o'clock clockwise for the share
// eaten, and a white knob at the arc's end. `lineWidth` only sets the circle the knob travels on.
Item {
    id: ring

    // The model whose rules place the knob.
    required property WidgetPreviewModel figures
    property real fraction: 0
    property real lineWidth: 4

    readonly property real radius: Math.min(width, height) / 2 - 2
    readonly property point knob: figures.knobCenter(fraction, width, height, lineWidth)

    Shape {
        anchors.fill: parent

        ShapePath {
            strokeColor: Theme.ringTrack
            strokeWidth: 4
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap

            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: ring.radius
                radiusY: ring.radius
                startAngle: 0
                sweepAngle: 360
            }
        }

        ShapePath {
            strokeColor: Theme.gradientStart
            strokeWidth: 4
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap

            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: ring.radius
                radiusY: ring.radius
                startAngle: -90
                sweepAngle: 360 * Math.max(0, ring.fraction)
            }
        }
    }

    Rectangle {
        objectName: "ringKnob"
        x: ring.knob.x - width / 2
        y: ring.knob.y - height / 2
        width: 14
        height: 14
        radius: 7
        color: Theme.white
        border.color: Theme.black
        border.width: 2
    }
}
