import QtQuick
import Platewise.UI

// A paragraph of the sources sheet: 14 points in the secondary grey, wrapped to the column's width.
Text {
    width: parent ? parent.width : 0
    font.pixelSize: 14
    color: Theme.sourcesText
    wrapMode: Text.WordWrap
}
