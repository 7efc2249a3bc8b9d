import QtQuick
import QtQuick.Controls
import Platewise.UI

// A sheet that rises from the bottom of the window: white with rounded top corners, an optional drag indicator,
// resting at one of its `detents` (heights as shares of the window, smallest first; it opens at the smallest).
// Dragged down far enough or flicked it closes; dragged up it moves to a taller detent. On the desktop Escape closes
// it as the drag down does: it takes the keyboard focus while open. Bind `visible` to the presenter's flag and clear
// the flag in onClosed; the content goes inside. A sheet without size detents rests at `fullHeightDetent`.
Popup {
    id: sheet

    property var detents: [0.5]
    property bool dragIndicator: true
    property int detentIndex: 0
    // How far the drag has moved the sheet from its detent (down is positive).
    property real dragOffset: 0
    readonly property real screenHeight: parent ? parent.height : Theme.screenHeight
    readonly property real restingHeight: screenHeight * detents[Math.min(detentIndex, detents.length - 1)]
    // The whole screen but a strip under the status bar, where the screen beneath still shows.
    readonly property real fullHeightDetent: 1 - (Theme.topInset + 7) / screenHeight
    default property alias content: body.data

    parent: Overlay.overlay
    x: 0
    width: parent ? parent.width : Theme.screenWidth
    height: screenHeight * detents[detents.length - 1]
    y: screenHeight - restingHeight + dragOffset
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: {
        detentIndex = 0;
        dragOffset = 0;
    }

    background: Rectangle {
        color: Theme.white
        radius: Theme.sheetRadius
    }

    Behavior on y {
        enabled: !sheetDrag.active
        SpringAnimation { spring: 4; damping: 0.4 }
    }

    // While it is up, nothing beneath it takes a press, a drag or a wheel turn.
    PresentationInput {
        popup: sheet
    }

    Item {
        anchors.fill: parent

        DragHandler {
            id: sheetDrag

            objectName: "sheetDrag"
            target: null
            xAxis.enabled: false
            onTranslationChanged: {
                if (active)
                    sheet.dragOffset = SheetGesture.dragOffset(translation.y, sheet.height - sheet.restingHeight);
            }
            onActiveChanged: {
                if (active)
                    return;
                const next = SheetGesture.settle(sheet.detents, sheet.detentIndex, translation.y, centroid.velocity.y,
                                                 sheet.screenHeight);
                sheet.dragOffset = 0;
                if (next < 0)
                    sheet.close();
                else
                    sheet.detentIndex = next;
            }
        }

        Item {
            id: body
            anchors.fill: parent
            // Only the part of the sheet above the window's bottom edge shows its content.
            anchors.bottomMargin: sheet.height - sheet.restingHeight
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 5
            width: 36
            height: 5
            radius: 2.5
            color: Theme.systemGray4
            visible: sheet.dragIndicator
        }
    }
}
