import QtQuick
import Platewise.UI

// The back button of pushed screens: the round white button with the left arrow stroked 2 points wide. Callers put
// it at the leading edge of their header row and pop their screen when it is tapped.
CircleButton {
    IconShape {
        anchors.fill: parent
        shape: Icons.ArrowLeft
        color: Theme.black
        lineWidth: 2
    }
}
