import QtQuick
import Platewise.UI

// The shutter: a white disc in a white ring. Held down, the disc shrinks to 50 points; on release it grows back to
// `circleSize` and the button reports tapped(), which is when the photo is asked for.
Item {
    id: button

    property real circleSize: 60
    signal tapped

    width: 70
    height: 70

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 4
        border.color: Theme.white
    }

    Rectangle {
        objectName: "shutterDisc"
        anchors.centerIn: parent
        width: press.pressed ? 50 : button.circleSize
        height: width
        radius: width / 2
        color: Theme.white

        Behavior on width {
            NumberAnimation { duration: 100; easing.type: press.pressed ? Easing.InQuad : Easing.OutQuad }
        }
    }

    MouseArea {
        id: press

        objectName: "shutterArea"
        anchors.fill: parent
        onReleased: button.tapped()
    }
}
