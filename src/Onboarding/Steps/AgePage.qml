import QtQuick
import Platewise.Onboarding.Steps
import Platewise.UI

// "How Old Are You?": month, day and year wheels; "Next" is enabled one second after the page appears.
QuestionPage {
    id: page

    required property AgeStepModel model

    step: model
    title: qsTr("How Old Are You?")
    titleWeight: Font.DemiBold
    titleTopMargin: 36
    subtitle: qsTr("We will use this information to create your custom plan.")
    contentTopMargin: 125
    buttonDisabled: true
    enableAfterSeconds: 1
    onNext: model.next()

    Row {
        anchors.horizontalCenter: parent.horizontalCenter

        WheelPicker {
            objectName: "monthWheel"
            width: 125
            height: 200
            labels: page.model.monthNames
            selectedIndex: page.model.month - 1
            onPicked: index => page.model.month = index + 1
        }

        WheelPicker {
            objectName: "dayWheel"
            width: 80
            height: 200
            from: 1
            to: page.model.dayCount
            selectedIndex: page.model.day - 1
            onPicked: index => page.model.day = index + 1
        }

        WheelPicker {
            objectName: "yearWheel"
            width: 100
            height: 200
            from: page.model.firstYear
            to: page.model.lastYear
            selectedIndex: page.model.year - page.model.firstYear
            onPicked: index => page.model.year = page.model.firstYear + index
        }
    }
}
