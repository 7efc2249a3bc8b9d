import QtQuick
import Platewise.UI

// A wide answer card: a 24-point line icon (when it has one) and its label at the left. Only the outline and the
// shadow show the selection.
CardFace {
    id: card

    property string label
    // Drawn only when `hasIcon`.
    property int iconShape: Icons.CheckIcon
    property bool hasIcon: true

    idleOutline: "#E7EBF0"
    height: 84

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 20
        spacing: 8

        IconShape {
            objectName: "icon"
            anchors.verticalCenter: parent.verticalCenter
            visible: card.hasIcon
            width: 24
            height: 24
            shape: card.iconShape
            color: Theme.black
            lineWidth: 1
        }

        Text {
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            text: card.label
            width: card.width - 40 - (card.hasIcon ? 32 : 0)
            // A label is shown whole: one too long for the line wraps onto a second.
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.bodySize
            font.weight: Font.DemiBold
            color: Theme.black
        }
    }
}
