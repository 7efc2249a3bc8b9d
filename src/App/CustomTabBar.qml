import QtQuick
import QtQuick.Shapes
import Platewise.App
import Platewise.FoodLog
import Platewise.UI

// The tab bar: "Home" and "Plan" either side of a notch that holds the plus button, and the three add-food items
// that fly out of the plus button while the food log's add menu is open. Taps go to the TabBarModel.
Item {
    id: bar

    required property TabBarModel model
    required property FoodLogsViewModel foodLogs

    readonly property bool expanded: foodLogs.expandedPlusButton
    readonly property bool springing: model.menuTransition === TabBarModel.Spring

    height: 100

    // 1 and 3: the white bar with the notch cut out of it.
    Canvas {
        id: background

        anchors.fill: parent
        onWidthChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            ctx.fillStyle = "#FFFFFF";
            ctx.beginPath();
            ctx.roundedRect(0, 30, width, 70, 20, 20);
            ctx.fill();
            ctx.globalCompositeOperation = "destination-out";
            ctx.beginPath();
            ctx.arc(width / 2, 22, 45, 0, 2 * Math.PI);
            ctx.fill();
        }
    }

    // 2. The tab row.
    Row {
        anchors.fill: parent

        TabItem {
            objectName: "homeTabButton"
            width: (bar.width - 88) / 2
            title: qsTr("Home")
            selected: bar.model.selectedTab === 0
            onTapped: bar.model.selectedTab = 0
            spacing: 9
            icon: MailboxIcon { selected: bar.model.selectedTab === 0 }
        }

        Item { width: 88; height: 100 }

        TabItem {
            objectName: "planTabButton"
            width: (bar.width - 88) / 2
            title: qsTr("Plan")
            selected: bar.model.selectedTab === 1
            onTapped: bar.model.selectedTab = 1
            spacing: 8
            icon: CalendarIcon { selected: bar.model.selectedTab === 1 }
        }
    }

    // 4. The add controls, centred on the notch.
    Item {
        id: controls

        x: bar.width / 2
        y: 22

        AddMenuItem {
            objectName: "cameraItem"
            offsetX: 0; offsetY: -90
            expanded: bar.expanded; springing: bar.springing; instant: bar.model.menuTransition === TabBarModel.Instant
            onTapped: bar.model.chooseCamera()
            IconShape { anchors.centerIn: parent; width: 24; height: 24; shape: Icons.CameraIcon; color: "#000000" }
        }

        AddMenuItem {
            objectName: "textItem"
            offsetX: -85; offsetY: -70
            expanded: bar.expanded; springing: bar.springing; instant: bar.model.menuTransition === TabBarModel.Instant
            onTapped: bar.model.chooseText()
            IconShape {
                anchors.centerIn: parent; width: 24; height: 24
                shape: Icons.PencilWriteIcon; color: "#000000"; lineWidth: 1.5
            }
        }

        AddMenuItem {
            objectName: "savedItem"
            offsetX: 85; offsetY: -70
            expanded: bar.expanded; springing: bar.springing; instant: bar.model.menuTransition === TabBarModel.Instant
            onTapped: bar.model.chooseSavedMeals()
            // "bookmark": a ribbon with a notch in its foot.
            Shape {
                anchors.centerIn: parent; width: 24; height: 24
                ShapePath {
                    strokeColor: "#000000"; strokeWidth: 1.5; fillColor: "transparent"
                    joinStyle: ShapePath.RoundJoin
                    startX: 6; startY: 3
                    PathLine { x: 18; y: 3 }
                    PathLine { x: 18; y: 21 }
                    PathLine { x: 12; y: 16 }
                    PathLine { x: 6; y: 21 }
                    PathLine { x: 6; y: 3 }
                }
            }
        }

        PlusButton {
            objectName: "plusButton"
            x: -35; y: -35
            expanded: bar.expanded
            springing: bar.springing
            instant: bar.model.menuTransition === TabBarModel.Instant
            onTapped: bar.model.tapPlusButton()
        }
    }
}
