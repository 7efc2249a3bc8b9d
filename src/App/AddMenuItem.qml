import QtQuick
import Platewise.UI

// One item of the add menu: a white circle, 70 across, centred on its parent's origin while the menu is closed
// and moved by its offset while it is open; springs out, eases back in 0.2 s, or jumps when an item was chosen.
Rectangle {
    id: item

    property real offsetX
    property real offsetY
    property bool expanded: false
    property bool springing: false
    property bool instant: false

    signal tapped

    width: 70
    height: 70
    radius: 35
    color: Theme.white
    x: (expanded ? offsetX : 0) - width / 2
    y: (expanded ? offsetY : 0) - height / 2

    Behavior on x { enabled: !item.instant; NumberAnimation { duration: item.springing ? 500 : 200; easing.type: item.springing ? Easing.OutBack : Easing.InOutQuad } }
    Behavior on y { enabled: !item.instant; NumberAnimation { duration: item.springing ? 500 : 200; easing.type: item.springing ? Easing.OutBack : Easing.InOutQuad } }

    MouseArea {
        anchors.fill: parent
        onClicked: item.tapped()
    }
}
