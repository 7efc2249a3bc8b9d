import QtQuick
import Platewise.Onboarding.Steps
import Platewise.UI

// "Have You Tried Other Calorie Tracking Apps?": a thumbs-up and a thumbs-down card. The answer only enables
// "Next".
QuestionPage {
    id: page

    required property ChoiceStepModel model

    step: model
    title: qsTr("Have You Tried Other Calorie Tracking Apps?")
    titleTopMargin: 30
    buttonDisabled: !model.nextEnabled
    onNext: model.next()

    Column {
        anchors.centerIn: parent
        spacing: 20

        // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
        // qmllint disable unqualified
        Repeater {
            model: [
                { label: qsTr("Yes"), symbol: "hand.thumbsup" },
                { label: qsTr("No"), symbol: "hand.thumbsdown" }
            ]

            RoundChoiceCard {
                id: card

                required property int index
                required property var modelData

                objectName: "card" + index
                width: 150
                height: 150
                label: modelData.label
                showBadge: false
                selected: page.model.selectedCard === index
                onTapped: page.model.select(index)

                SystemSymbol {
                    width: 45
                    height: 45
                    name: card.modelData.symbol
                    color: card.symbolColor
                }
            }
        }
    }
}
