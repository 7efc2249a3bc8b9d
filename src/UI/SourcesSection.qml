import QtQuick
import Platewise.UI

// A section of the sources sheet: its heading with the introduction 10 points below, then its cards and notes, 20
// points apart.
Column {
    id: section

    property string heading
    property string introduction
    default property alias items: cards.data

    width: parent ? parent.width : 0
    spacing: 20

    Column {
        width: parent.width
        spacing: 10

        Text {
            width: parent.width
            text: section.heading
            font.pixelSize: 16
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
        }

        SourcesParagraph {
            visible: section.introduction !== ""
            text: section.introduction
        }
    }

    Column {
        id: cards
        width: parent.width
        spacing: 20
        visible: children.length > 0
    }
}
