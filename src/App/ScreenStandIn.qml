import QtQuick
import QtQuick.Controls

// Holds the place of a screen that is not built yet and says what it will be. A presented stand-in offers a
// close button, which stands for the screen clearing its own presentation flag.
Rectangle {
    id: standIn

    property string title
    property string purpose
    property bool closable: false

    signal closeRequested

    color: "#FFFFFF"

    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: standIn.title
            font.pixelSize: 22
            font.weight: Font.Bold
            color: "#111111"
        }

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: standIn.purpose
            font.pixelSize: 15
            color: "#6B6B6B"
        }

        Button {
            objectName: "standInClose"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: standIn.closable
            text: qsTr("Close")
            onClicked: standIn.closeRequested()
        }
    }
}
