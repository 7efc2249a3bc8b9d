import QtQuick
import Platewise.UI

// The number of servings: a fraction glyph (1 over 2, 3 or 4, split by a slanted bar) or the number as text.
Item {
    id: display

    property int denominator: 0
    property string text

    implicitWidth: 100
    implicitHeight: 40

    Text {
        objectName: "servingsText"
        anchors.centerIn: parent
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        visible: display.denominator === 0
        text: display.text
        font.pixelSize: Theme.titleSize
        font.weight: Font.Bold
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Theme.titleSize * 0.6
        color: Theme.black
    }

    Item {
        objectName: "servingsFraction"
        anchors.centerIn: parent
        width: 28
        height: 28
        visible: display.denominator > 0

        Text {
            x: 0
            y: -2
            text: "1"
            font.pixelSize: Theme.footnoteSize
            font.weight: Font.Bold
            color: Theme.black
        }

        Rectangle {
            anchors.centerIn: parent
            width: 2
            height: 25
            rotation: 45
            color: Theme.black
        }

        Text {
            objectName: "fractionDenominator"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: -2
            text: display.denominator
            font.pixelSize: Theme.footnoteSize
            font.weight: Font.Bold
            color: Theme.black
        }
    }
}
