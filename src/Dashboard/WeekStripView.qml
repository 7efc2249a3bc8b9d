import QtQuick
import QtQuick.Controls
import Platewise.UI
import Platewise.Dashboard

// The paged strip of the last four weeks, one page per week, the current week last. Swiping changes only the page;
// a tap on a day chooses it. The chosen day carries the selection card, today (when not chosen) a faint circle.
Item {
    id: strip

    required property DashboardModel model

    implicitHeight: 68

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Qt.rgba(1, 1, 1, 0.05)
        border.width: 2
        border.color: Qt.rgba(1, 1, 1, 0.05)
    }

    SwipeView {
        id: pages

        objectName: "weekPages"
        anchors.fill: parent
        anchors.leftMargin: 5
        anchors.rightMargin: 5
        clip: true
        currentIndex: strip.model.currentWeekIndex
        onCurrentIndexChanged: strip.model.currentWeekIndex = currentIndex

        // Ids of this file used inside its delegates: qmllint 6.4 cannot resolve them there, the engine does.
        // qmllint disable unqualified
        Repeater {
            model: strip.model.weeks

            Row {
                id: week

                required property var modelData
                required property int index

                objectName: "week" + index

                Repeater {
                    model: week.modelData

                    Item {
                        id: cell

                        required property var modelData
                        readonly property bool selected: modelData.key === strip.model.selectedDayKey

                        objectName: "day-" + modelData.key
                        width: pages.width / 7
                        height: pages.height

                        // The selection card.
                        Rectangle {
                            objectName: "selection-" + cell.modelData.key
                            anchors.centerIn: parent
                            width: parent.width
                            height: 60
                            radius: 16
                            color: Qt.rgba(1, 1, 1, 0.12)
                            border.width: 2
                            border.color: Qt.rgba(1, 1, 1, 0.05)
                            opacity: cell.selected ? 1 : 0

                            Behavior on opacity {
                                NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
                            }
                        }

                        Column {
                            anchors.centerIn: parent
                            spacing: 6

                            Text {
                                objectName: "initial-" + cell.modelData.key
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: cell.modelData.initial
                                font.pixelSize: Theme.bodySize
                                font.weight: Font.Light
                                color: Theme.white
                            }

                            Item {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 26
                                height: 26

                                // The today mark.
                                Rectangle {
                                    objectName: "todayMark-" + cell.modelData.key
                                    anchors.fill: parent
                                    radius: 13
                                    color: Qt.rgba(1, 1, 1, 0.3)
                                    opacity: cell.modelData.today && !cell.selected ? 1 : 0

                                    Behavior on opacity {
                                        NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
                                    }
                                }

                                Text {
                                    objectName: "number-" + cell.modelData.key
                                    anchors.centerIn: parent
                                    text: cell.modelData.number
                                    font.pixelSize: 15
                                    font.weight: Font.DemiBold
                                    color: Theme.white
                                }
                            }
                        }

                        TapHandler {
                            onTapped: strip.model.chooseDay(cell.modelData.key)
                        }
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
}
