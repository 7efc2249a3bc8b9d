import QtQuick
import QtQuick.Controls
import Platewise.UI

// The app's alert: centred over the whole window, sheets and screens alike, on a dim that takes every touch: a bold
// title, a message (each only when it has text) and its buttons one under the other. A tapped button closes it,
// then reports its index through `answered`. Escape answers the button with the cancel role (`cancelButton`), as
// a tap on it would; an alert without one ignores Escape, and nothing beneath it gets the key. The settings screens
// bind `visible` to their model's flag; the window shows the presenter's alerts through it (AlertOverlay).
Popup {
    id: alert

    property string title
    property string message
    property var buttons: []
    // The index of the button with the cancel role; -1: none.
    property int cancelButton: -1

    signal answered(int index)

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent
    width: 270
    padding: 16

    Overlay.modal: Rectangle { color: Theme.alertDim }

    background: Rectangle {
        radius: Theme.alertRadius
        color: Theme.alertFill
    }

    function answer(index) {
        alert.close();
        alert.answered(index);
    }

    // While it is up, nothing beneath it takes a press, a drag or a wheel turn.
    PresentationInput {
        popup: alert
    }

    contentItem: Column {
        spacing: 12
        focus: true
        Keys.onEscapePressed: {
            if (alert.cancelButton >= 0 && alert.cancelButton < alert.buttons.length)
                alert.answer(alert.cancelButton);
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            visible: text.length > 0
            text: alert.title
            font.bold: true
            font.pixelSize: Theme.bodySize
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            visible: text.length > 0
            text: alert.message
            font.pixelSize: Theme.footnoteSize
        }

        // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
        // qmllint disable unqualified
        Repeater {
            model: alert.buttons

            Button {
                required property string modelData
                required property int index

                objectName: "alertButton" + index
                width: parent.width
                text: modelData
                flat: true
                onClicked: alert.answer(index)
            }
        }
        // qmllint enable unqualified
    }
}
