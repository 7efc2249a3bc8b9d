import QtQuick
import Vantor

// The star card: title, subtitle 25 below it, the five stars 30 below that, and the dismiss button 30 below the
// stars, `inset` above the card's bottom; separators between the subtitle and the stars and above the dismiss button.
VTRCardFrame {
    id: view

    required property VTRRatingCard ratingCard
    readonly property ratingButtonStyle dismissStyle: ratingCard.style.dismissButton

    card: ratingCard
    title: ratingCard.title
    bodyHeight: dismissButton.y + dismissButton.height + dismissStyle.inset
    onCloseTapped: ratingCard.close()

    Text {
        id: subtitle

        objectName: "cardSubtitle"
        x: 20
        y: 25
        width: parent.width - 40
        text: view.ratingCard.subtitle
        font: view.ratingCard.style.subtitleFont
        color: view.ratingCard.style.subtitleColor
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    Rectangle {
        visible: view.ratingCard.style.hasSeparators
        width: parent.width
        height: 0.5
        y: subtitle.y + subtitle.height + 15 - height / 2
        color: view.ratingCard.style.separatorColor
    }

    VTRStarRow {
        id: stars

        objectName: "ratingStars"
        y: subtitle.y + subtitle.height + 30
        anchors.horizontalCenter: parent.horizontalCenter
        filled: view.ratingCard.selectedStars
        filledColor: view.ratingCard.style.starFilledColor
        outlineColor: view.ratingCard.style.starOutlineColor
        interactive: view.ratingCard.interactive
        onStarTapped: stars => view.ratingCard.tapStar(stars)
    }

    Rectangle {
        visible: view.ratingCard.style.hasSeparators
        width: parent.width
        height: 0.5
        y: dismissButton.y - height
        color: view.ratingCard.style.separatorColor
    }

    VTRCardButton {
        id: dismissButton

        objectName: "ratingDismissButton"
        x: view.dismissStyle.inset
        y: stars.y + stars.height + 30
        width: parent.width - 2 * view.dismissStyle.inset
        buttonStyle: view.dismissStyle
        text: view.ratingCard.dismissTitle
        enabled: view.ratingCard.interactive
        onClicked: view.ratingCard.close()
    }
}
