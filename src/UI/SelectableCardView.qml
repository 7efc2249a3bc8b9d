import QtQuick
import Platewise.UI

// The three activity levels as tall rounded cards, each with its title, its description and, when chosen, a check
// mark. It only shows and reports the caller's selection: the caller maps the index to its own answer.
Column {
    id: list

    // -1 for none.
    property int selectedCard: -1

    signal cardTapped(int index)

    readonly property var cards: [
        { title: qsTr("Minimal"), detail: qsTr("Perfect for those with a predominantly stationary lifestyle.") },
        { title: qsTr("Moderately"), detail: qsTr("Designed for those who engage in regular exercise.") },
        { title: qsTr("Very Active"),
          detail: qsTr("Tailored for athletes, fitness enthusiasts, or individuals with very active routines.") }
    ]

    spacing: 20

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Repeater {
        model: list.cards

        CardFace {
            id: card

            required property int index
            required property var modelData

            objectName: "card" + index
            width: list.width
            height: 111
            selected: list.selectedCard === index
            onTapped: list.cardTapped(index)

            Row {
                anchors.fill: parent
                anchors.leftMargin: 25
                anchors.rightMargin: 25
                spacing: 8

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - check.width - parent.spacing
                    spacing: 10

                    Text {
                        text: card.modelData.title
                        font.pixelSize: Theme.bodySize
                        font.weight: Font.DemiBold
                        color: Theme.black
                    }

                    Text {
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: card.modelData.detail
                        font.pixelSize: Theme.footnoteSize
                        font.weight: Font.Light
                    }
                }

                SystemSymbol {
                    id: check
                    objectName: "checkmark"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 17
                    height: 17
                    visible: card.selected
                    name: "checkmark"
                    color: Theme.black
                }
            }
        }
    }
}
