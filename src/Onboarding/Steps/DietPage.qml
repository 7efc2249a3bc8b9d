import QtQuick
import Platewise.Onboarding.Steps
import Platewise.UI

// "Do You Follow A Specific Diet?": five cards; the answer only enables "Next", which skips the permission
// page's redirect for a person who maintains.
QuestionPage {
    id: page

    required property ChoiceStepModel model

    step: model
    title: qsTr("Do You Follow A Specific Diet?")
    titleTopMargin: compact ? 12 : 56
    buttonDisabled: !model.nextEnabled
    onNext: model.next()

    Column {
        anchors.centerIn: parent
        width: Theme.screenWidth * 0.9
        spacing: 20

        // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
        // qmllint disable unqualified
        Repeater {
            model: [
                { label: qsTr("Classic"), shape: Icons.ChickenIcon },
                { label: qsTr("Pescatarian"), shape: Icons.FishIcon },
                { label: qsTr("Vegetarian"), shape: Icons.MealIcon },
                { label: qsTr("Vegan"), shape: Icons.LeafIcon },
                { label: qsTr("Other"), shape: -1 }
            ]

            RowChoiceCard {
                required property int index
                required property var modelData

                objectName: "card" + index
                width: parent.width
                height: 75
                label: modelData.label
                hasIcon: modelData.shape >= 0
                iconShape: hasIcon ? modelData.shape : Icons.CheckIcon
                selected: page.model.selectedCard === index
                onTapped: page.model.select(index)
            }
        }
    }
}
