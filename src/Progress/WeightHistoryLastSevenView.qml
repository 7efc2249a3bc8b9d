import QtQuick
import Platewise.Account
import Platewise.Progress

// The weight card's chart of the seven newest entries, with four evenly spaced date marks and their grid lines.
Item {
    id: recentChart

    required property UserInfoViewModel userInfo
    required property WeightServices services

    WeightChartModel {
        id: chartModel
        objectName: "recentChartModel"
        userInfo: recentChart.userInfo
        services: recentChart.services
        recent: true
    }

    WeightChartView {
        anchors.fill: parent
        chart: chartModel
        weightGrid: false
        dateGrid: true
        clipPlot: false
    }
}
