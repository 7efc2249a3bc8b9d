import QtQuick
import Platewise.UI

// One macro row of the medium widget: the line icon, a thin divider, the grams left (or over) and their label.
Row {
    id: row

    property int shape
    property string amount
    property string label

    spacing: 14

    IconShape {
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        shape: row.shape
        color: Theme.black
        lineWidth: 1
    }

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 28
        color: Theme.ringTrack
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter

        Text {
            objectName: "macroAmount"
            text: row.amount
            color: Theme.black
            font.pixelSize: 14
            font.weight: Font.Bold
        }

        Text {
            objectName: "macroLabel"
            text: row.label
            color: Theme.black
            font.pixelSize: 10
            font.weight: Font.Light
        }
    }
}
