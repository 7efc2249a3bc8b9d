import QtQuick
import Platewise.Onboarding.Steps
import Platewise.UI

// "What's Your Weight Goal?": lose, maintain or gain, each a round card with its gauge.
QuestionPage {
    id: page

    required property ChoiceStepModel model

    step: model
    title: qsTr("What\u2019s Your Weight Goal?")
    titleWeight: Font.DemiBold
    // The title on its one row, so that the three cards fit between it and "Next" with room to spare; a wide font
    // would wrap it onto a second line and push "Gain" onto the button.
    titleOnOneLine: true
    titleTopMargin: compact ? 20 : 36
    subtitle: qsTr("We will use this information to create your custom plan.")
    contentTopMargin: compact ? 25 : 20
    buttonDisabled: !model.nextEnabled
    onNext: model.next()

    readonly property real cardHeight: compact ? 75 : 150

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: page.compact ? 70 : 20

        // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
        // qmllint disable unqualified
        Repeater {
            model: [
                { label: qsTr("Lose"), shape: Icons.LoseWeightIcon },
                { label: qsTr("Maintain"), shape: Icons.MaintainWeightIcon },
                { label: qsTr("Gain"), shape: Icons.GainWeightIcon }
            ]

            RoundChoiceCard {
                id: card

                required property int index
                required property var modelData

                objectName: "card" + index
                width: page.cardHeight
                height: page.cardHeight
                label: modelData.label
                selected: page.model.selectedCard === index
                onTapped: page.model.select(index)

                IconShape {
                    width: page.compact ? 30 : 60
                    height: width
                    shape: card.modelData.shape
                    color: card.symbolColor
                }
            }
        }
    }
}
