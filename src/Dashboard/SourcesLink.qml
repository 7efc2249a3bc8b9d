import QtQuick
import Platewise.UI

// The small "Data Sources & Medical Disclaimer" link; the screen that owns it shows the sources sheet.
Item {
    id: link

    signal tapped

    implicitHeight: 24

    Text {
        anchors.centerIn: parent
        text: qsTr("Data Sources & Medical Disclaimer")
        font.pixelSize: Theme.caption1Size
        font.underline: true
        color: Theme.secondaryText
    }

    MouseArea {
        objectName: "sourcesLink"
        anchors.fill: parent
        onClicked: link.tapped()
    }
}
