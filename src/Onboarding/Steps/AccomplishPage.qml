import QtQuick
import Platewise.Onboarding.Steps
import Platewise.UI

// "What Would You Like To Accomplish?": any of four aims; "Next" is enabled while one is selected.
QuestionPage {
    id: page

    required property AccomplishStepModel model

    step: model
    title: qsTr("What Would You Like To Accomplish?")
    titleTopMargin: 56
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
                { label: qsTr("Eat and live healthier"), shape: Icons.AppleIcon },
                { label: qsTr("Boost my energy and mood"), shape: Icons.StrongIcon },
                { label: qsTr("Stay motivated and consistent"), shape: Icons.SunIcon },
                { label: qsTr("Feel better about my body"), shape: Icons.StretchIcon }
            ]

            RowChoiceCard {
                required property int index
                required property var modelData

                objectName: "card" + index
                width: parent.width
                label: modelData.label
                iconShape: modelData.shape
                selected: page.model.selectedCards.indexOf(index) >= 0
                onTapped: page.model.toggle(index)
            }
        }
    }
}
