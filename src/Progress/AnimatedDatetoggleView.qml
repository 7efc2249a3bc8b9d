import QtQuick
import Platewise.UI
import Platewise.Progress

// The five-segment period control: "1W", "1M", "6M", "1Y" and "All" on a grey track, the chosen one under a
// sliding white pill in black, the others in grey. A tap chooses that segment's period.
Item {
    id: control

    property int toggleState: WeightPeriod.OneMonth
    readonly property real segmentWidth: width / 5
    readonly property var labels: [qsTr("1W"), qsTr("1M"), qsTr("6M"), qsTr("1Y"), qsTr("All")]

    signal picked(int period)

    implicitHeight: 54

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.periodTrack
    }

    // The pill, centred on the chosen segment.
    DateToggleView {
        objectName: "periodPill"
        x: control.width / 2 - width / 2 + (control.toggleState - 2) * control.segmentWidth
        anchors.verticalCenter: parent.verticalCenter
        Behavior on x {
            NumberAnimation { duration: 350; easing.type: Easing.InOutQuad }
        }
    }

    // Ids of this file used inside its delegates: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Row {
        anchors.fill: parent
        Repeater {
            model: control.labels
            delegate: Item {
                id: segment
                required property int index
                required property string modelData
                objectName: "periodSegment" + index
                width: control.segmentWidth
                height: control.height

                Text {
                    objectName: "periodLabel"
                    anchors.centerIn: parent
                    text: segment.modelData
                    font.pixelSize: Theme.smallSize
                    font.weight: Font.Medium
                    color: control.toggleState === segment.index ? Theme.black : Theme.inactive
                    Behavior on color {
                        ColorAnimation { duration: 350 }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: control.picked(segment.index)
                }
            }
        }
    }
}
