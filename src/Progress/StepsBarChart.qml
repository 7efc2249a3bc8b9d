import QtQuick
import Platewise.UI

// The week's steps: a pale full-height track and a thin black bar per day, oldest day at the left, today at the
// right, with the scale's values along the leading edge and each day's initial below (today's in black over a dot).
Item {
    id: chart

    objectName: "stepsChart"

    // {label, today, value, fraction}, oldest first.
    property var bars: []
    // {value, fraction, label}, 0 first.
    property var yAxisMarks: []

    readonly property real axisWidth: 44
    readonly property real labelHeight: 24
    readonly property real plotHeight: Math.max(0, height - labelHeight)
    readonly property real plotWidth: Math.max(0, width - axisWidth)

    // The chart's own id inside the delegates: qmllint 6.4 cannot resolve it there, the engine does.
    // qmllint disable unqualified

    // The scale's marks: a faint rule across the plot and the value at the leading edge.
    Repeater {
        model: chart.yAxisMarks

        Item {
            id: mark

            required property var modelData

            x: 0
            y: chart.plotHeight * (1 - mark.modelData.fraction)
            width: chart.width
            height: 1

            Rectangle {
                x: chart.axisWidth
                width: chart.plotWidth
                height: 1
                color: Theme.systemGray5
            }

            Text {
                objectName: "stepsAxisLabel"
                anchors.verticalCenter: parent.verticalCenter
                width: chart.axisWidth - 6
                horizontalAlignment: Text.AlignRight
                text: mark.modelData.label
                font.pixelSize: Theme.caption2Size
                color: Theme.secondaryText
            }
        }
    }

    Repeater {
        objectName: "stepBars"
        model: chart.bars

        Item {
            id: day

            required property var modelData
            required property int index

            readonly property real slot: chart.plotWidth / Math.max(1, chart.bars.length)

            x: chart.axisWidth + day.slot * day.index
            y: 0
            width: slot
            height: chart.height

            // The track: the whole scale.
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 0
                width: 8
                height: chart.plotHeight
                radius: 4
                color: Qt.rgba(Theme.systemGray.r, Theme.systemGray.g, Theme.systemGray.b, 0.2)
            }

            // The day's steps.
            Rectangle {
                objectName: "stepBar"
                anchors.horizontalCenter: parent.horizontalCenter
                y: chart.plotHeight - height
                width: 2
                height: chart.plotHeight * day.modelData.fraction
                radius: 1
                color: Theme.black

                Behavior on height {
                    NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
                }
            }

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                y: chart.plotHeight + 4
                spacing: 1

                Text {
                    objectName: "stepsDayLabel"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: day.modelData.label
                    font.pixelSize: Theme.caption1Size
                    color: day.modelData.today ? Theme.black : Theme.secondaryText
                }

                Rectangle {
                    objectName: "todayDot"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: day.modelData.today
                    width: 5
                    height: 5
                    radius: 2.5
                    color: Theme.black
                }
            }
        }
    }

    // qmllint enable unqualified
}
