import QtQuick
import Platewise.UI

// The food editor's header row: the food's name and its meal at the leading edge, "Serving Size" and the serving
// size at the trailing edge, every text shown whole. When the two sides do not fit side by side, the row wraps: the
// serving size goes onto a line of its own under the name, still at the trailing edge; a name or a serving size
// wider than the whole row wraps onto further lines of its own.
Item {
    id: header

    property string foodName
    property string mealTitle
    property string servingSize

    readonly property real inset: 5
    readonly property real gap: 8
    readonly property real spacing: 6
    readonly property real dotWidth: 2
    readonly property real lineWidth: width - 2 * inset
    readonly property real leadingNatural: name.implicitWidth + mealText.implicitWidth + dotWidth + 2 * spacing
    readonly property real trailingNatural: servingTitle.implicitWidth + serving.implicitWidth + dotWidth + 2 * spacing
    readonly property bool wrapped: leadingNatural + gap + trailingNatural > lineWidth

    objectName: "editorHeader"
    implicitHeight: wrapped ? leading.height + 4 + trailing.height : Math.max(leading.height, trailing.height)

    component Dot: Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 2
        height: 2
        radius: 1
        color: Theme.black
    }

    Row {
        id: leading

        x: header.inset
        y: header.wrapped ? 0 : (header.height - height) / 2
        spacing: header.spacing

        Text {
            id: name

            objectName: "editorFoodName"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, header.lineWidth - mealText.implicitWidth - header.dotWidth
                                           - 2 * header.spacing)
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            text: header.foodName
            font.pixelSize: Theme.smallSize
            font.weight: Font.DemiBold
            color: Theme.black
        }

        Dot {}

        Text {
            id: mealText

            objectName: "editorMealTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: header.mealTitle
            font.pixelSize: Theme.smallSize
            font.weight: Font.Light
            color: Theme.black
        }
    }

    Row {
        id: trailing

        anchors.right: parent.right
        anchors.rightMargin: header.inset
        y: header.wrapped ? leading.height + 4 : (header.height - height) / 2
        spacing: header.spacing

        Text {
            id: servingTitle

            objectName: "editorServingTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Serving Size")
            font.pixelSize: Theme.smallSize
            font.weight: Font.DemiBold
            color: Theme.black
        }

        Dot {}

        Text {
            id: serving

            objectName: "editorServingSize"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, header.lineWidth - servingTitle.implicitWidth - header.dotWidth
                                           - 2 * header.spacing)
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            text: header.servingSize
            font.pixelSize: Theme.smallSize
            font.weight: Font.Light
            color: Theme.black
        }
    }
}
