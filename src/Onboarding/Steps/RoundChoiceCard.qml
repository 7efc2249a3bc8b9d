import QtQuick
import Platewise.UI

// A round answer card: its symbol over its label, grey until selected, black once it is; the round check badge
// sits at its upper right while it is selected.
CardFace {
    id: card

    property string label
    property bool showBadge: true
    // The symbol's colour for this state.
    readonly property color symbolColor: selected ? Theme.black : Theme.inactive
    default property alias symbol: symbolSlot.data

    round: true
    idleShadow: 0.05

    Column {
        anchors.centerIn: parent
        spacing: 15

        Item {
            id: symbolSlot
            anchors.horizontalCenter: parent.horizontalCenter
            width: childrenRect.width
            height: childrenRect.height
        }

        Text {
            objectName: "label"
            anchors.horizontalCenter: parent.horizontalCenter
            text: card.label
            font.pixelSize: Theme.bodySize
            font.weight: Font.Bold
            color: card.symbolColor
        }
    }

    CheckBadgeCircle {
        objectName: "checkBadge"
        visible: card.selected && card.showBadge
        x: card.width / 2 + 57.5 - width / 2
        y: card.height / 2 - 57.5 - height / 2
    }
}
