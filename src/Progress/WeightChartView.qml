import QtQuick
import QtQuick.Shapes
import Platewise.UI
import Platewise.Progress

// Draws a weight chart from its model: the line through the entries, their dots, the dashed goal line, the weight
// marks at the trailing edge and the date marks below. Every position comes from the model, in the plot's own
// coordinates; `plot` is the area the marks are placed in.
Item {
    id: view

    required property WeightChartModel chart
    // Grid lines across the plot at the weight marks (history chart) or at the date marks (recent chart).
    property bool weightGrid: true
    property bool dateGrid: false
    property bool clipPlot: true
    readonly property alias plot: plot

    readonly property real labelWidth: 32
    readonly property real labelHeight: 24

    Item {
        id: plot

        x: 0
        y: 0
        width: Math.max(0, view.width - view.labelWidth)
        height: Math.max(0, view.height - view.labelHeight)
        clip: view.clipPlot

        Component.onCompleted: {
            view.chart.plotWidth = Qt.binding(() => plot.width);
            view.chart.plotHeight = Qt.binding(() => plot.height);
        }

        // Grid lines on whole pixels: a hairline between two pixel rows may not be drawn at all.
        // Ids of this file used inside its delegates: qmllint 6.4 cannot resolve them there, the engine does.
        // qmllint disable unqualified
        Repeater {
            model: view.weightGrid ? view.chart.yMarks : []
            delegate: Rectangle {
                required property var modelData
                x: 0
                y: Math.min(Math.round(modelData.position), plot.height - 1)
                width: plot.width
                height: 1
                color: Theme.systemGray4
            }
        }

        Repeater {
            model: view.dateGrid ? view.chart.xMarks : []
            delegate: Rectangle {
                required property var modelData
                x: Math.round(modelData.position)
                y: 0
                width: 1
                height: plot.height
                color: Theme.systemGray4
            }
        }

        Shape {
            objectName: "weightLine"
            anchors.fill: parent
            visible: view.chart.drawsLine
            ShapePath {
                strokeColor: Theme.black
                strokeWidth: 2
                fillColor: "transparent"
                joinStyle: ShapePath.RoundJoin
                capStyle: ShapePath.RoundCap
                PathPolyline { path: view.chart.points }
            }
        }

        // The goal line: 0.75 points wide, dashes of 10 with gaps of 5.
        Item {
            objectName: "goalLine"
            y: view.chart.goalY - height / 2
            width: plot.width
            height: 0.75
            visible: view.chart.hasEntries

            Row {
                spacing: 5
                Repeater {
                    // None before the chart has its width (a negative count is refused with a warning).
                    model: Math.max(0, Math.floor(plot.width / 15))
                    delegate: Rectangle {
                        width: 10
                        height: 0.75
                        color: Qt.rgba(Theme.weightGoalLine.r, Theme.weightGoalLine.g, Theme.weightGoalLine.b, 0.7)
                    }
                }
            }
        }

        Repeater {
            model: view.chart.dotDiameter > 0 ? view.chart.points : []
            delegate: Item {
                required property point modelData
                objectName: "weightDot"
                x: modelData.x
                y: modelData.y

                Rectangle {
                    anchors.centerIn: parent
                    width: view.chart.dotDiameter
                    height: width
                    radius: width / 2
                    color: Theme.black
                }
                Rectangle {
                    objectName: "weightDotCentre"
                    anchors.centerIn: parent
                    visible: view.chart.centreDiameter > 0
                    width: view.chart.centreDiameter
                    height: width
                    radius: width / 2
                    color: Theme.white
                }
            }
        }
    }

    // Weight marks at the trailing edge.
    Repeater {
        model: view.chart.yMarks
        delegate: Text {
            required property var modelData
            objectName: "weightMarkLabel"
            x: plot.width + 6
            y: modelData.position - height / 2
            text: modelData.label
            font.pixelSize: Theme.caption2Size
            color: Theme.secondaryText
        }
    }

    // Date marks: a tick and a label 10 points down.
    Repeater {
        model: view.chart.xMarks
        delegate: Item {
            required property var modelData
            x: modelData.position
            y: plot.height

            Rectangle {
                width: 1
                height: 4
                color: Theme.systemGray
            }
            Text {
                objectName: "dateMarkLabel"
                x: -width / 2
                y: 10
                text: modelData.label
                font.pixelSize: Theme.caption2Size
                color: Theme.secondaryText
            }
        }
    }
}
