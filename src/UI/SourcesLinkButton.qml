import QtQuick
import QtQuick.Controls
import Platewise.UI

// The one-line "Data Sources & Medical Disclaimer" link, full width with its content centred: a tap plays a light
// haptic and opens the sources sheet, which this button owns, so two buttons on one screen open their own sheets.
Item {
    id: link

    property bool showSheet: false

    implicitWidth: 340
    implicitHeight: 24

    Row {
        anchors.centerIn: parent
        spacing: 4

        SystemSymbol {
            anchors.verticalCenter: parent.verticalCenter
            width: 11
            height: 11
            name: "info.circle"
            color: Theme.secondaryText
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Data Sources & Medical Disclaimer")
            font.pixelSize: 11
            font.weight: Font.DemiBold
            font.underline: true
            color: Theme.secondaryText
        }
    }

    MouseArea {
        objectName: "sourcesLink"
        anchors.fill: parent
        onClicked: {
            LinkActions.lightImpact();
            link.showSheet = true;
        }
    }

    NutritionalSourcesSheet {
        objectName: "sourcesLinkSheet"
        visible: link.showSheet
        onClosed: link.showSheet = false
    }
}
