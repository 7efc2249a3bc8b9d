import QtQuick
import QtQuick.Controls
import Platewise.UI

// Holds the place of a screen that is not built yet and says what it will be. A presented stand-in offers a
// close button, which stands for the screen clearing its own presentation flag.
Rectangle {
    id: standIn

    property string title
    property string purpose
    property bool closable: false

    signal closeRequested

    color: Theme.white

    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: standIn.title
            font.pixelSize: Theme.title2Size
            font.weight: Font.Bold
            color: Theme.black
        }

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: standIn.purpose
            font.pixelSize: Theme.subheadlineSize
            color: Theme.secondaryText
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
