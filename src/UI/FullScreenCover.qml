import QtQuick
import QtQuick.Controls
import Platewise.UI

// A screen presented over the whole window. No gesture moves it: it closes through its own close button, or on the
// desktop with Escape, which does what that button does (it takes the keyboard focus while open). Bind `visible` to
// the presenter's flag and clear the flag in onClosed; the screen goes inside.
Popup {
    id: cover

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : Theme.screenWidth
    height: parent ? parent.height : Theme.screenHeight
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape

    background: Rectangle { color: Theme.white }

    // While it is up, nothing beneath it takes a press, a drag or a wheel turn.
    PresentationInput {
        popup: cover
    }
}
