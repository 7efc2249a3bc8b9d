import QtQuick
import Platewise.UI

// The male and female symbols of the gender cards: a 40-point ring with an arrow to its upper right, or with a
// cross below it.
Item {
    id: symbol

    property bool female: false
    property color symbolColor: Theme.black

    width: 40
    height: symbol.female ? 50 : 40

    Rectangle {
        width: 40
        height: 40
        radius: 20
        color: "transparent"
        border.width: 2
        border.color: symbol.symbolColor
    }

    // The arrow: moved 27.5 points right of the ring's centre, then turned -45 degrees about that centre.
    Item {
        visible: !symbol.female
        x: 0
        y: 0
        width: 40
        height: 40
        rotation: -45

        SystemSymbol {
            x: 20 + 27.5 - width / 2
            y: 20 - height / 2
            width: 17
            height: 17
            name: "arrow.forward"
            color: symbol.symbolColor
        }
    }

    Rectangle {
        visible: symbol.female
        x: 19
        y: 20 - 4.5 + 25
        width: 2
        height: 9
        radius: 1
        color: symbol.symbolColor
    }

    Rectangle {
        visible: symbol.female
        x: 17
        y: 20 - 1 + 25
        width: 6
        height: 2
        radius: 1
        color: symbol.symbolColor
    }
}
