import QtQuick
import Platewise.UI

// One row of the calculating page's checklist: "· label", and a filled check circle that springs in once checked.
Item {
    id: row

    property string label
    property bool checked: false

    implicitWidth: 330
    implicitHeight: 40

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("· %1").arg(row.label)
        font.pixelSize: Theme.subheadlineSize
    }

    SystemSymbol {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        name: "checkmark.circle.fill"
        color: Theme.black
        opacity: row.checked ? 1 : 0
        scale: row.checked ? 1 : 0.4

        Behavior on opacity {
            SpringAnimation {
                spring: 5
                damping: 0.4
                epsilon: 0.01
            }
        }
        Behavior on scale {
            SpringAnimation {
                spring: 5
                damping: 0.4
                epsilon: 0.01
            }
        }
    }
}
