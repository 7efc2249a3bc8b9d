import QtQuick
import Platewise.UI

// The round white button of the screens' top bars (back, close, delete): a 40-point white circle with a soft shadow
// and a picture on it, which is an icon shape or a symbol given as the content. The circle takes the tap; the square's
// corners outside it and the shadow around it do not.
Item {
    id: button

    default property alias content: face.data

    signal tapped

    implicitWidth: 40
    implicitHeight: 40

    SoftShadow {
        anchors.fill: circle
        shapeRadius: circle.radius
        offsetY: 4
        blur: 20
        strength: 0.1
    }

    Rectangle {
        id: circle
        anchors.fill: parent
        radius: width / 2
        color: Theme.white
    }

    Item {
        id: face
        anchors.centerIn: parent
        width: 24
        height: 24
    }

    MouseArea {
        anchors.fill: parent
        onPressed: mouse => {
            const dx = mouse.x - width / 2;
            const dy = mouse.y - height / 2;
            mouse.accepted = dx * dx + dy * dy <= (width / 2) * (width / 2);
        }
        onClicked: button.tapped()
    }
}
