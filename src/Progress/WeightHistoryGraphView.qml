import QtQuick
import Platewise.UI
import Platewise.Account
import Platewise.Progress

// The history screen's weight chart over the chosen period. A finger on it shows the nearest entry's weight and
// day in a small label above the finger; lifting it removes the label.
Item {
    id: graph

    required property UserInfoViewModel userInfo
    required property WeightServices services
    property int toggleState: WeightPeriod.OneMonth

    WeightChartModel {
        id: chartModel
        objectName: "historyChartModel"
        userInfo: graph.userInfo
        services: graph.services
        period: graph.toggleState
        onPeriodChanged: periodChange.restart()
    }

    // A new period moves the entries and date marks to their new places in half a second.
    NumberAnimation {
        id: periodChange
        target: chartModel
        property: "transition"
        from: 0
        to: 1
        duration: 500
        easing.type: Easing.InOutQuad
    }

    WeightChartView {
        id: chartView
        anchors.fill: parent
        chart: chartModel
    }

    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => chartModel.selectAt(mouse.x, mouse.y)
        onPositionChanged: mouse => chartModel.selectAt(mouse.x, mouse.y)
        onReleased: chartModel.clearSelection()
        onCanceled: chartModel.clearSelection()
    }

    Item {
        id: tooltip

        objectName: "weightSelectionLabel"
        visible: chartModel.selectionVisible
        x: chartModel.selectionPoint.x - width / 2
        y: chartModel.selectionPoint.y - 30 - height / 2
        width: tooltipColumn.implicitWidth + 10
        height: tooltipColumn.implicitHeight + 10

        SoftShadow {
            anchors.fill: parent
            shapeRadius: 5
            blur: 3
            strength: 0.33
        }
        Rectangle {
            anchors.fill: parent
            radius: 5
            color: Qt.rgba(1, 1, 1, 0.8)
        }
        Column {
            id: tooltipColumn
            x: 5
            y: 5
            spacing: 5
            Text {
                objectName: "weightSelectionWeight"
                text: chartModel.selectionWeight
                font.pixelSize: Theme.caption1Size
                color: Theme.black
            }
            Text {
                objectName: "weightSelectionDate"
                text: chartModel.selectionDate
                font.pixelSize: Theme.caption2Size
                color: Theme.black
            }
        }
    }
}
