import QtQuick
import Platewise.Onboarding.Steps
import Platewise.UI

// "Select Activity Level": the three activity cards; "Next" writes and reports the level.
QuestionPage {
    id: page

    required property ChoiceStepModel model

    step: model
    title: qsTr("Select Activity Level")
    subtitle: qsTr("We will use this information to create your custom plan.")
    buttonDisabled: !model.nextEnabled
    contentTopMargin: compact ? 25 : 50
    onNext: model.next()

    SelectableCardView {
        x: Theme.pagePadding
        width: parent.width - 2 * Theme.pagePadding
        selectedCard: page.model.selectedCard
        onCardTapped: index => page.model.select(index)
    }
}
