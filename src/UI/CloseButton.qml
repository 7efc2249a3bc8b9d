import QtQuick
import Platewise.UI

// The close button of full-screen covers and sheets: the round white button, ringed in white, with the "xmark"
// symbol at the size of the surrounding body text. Callers put it at the leading edge of their header row.
CircleButton {
    Rectangle {
        anchors.centerIn: parent
        width: 40
        height: 40
        radius: width / 2
        color: "transparent"
        border.color: Theme.white
        border.width: 2
    }

    SystemSymbol {
        anchors.centerIn: parent
        width: Theme.bodySize
        height: Theme.bodySize
        name: "xmark"
        color: Theme.black
    }
}
