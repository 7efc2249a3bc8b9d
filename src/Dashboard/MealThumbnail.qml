import QtQuick
import Platewise.UI

// A meal's 70-point photo tile: a grey rounded square until the photo has arrived, then the photo filling it.
Item {
    id: tile

    property string source

    width: 70
    height: 70

    Rectangle {
        anchors.fill: parent
        radius: 15
        color: Theme.systemGray4
        visible: !photo.loaded
    }

    RemoteImage {
        id: photo
        objectName: "mealPhoto"
        anchors.fill: parent
        radius: 10
        source: tile.source
    }
}
