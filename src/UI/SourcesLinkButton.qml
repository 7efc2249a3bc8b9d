import QtQuick
import QtQuick.Controls
import Platewise.UI

// A small full-width link, "Data Sources & Medical Disclaimer", that opens the sources sheet over the window.
Item {
    id: link

    implicitWidth: 340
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
        onClicked: sheet.open()
    }

    NutritionalSourcesSheet {
        id: sheet
        parent: Overlay.overlay
        onDone: close()
    }
}
