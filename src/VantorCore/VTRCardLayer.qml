import QtQuick
import Vantor

// Draws the cards of a VTRCardStack over whatever lies beneath, the newest on top, and tells the stack when a
// closing card has faded out. Give it the whole window.
Item {
    id: layer

    required property VTRCardStack stack

    visible: stack.hasCards

    Repeater {
        model: layer.stack.cards

        Loader {
            id: loader

            required property QtObject modelData

            width: layer.width
            height: layer.height
            Component.onCompleted: {
                const card = modelData as VTRCard;
                if (card.kind === "rating")
                    setSource("VTRRatingCardView.qml", {ratingCard: card});
                else if (card.kind === "review")
                    setSource("VTRReviewCardView.qml", {reviewCard: card});
                else if (card.kind === "thankYou")
                    setSource("VTRThankYouCardView.qml", {thankYouCard: card});
            }
            onLoaded: item.faded.connect(() => layer.stack.finishDismissal(loader.modelData))
        }
    }
}
