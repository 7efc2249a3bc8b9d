import QtQuick
import QtQuick.Controls
import Platewise.Dashboard

// The home screen on the navigation stack that the food editor and the save-meal screen are pushed on, as the
// signed-in shell holds it, over the rig's models.
Item {
    property alias stack: stack

    width: 390
    height: 844

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: DashboardView {
            objectName: "home"
            model: rig.dashboard
            foodLogs: rig.foodLogs
            stack: stack
        }
    }
}
