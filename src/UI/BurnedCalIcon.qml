import QtQuick
import Platewise.UI

// The burned-calories card's gauge in white: a rounded square with a half-circle dial and a needle, stroked 1.5
// wide at a fixed 24 by 24 points and centred in whatever frame it gets.
Item {
    implicitWidth: 24
    implicitHeight: 24

    // One stroke draws all three parts: the square is a closed outline of straight sides meeting round corners
    // smoothly, so it shows no caps and no corner joins, and the round caps are those the dial and needle want.
    IconShape {
        anchors.centerIn: parent
        width: 24
        height: 24
        shape: Icons.BurnedCals
        color: Theme.white
        lineWidth: 1.5
        capStyle: Qt.RoundCap
    }
}
