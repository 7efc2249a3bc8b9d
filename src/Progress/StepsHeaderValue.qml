import QtQuick
import Platewise.UI

// One column of the steps card's header: the icon, a short divider, and the value over its label.
Row {
    id: column

    property int shape
    property string value
    property string label
    property string valueName

    spacing: 10

    IconShape {
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        shape: column.shape
        color: Theme.black
        lineWidth: 1.5
        capStyle: Qt.RoundCap
    }

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 20
        color: Theme.faintFill
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter

        Text {
            objectName: column.valueName
            text: column.value
            font.pixelSize: Theme.smallSize
            font.weight: Font.DemiBold
            color: Theme.black
        }

        Text {
            objectName: column.valueName + "Label"
            text: column.label
            font.pixelSize: Theme.smallSize
            font.weight: Font.Light
            color: Theme.black
        }
    }
}
