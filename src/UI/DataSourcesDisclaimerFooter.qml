import QtQuick
import Platewise.UI

// Where the app's estimates come from, in two grey centred lines, with a black link under them. The link does not
// open the sources sheet itself: it says `linkActivated`, and the screen that shows the footer plays the light
// haptic and presents the sheet.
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
        objectName: "sourcesFooterLink"
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 2
        text: qsTr("Data Sources & Medical Disclaimer")
        font.pixelSize: Theme.caption2Size
        font.weight: Font.DemiBold
        font.underline: true
        color: Theme.black

        MouseArea {
            anchors.fill: parent
            anchors.margins: -8
            onClicked: footer.linkActivated()
        }
    }
}
