import QtQuick
import Platewise.UI

// The two-way unit switch: "Imperial" and "Metric" on a light pill, the knob under the chosen one. A tap anywhere
// flips it; the owner keeps the value (`isToggled`, true for metric) and is told through `toggled`.
Item {
    id: toggle

    property bool isToggled: false

    signal toggled(bool isToggled)

    width: 225
    height: 54

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.streakTrack
    }

    ToggleView {
        y: (toggle.height - height) / 2
        x: toggle.isToggled ? toggle.width - width - 4 : 4

        Behavior on x {
            NumberAnimation {
                duration: 250
                easing.type: Easing.InOutQuad
            }
        }
    }

    Text {
        x: toggle.width * 0.27 - width / 2
        y: (toggle.height - height) / 2
        text: qsTr("Imperial")
        font.pixelSize: Theme.bodySize
        font.weight: Font.Medium
        color: toggle.isToggled ? Theme.inactive : Theme.black

        Behavior on color {
            ColorAnimation {
                duration: 300
            }
        }
    }

    Text {
        x: toggle.width * 0.725 - width / 2
        y: (toggle.height - height) / 2
        text: qsTr("Metric")
        font.pixelSize: Theme.bodySize
        font.weight: Font.Medium
        color: toggle.isToggled ? Theme.black : Theme.inactive

        Behavior on color {
            ColorAnimation {
                duration: 300
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: toggle.toggled(!toggle.isToggled)
    }
}
