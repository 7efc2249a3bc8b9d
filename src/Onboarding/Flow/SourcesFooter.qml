import QtQuick
import Platewise.UI

// Where the plan's numbers come from, in two small lines, with a link that asks for the sources sheet.
Column {
    id: footer

    signal linkActivated

    spacing: 2

    Text {
        width: footer.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("Estimates from USDA FoodData Central & Open Food Facts.")
        font.pixelSize: Theme.caption2Size
        color: Theme.secondaryText
    }

    Text {
        width: footer.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("Not a substitute for professional medical advice.")
        font.pixelSize: Theme.caption2Size
        color: Theme.secondaryText
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Data Sources & Medical Disclaimer")
        font.pixelSize: Theme.caption2Size
        font.underline: true
        color: Theme.secondaryText

        MouseArea {
            anchors.fill: parent
            anchors.margins: -8
            onClicked: footer.linkActivated()
        }
    }
}
