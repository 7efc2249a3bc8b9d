import QtQuick
import Platewise.UI

// The round check badge on a selected round card: a white 40-point circle with a faint outline and a check mark.
Rectangle {
    width: 40
    height: 40
    radius: 20
    color: Theme.white
    border.width: 2
    border.color: Theme.faintFill

    SystemSymbol {
        anchors.centerIn: parent
        width: 17
        height: 17
        name: "checkmark"
        color: Theme.black
    }
}
