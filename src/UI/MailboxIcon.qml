import QtQuick
import Platewise.UI

// The "Home" tab's icon: a filled house with a smile cut out of it. It always draws 18 by 20 points from the
// top-left corner of its frame, whatever the frame's size.
Item {
    id: root

    property bool selected: false

    implicitWidth: 18
    implicitHeight: 20

    TabIconShape {
        x: 0
        y: 0
        width: 18
        height: 20
        shape: Icons.MailboxHouse
        selected: root.selected
    }
}
