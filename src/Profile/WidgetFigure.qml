import QtQuick
import Platewise.UI

// A small widget's figure: a 14-point line icon above a number.
Column {
    id: figure

    property int shape
    property color tint: Theme.black
    property string text

    spacing: 4

    IconShape {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 14
        height: 14
        shape: figure.shape
        color: figure.tint
        lineWidth: 1
    }

    Text {
        objectName: "figureText"
        anchors.horizontalCenter: parent.horizontalCenter
        text: figure.text
        color: Theme.black
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
}
