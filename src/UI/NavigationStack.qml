import QtQuick
import QtQuick.Controls
import Platewise.UI

// A navigation stack whose edge swipe back has its desktop equivalent: Escape pops the top screen when more than one
// screen is on the stack and the stack is on screen. Whatever is open over the screens (a sheet, an alert, a card)
// gets Escape instead.
StackView {
    id: stack

    // Whether anything is open in the window's overlay, where sheets, covers, alerts and cards are shown.
    function covered() {
        const overlay = stack.Overlay.overlay;
        if (!overlay)
            return false;
        for (let i = 0; i < overlay.children.length; ++i) {
            if (overlay.children[i].visible)
                return true;
        }
        return false;
    }

    Shortcut {
        sequence: "Esc"
        enabled: stack.visible && StackGesture.canGoBack(stack.depth)
        onActivated: {
            if (!stack.busy && !stack.covered())
                stack.pop();
        }
    }
}
