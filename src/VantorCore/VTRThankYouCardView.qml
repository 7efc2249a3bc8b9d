import QtQuick
import Vantor

// The thank-you card: title, the subtitle 6 below it (when given), and the dismiss button (when given) below the
// last label by `inset` (20 when the inset is 0), `inset` above the card's bottom, with a separator above it.
// Without a button the last label ends 28 above the card's bottom.
VTRCardFrame {
    id: view

    required property VTRThankYouCard thankYouCard
    readonly property ratingButtonStyle dismissStyle: thankYouCard.style.dismissButton
    readonly property real lastLabelBottom: thankYouCard.hasSubtitle ? subtitle.y + subtitle.height : 0

    card: thankYouCard
    title: thankYouCard.title
    bodyHeight: thankYouCard.hasDismissButton ? dismissButton.y + dismissButton.height + dismissStyle.inset
                                              : lastLabelBottom + 28
    onCloseTapped: thankYouCard.close()

    Text {
        id: subtitle

        objectName: "cardSubtitle"
        visible: view.thankYouCard.hasSubtitle
        x: 20
        y: 6
        width: parent.width - 40
        text: view.thankYouCard.subtitle
        font: view.thankYouCard.style.subtitleFont
        color: view.thankYouCard.style.subtitleColor
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    Rectangle {
        visible: view.thankYouCard.style.hasSeparators && dismissButton.visible
        width: parent.width
        height: 0.5
        y: dismissButton.y - height
        color: view.thankYouCard.style.separatorColor
    }

    VTRCardButton {
        id: dismissButton

        objectName: "thankYouDismissButton"
        visible: view.thankYouCard.hasDismissButton
        x: view.dismissStyle.inset
        y: view.lastLabelBottom + (view.dismissStyle.inset > 0 ? view.dismissStyle.inset : 20)
        width: parent.width - 2 * view.dismissStyle.inset
        buttonStyle: view.dismissStyle
        text: view.thankYouCard.dismissTitle
        onClicked: view.thankYouCard.close()
    }
}
