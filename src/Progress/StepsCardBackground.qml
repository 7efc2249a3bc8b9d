import QtQuick
import Platewise.UI

// The steps card's face: white, rounded, with a thin light border.
Rectangle {
    radius: Theme.cardRadius
    color: Theme.white
    border.width: 2
    border.color: Theme.faintFill
}
