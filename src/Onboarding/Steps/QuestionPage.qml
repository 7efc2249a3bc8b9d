import QtQuick
import Platewise.Onboarding.Steps
import Platewise.UI

// The frame of every question page: a white page with the progress line and its back arrow at the top, a centred
// title and subtitle, the page's own content in between and the call-to-action button at the bottom.
Rectangle {
    id: page

    required property StepModel step

    property string title
    property string subtitle
    property int titleSize: Theme.titleSize
    property int titleWeight: Font.Bold
    property real titleTopMargin: 25
    // A title that stays on one line, shrinking as far as the width needs, instead of wrapping onto a second.
    property bool titleOnOneLine: false
    property string buttonTitle: qsTr("Next")
    // The button's `disabled` (the page's wish, which `enableAfterSeconds` overrides) and `locked` (a rule that
    // nothing overrides).
    property bool buttonDisabled: false
    property bool buttonLocked: false
    property bool showArrow: true
    property int enableAfterSeconds: -1
    // Where the content area starts below the heading, and where it ends above the button.
    property real contentTopMargin: 10
    property real contentBottomMargin: 10
    readonly property bool compact: Theme.screenHeight === 667 || Theme.screenHeight === 568
    default property alias content: body.data

    signal next

    color: Theme.white

    ProgressLineView {
        id: progressLine
        objectName: "progressLine"
        x: Theme.pagePadding
        y: Theme.topInset
        width: page.width - 2 * Theme.pagePadding
        progress: page.step.progress
        onBack: page.step.back()
    }

    Column {
        id: heading
        anchors.top: progressLine.bottom
        anchors.topMargin: page.titleTopMargin
        x: 35
        width: page.width - 70
        spacing: 15

        Text {
            objectName: "stepTitle"
            width: parent.width
            visible: text.length > 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: page.titleOnOneLine ? Text.NoWrap : Text.WordWrap
            fontSizeMode: page.titleOnOneLine ? Text.HorizontalFit : Text.FixedSize
            minimumPixelSize: Theme.smallSize
            text: page.title
            font.pixelSize: page.titleSize
            font.weight: page.titleWeight
        }

        Text {
            x: 10
            width: parent.width - 20
            visible: text.length > 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: page.subtitle
            font.pixelSize: Theme.smallSize
            font.weight: Font.Light
        }
    }

    Item {
        id: body
        anchors.top: heading.bottom
        anchors.topMargin: page.contentTopMargin
        anchors.bottom: nextButton.top
        anchors.bottomMargin: page.contentBottomMargin
        anchors.left: parent.left
        anchors.right: parent.right
    }

    CustomGradientButton {
        id: nextButton
        objectName: "nextButton"
        x: Theme.buttonPadding
        width: page.width - 2 * Theme.buttonPadding
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.bottomInset
        title: page.buttonTitle
        disabled: page.buttonDisabled
        locked: page.buttonLocked
        showArrow: page.showArrow
        enableAfterSeconds: page.enableAfterSeconds
        onTapped: page.next()
    }
}
