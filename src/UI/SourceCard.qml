import QtQuick
import Platewise.UI

// One cited source: its title, the link to its page (opened in the browser) and what it is used for, on a white
// card with a faint outline and a soft shadow.
Item {
    id: card

    // The source's name among NutritionalSources.
    property string source
    readonly property var entry: NutritionalSources.card(source)

    width: parent ? parent.width : 0
    height: rows.implicitHeight + 32

    SoftShadow {
        anchors.fill: background
        shapeRadius: background.radius
        blur: 100
        offsetY: 10
        strength: 0.05
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: 20
        color: Theme.white
        border.color: Theme.faintFill
        border.width: 2
    }

    Column {
        id: rows
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 8

        Text {
            width: parent.width
            text: card.entry.title ?? ""
            font.pixelSize: 15
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
        }

        Item {
            objectName: "sourceLink"
            width: linkRow.implicitWidth
            height: linkRow.implicitHeight

            Row {
                id: linkRow
                spacing: 6

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.entry.linkLabel ?? ""
                    font.pixelSize: 13
                    font.underline: true
                    color: Theme.black
                }

                SystemSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 11
                    height: 11
                    name: "arrow.up.right"
                    color: Theme.black
                }
            }

            MouseArea {
                anchors.fill: parent
                anchors.margins: -6
                onClicked: LinkActions.openPage(card.entry.url)
            }
        }

        Text {
            width: parent.width
            text: card.entry.detail ?? ""
            font.pixelSize: 13
            color: Theme.sourcesText
            wrapMode: Text.WordWrap
        }
    }
}
