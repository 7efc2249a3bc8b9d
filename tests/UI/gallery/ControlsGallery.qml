import QtQuick
import QtQuick.Window
import Platewise.UI

// The shared controls on a phone-wide white window: the call-to-action button enabled and grey, the progress
// line, a card with a strong soft shadow (to check that the blur is drawn) and the busy ring.
Window {
    width: 390
    height: 520
    color: "white"
    visible: true

    Column {
        x: Theme.pagePadding
        y: Theme.pagePadding
        width: parent.width - 2 * Theme.pagePadding
        spacing: 30

        ProgressLineView {
            objectName: "progressLine"
            width: parent.width
            progress: 0.4
        }

        CustomGradientButton {
            objectName: "enabledButton"
            width: parent.width
            title: "Next"
        }

        CustomGradientButton {
            objectName: "greyButton"
            width: parent.width
            title: "Next"
            disabled: true
        }

        Item {
            width: parent.width
            height: 140

            SoftShadow {
                anchors.fill: card
                shapeRadius: card.radius
                blur: 20
                offsetY: 10
                strength: 0.5
            }

            Rectangle {
                id: card
                objectName: "shadowCard"
                x: 40
                y: 10
                width: 160
                height: 80
                radius: Theme.cardRadius
                color: Theme.white
            }

            GradientCircleView {
                objectName: "busyRing"
                x: 260
                y: 30
                width: 40
                height: 40
            }
        }
    }
}
