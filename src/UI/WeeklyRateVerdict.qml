import QtQuick
import Platewise.UI

// The white pill under the weekly-pace dial that names the pace ("Slow", "Recommended", "Fast").
Rectangle {
    property alias text: verdict.text

    implicitHeight: 60
    radius: 30
    color: Theme.white
    border.width: 2
    border.color: Theme.faintFill

    Text {
        id: verdict
        objectName: "rateLabel"
        anchors.centerIn: parent
        font.pixelSize: Theme.bodySize
        font.weight: Font.Bold
    }
}
