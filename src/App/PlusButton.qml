import QtQuick
import QtQuick.Shapes
import Platewise.UI

// The centre plus button: a dark gradient disc with a white ring and a plus that turns into a cross while the
// add menu is open.
Item {
    id: button

    property bool expanded: false
    property bool springing: false
    property bool instant: false

    signal tapped

    width: 70
    height: 70

    // The shadow below the disc: black at 25 %, blur radius 10, 10 down.
    SoftShadow {
        anchors.fill: parent
        shapeRadius: width / 2
        blur: 10
        offsetY: 10
        strength: 0.25
    }

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 10; y1: 10; x2: 60; y2: 60
                GradientStop { position: 0; color: Theme.gradientStart }
                GradientStop { position: 1; color: Theme.black }
            }
            PathAngleArc { centerX: 35; centerY: 35; radiusX: 35; radiusY: 35; startAngle: 0; sweepAngle: 360 }
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: 34; height: 34; radius: 17
        color: "transparent"
        border.color: Theme.white
        border.width: 2
    }

    IconShape {
        objectName: "plusIcon"
        anchors.centerIn: parent
        width: 16; height: 16
        shape: Icons.PlusIcon
        color: Theme.white
        lineWidth: 2
        rotation: button.expanded ? 45 : 0

        Behavior on rotation { enabled: !button.instant; NumberAnimation { duration: button.springing ? 500 : 200; easing.type: button.springing ? Easing.OutBack : Easing.InOutQuad } }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: button.tapped()
    }
}
