import QtQuick
import Vantor

// Draws the cards of a VTRCardStack over whatever lies beneath, the newest on top, and tells the stack when a
// closing card has faded out. Give it the whole window.
Item {
    id: cardLayer

    required property VTRCardStack stack

    visible: stack.hasCards

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Repeater {
        model: cardLayer.stack.cards

        Loader {
            id: loader

            required property QtObject modelData

            width: cardLayer.width
            height: cardLayer.height
            Component.onCompleted: {
                const card = modelData as VTRCard;
                if (card.kind === "rating")
                    setSource("VTRRatingCardView.qml", {ratingCard: card});
                else if (card.kind === "review")
                    setSource("VTRReviewCardView.qml", {reviewCard: card});
                else if (card.kind === "thankYou")
                    setSource("VTRThankYouCardView.qml", {thankYouCard: card});
            }
            onLoaded: (item as VTRCardFrame).faded.connect(() => cardLayer.stack.finishDismissal(loader.modelData))
        }
    }
    // qmllint enable unqualified
}
