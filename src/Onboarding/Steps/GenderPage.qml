import QtQuick
import Platewise.Onboarding.Steps
import Platewise.UI

// "What's Your Gender?": three round cards; a tap writes the answer at once, "Next" reports it and moves on.
QuestionPage {
    id: page

    required property ChoiceStepModel model

    step: model
    title: qsTr("What\u2019s Your Gender?")
    subtitle: qsTr("We will use this information to create your custom plan.")
    buttonDisabled: !model.nextEnabled
    onNext: model.next()

    readonly property real cardHeight: compact ? 100 : 150

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: page.compact ? 25 : 20

        RoundChoiceCard {
            id: male
            objectName: "card0"
            width: page.cardHeight
            height: page.cardHeight
            label: qsTr("Male")
            selected: page.model.selectedCard === 0
            onTapped: page.model.select(0)

            GenderSymbol {
                symbolColor: male.symbolColor
            }
        }

        RoundChoiceCard {
            id: female
            objectName: "card1"
            width: page.cardHeight
            height: page.cardHeight
            label: qsTr("Female")
            selected: page.model.selectedCard === 1
            onTapped: page.model.select(1)

            GenderSymbol {
                female: true
                symbolColor: female.symbolColor
            }
        }

        RoundChoiceCard {
            id: other
            objectName: "card2"
            width: page.cardHeight
            height: page.cardHeight
            label: qsTr("Other")
            selected: page.model.selectedCard === 2
            onTapped: page.model.select(2)

            Text {
                text: "?"
                font.pixelSize: Theme.largeTitleSize
                font.weight: Font.Light
                color: other.selected ? Theme.black : Qt.rgba(0.76, 0.76, 0.76, 1)
            }
        }
    }
}
