import QtQuick
import Platewise.UI

// The round close button of the sheets: a white circle with a soft shadow and a black cross.
Item {
    id: button

    signal tapped

    width: 40
    height: 40

    SoftShadow {
        anchors.fill: parent
        shapeRadius: 20
        offsetY: 4
        blur: 20
        strength: 0.1
    }

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.white
        border.width: 2
        border.color: Theme.white
    }

    SystemSymbol {
        anchors.centerIn: parent
        width: 18
        height: 18
        name: "xmark"
        color: Theme.black
    }

    MouseArea {
        anchors.fill: parent
        onClicked: button.tapped()
    }
}
