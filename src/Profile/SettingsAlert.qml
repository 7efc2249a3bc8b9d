import QtQuick
import QtQuick.Controls
import Platewise.UI

// A centred alert over the screen that shows it: a bold title, a message and its buttons one under the other.
// Any button closes it after reporting its index through `answered`; `visible` is bound to the owner's flag.
Popup {
    id: alert

    property string title
    property string message
    property var buttons: []

    signal answered(int index)

    parent: Overlay.overlay
    modal: true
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
