import QtQuick
import Platewise.UI

// A callout over the intro picture: a dark name pill, a black leader line and a dot, stacked without spacing. The
// line and the dot are moved and turned so that the line runs diagonally from a corner of the pill to the dot.
// `pillOnTop` puts the pill above the line (the upper label) or below it (the lower ones).
Item {
    id: label

    property string name
    property real pillWidth: 80
    property bool pillOnTop: true
    property real lineLength: 65
    property real lineAngle: 0
    property point lineOffset: Qt.point(0, 0)
    property point dotOffset: Qt.point(0, 0)

    readonly property real pillHeight: 35
    readonly property real dotSize: 15

    width: Math.max(pillWidth, 4, dotSize)
    height: pillHeight + lineLength + dotSize

    Rectangle {
        id: pill
        x: (label.width - width) / 2
        y: label.pillOnTop ? 0 : label.lineLength + label.dotSize
        width: label.pillWidth
        height: label.pillHeight
        radius: Theme.cardRadius
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: Theme.gradientStart
            }
            GradientStop {
                position: 1
                color: Theme.gradientEnd
            }
        }

        Text {
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: qsTr(label.name)
            color: Theme.white
            font.pixelSize: Theme.bodySize
            font.weight: Font.Bold
        }
    }

    Rectangle {
        x: (label.width - width) / 2 + label.lineOffset.x
        y: (label.pillOnTop ? label.pillHeight : label.dotSize) + label.lineOffset.y
        width: 4
        height: label.lineLength
        color: Theme.black
        rotation: label.lineAngle
    }

    Rectangle {
        x: (label.width - width) / 2 + label.dotOffset.x
        y: (label.pillOnTop ? label.pillHeight + label.lineLength : 0) + label.dotOffset.y
        width: label.dotSize
        height: label.dotSize
        radius: width / 2
        color: Theme.black
    }
}
