import QtQuick
import Vantor

// The review card: title, the subtitle 6 below it (when given), the chosen stars 30 below (when the style repeats
// them), the write-review button 30 below, and the dismiss button (when given) `inset` below that; the lowest
// button ends `inset` above the card's bottom. A separator above the stars and above each button.
VTRCardFrame {
    id: view

    required property VTRReviewCard reviewCard
    readonly property ratingButtonStyle primaryStyle: reviewCard.style.primaryButton
    readonly property ratingButtonStyle dismissStyle: reviewCard.style.dismissButton
    readonly property real subtitleBottom: reviewCard.hasSubtitle ? subtitle.y + subtitle.height : 0

    card: reviewCard
    title: reviewCard.title
    bodyHeight: reviewCard.hasDismissButton ? dismissButton.y + dismissButton.height + dismissStyle.inset
                                            : writeButton.y + writeButton.height + primaryStyle.inset
    onCloseTapped: reviewCard.close()

    Text {
        id: subtitle

        objectName: "cardSubtitle"
        visible: view.reviewCard.hasSubtitle
        x: 20
        y: 6
        width: parent.width - 40
        text: view.reviewCard.subtitle
        font: view.reviewCard.style.subtitleFont
        color: view.reviewCard.style.subtitleColor
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    VTRStarRow {
        id: stars

        objectName: "reviewStars"
        visible: view.reviewCard.showsStars
        y: view.subtitleBottom + 30
        anchors.horizontalCenter: parent.horizontalCenter
        filled: view.reviewCard.selectedStars
        filledColor: view.reviewCard.style.starFilledColor
        outlineColor: view.reviewCard.style.starOutlineColor
    }

    Rectangle {
        visible: view.reviewCard.style.hasSeparators && stars.visible
        width: parent.width
        height: 0.5
        y: stars.y - height
        color: view.reviewCard.style.separatorColor
    }

    Rectangle {
        visible: view.reviewCard.style.hasSeparators
        width: parent.width
        height: 0.5
        y: writeButton.y - height
        color: view.reviewCard.style.separatorColor
    }

    VTRCardButton {
        id: writeButton

        objectName: "reviewPrimaryButton"
        x: view.primaryStyle.inset
        y: (stars.visible ? stars.y + stars.height : view.subtitleBottom) + 30
        width: parent.width - 2 * view.primaryStyle.inset
        buttonStyle: view.primaryStyle
        text: view.reviewCard.primaryTitle
        onClicked: view.reviewCard.writeReview()
    }

    Rectangle {
        visible: view.reviewCard.style.hasSeparators && dismissButton.visible
        width: parent.width
        height: 0.5
        y: dismissButton.y - height
        color: view.reviewCard.style.separatorColor
    }

    VTRCardButton {
        id: dismissButton

        objectName: "reviewDismissButton"
        visible: view.reviewCard.hasDismissButton
        x: view.dismissStyle.inset
        y: writeButton.y + writeButton.height + view.dismissStyle.inset
        width: parent.width - 2 * view.dismissStyle.inset
        buttonStyle: view.dismissStyle
        text: view.reviewCard.dismissTitle
        onClicked: view.reviewCard.close()
    }
}
