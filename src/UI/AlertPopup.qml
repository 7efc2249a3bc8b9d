import QtQuick
import QtQuick.Controls
import Platewise.UI

// The app's alert: centred over the whole window, sheets and screens alike, on a dim that takes every touch: a bold
// title, a message (each only when it has text) and its buttons one under the other. A tapped button closes it,
// then reports its index through `answered`. Escape, which closes sheets and goes back on the stacks, does nothing
// while it is open: only a button closes it. The settings screens bind `visible` to their model's flag; the window
// shows the presenter's alerts through it (AlertOverlay).
Popup {
    id: alert

    property string title
    property string message
    property var buttons: []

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

    contentItem: Column {
        spacing: 12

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
                onClicked: {
                    alert.close();
                    alert.answered(index);
                }
            }
        }
        // qmllint enable unqualified
    }
}
