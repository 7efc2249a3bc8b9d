import QtQuick
import Platewise.UI

// A tester's note over the window: cyan bold text on a dark translucent plate, 8 points in from the left and 8
// below the status bar. The plate is the text's fitted size plus 16 across (at most 200) and plus 8 down; the text
// sits at its left edge, centred vertically. Hidden while the text is empty.
Rectangle {
    id: label

    property string text

    visible: text.length > 0
    x: 8
    y: Theme.topInset + 8
    width: Math.min(labelText.width + 16, 200)
    height: labelText.height + 8
    radius: 4
    clip: true
    color: Theme.debugLabelFill

    Text {
        id: labelText

        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, 200)
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignLeft
        text: label.text
        font.pixelSize: Theme.caption1Size
        font.bold: true
        color: Theme.debugLabelText
    }
}
