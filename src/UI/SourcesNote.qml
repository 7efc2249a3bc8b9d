import QtQuick
import Platewise.UI

// A note of the sources sheet: the text on a quiet grey rounded box, no outline and no shadow.
Rectangle {
    property alias text: label.text

    width: parent ? parent.width : 0
    height: label.implicitHeight + 32
    radius: 20
    color: Theme.faintFill

    Text {
        id: label
        x: 16
        y: 16
        width: parent.width - 32
        font.pixelSize: 13
        color: Theme.sourcesText
        wrapMode: Text.WordWrap
    }
}
