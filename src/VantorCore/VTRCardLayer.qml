import QtQuick
import Vantor

// Draws the cards of a VTRCardStack over whatever lies beneath, the newest on top, and tells the stack when a
// closing card has faded out. Give it the whole window. With the keyboard focus, Escape takes the top card's own way
// out (its close button and overlay) while that card takes touches, and otherwise does nothing; either way the key
// goes no further.
Item {
    id: cardLayer

    required property VTRCardStack stack

    visible: stack.hasCards
    Keys.onEscapePressed: {
        for (let i = cards.count - 1; i >= 0; --i) {
            const frame = (cards.itemAt(i) as Loader).item as VTRCardFrame;
            if (frame && !frame.card.closing) {
                frame.dismissByKey();
                return;
            }
        }
    }

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Repeater {
        id: cards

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
