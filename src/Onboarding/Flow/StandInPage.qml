import QtQuick
import QtQuick.Layouts
import Platewise.Onboarding.Flow
import Platewise.UI

// Stands in for an onboarding page that is not built yet: it names the screen, shows what each way out writes
// into the answers, and moves the router the way the real page will. A stand-in offers at most three ways out.
Rectangle {
    id: page

    required property OnboardingRouter router
    required property int visit
    required property int screen
    required property string title
    required property bool hasProgressLine
    required property real progress
    required property var choices

    color: Theme.white

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: Theme.topInset
        anchors.leftMargin: Theme.pagePadding
        anchors.rightMargin: Theme.pagePadding
        anchors.bottomMargin: Theme.bottomInset
        spacing: 12

        ProgressLineView {
            Layout.fillWidth: true
            visible: page.hasProgressLine
            progress: page.progress
            onBack: page.router.back(page.visit)
        }

        Item {
            Layout.fillHeight: true
        }

        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Screen %1").arg(page.screen)
            font.pixelSize: Theme.largeTitleSize
            font.weight: Font.Bold
        }

        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: page.title
            font.pixelSize: Theme.title2Size
            font.weight: Font.DemiBold
        }

        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: page.choices.length > 0
                  ? qsTr("This page is not built yet. Each choice below writes what the page will write.")
                  : qsTr("This page is not built yet and has no way on.")
            font.pixelSize: Theme.smallSize
            color: Theme.secondaryText
        }

        Item {
            Layout.fillHeight: true
        }

        StandInChoice {
            Layout.fillWidth: true
            entry: page.choices[0]
            onChosen: page.router.chooseStandIn(page.visit, 0)
        }
        StandInChoice {
            Layout.fillWidth: true
            entry: page.choices[1]
            onChosen: page.router.chooseStandIn(page.visit, 1)
        }
        StandInChoice {
            Layout.fillWidth: true
            entry: page.choices[2]
            onChosen: page.router.chooseStandIn(page.visit, 2)
        }
    }
}
