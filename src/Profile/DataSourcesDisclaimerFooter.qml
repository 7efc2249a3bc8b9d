import QtQuick
import Platewise.UI

// Stand-in for the shared sources footer: its link asks the presenting screen for the sources sheet.
Column {
    id: footer

    signal linkActivated

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Data Sources & Medical Disclaimer")
        font.pixelSize: Theme.caption2Size
        font.underline: true
        color: Theme.black

        MouseArea {
            objectName: "planSourcesLink"
            anchors.fill: parent
            anchors.margins: -8
            onClicked: footer.linkActivated()
        }
    }
}
