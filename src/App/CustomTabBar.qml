import QtQuick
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

    height: Theme.tabBarHeight

    // 1 and 3: the white bar with the notch cut out of it, under the tab row's two white cards, all casting one
    // soft shadow (black at 10 %, blur radius 40, no offset). The canvas reaches above the bar to hold the shadow.
    Canvas {
        id: background

        readonly property real shadowRoom: 60

        x: 0
        y: -shadowRoom
        width: bar.width
        height: bar.height + shadowRoom
        onWidthChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            const top = shadowRoom;
            const w = width;
            const cx = w / 2;
            const cardWidth = (w - 88) / 2;
            // One clockwise outline per piece, so that the union fills under the non-zero rule.
            const rounded = (x, y, rw, rh, r) => {
                ctx.moveTo(x + r, y);
                ctx.lineTo(x + rw - r, y);
                ctx.arcTo(x + rw, y, x + rw, y + r, r);
                ctx.lineTo(x + rw, y + rh - r);
                ctx.arcTo(x + rw, y + rh, x + rw - r, y + rh, r);
                ctx.lineTo(x + r, y + rh);
                ctx.arcTo(x, y + rh, x, y + rh - r, r);
                ctx.lineTo(x, y + r);
                ctx.arcTo(x, y, x + r, y, r);
                ctx.closePath();
            };
            // The notch: a circle 90 across centred 28 above the bar's centre, cut out of the bar's top edge.
            const notchY = top + 22;
            const barTop = top + 30;
            const dip = Math.asin((barTop - notchY) / 45);
            ctx.beginPath();
            ctx.moveTo(20, barTop);
            ctx.lineTo(cx - 45 * Math.cos(dip), barTop);
            ctx.arc(cx, notchY, 45, Math.PI - dip, dip, true);
            ctx.lineTo(w - 20, barTop);
            ctx.arcTo(w, barTop, w, barTop + 20, 20);
            ctx.lineTo(w, top + 80);
            ctx.arcTo(w, top + 100, w - 20, top + 100, 20);
            ctx.lineTo(20, top + 100);
            ctx.arcTo(0, top + 100, 0, top + 80, 20);
            ctx.lineTo(0, barTop + 20);
            ctx.arcTo(0, barTop, 20, barTop, 20);
            ctx.closePath();
            rounded(0, top, cardWidth, 100, 25);
            rounded(w - cardWidth, top, cardWidth, 100, 25);
            ctx.fillRule = Qt.WindingFill;
            ctx.shadowColor = Qt.rgba(0, 0, 0, 0.1);
            ctx.shadowBlur = 40;
            ctx.fillStyle = Theme.white;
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

        Item { width: 88; height: Theme.tabBarHeight }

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
            IconShape { anchors.centerIn: parent; width: 24; height: 24; shape: Icons.CameraIcon; color: Theme.black }
        }

        AddMenuItem {
            objectName: "textItem"
            offsetX: -85; offsetY: -70
            expanded: bar.expanded; springing: bar.springing; instant: bar.model.menuTransition === TabBarModel.Instant
            onTapped: bar.model.chooseText()
            IconShape {
                anchors.centerIn: parent; width: 24; height: 24
                shape: Icons.PencilWriteIcon; color: Theme.black; lineWidth: 1.5
            }
        }

        AddMenuItem {
            objectName: "savedItem"
            offsetX: 85; offsetY: -70
            expanded: bar.expanded; springing: bar.springing; instant: bar.model.menuTransition === TabBarModel.Instant
            onTapped: bar.model.chooseSavedMeals()
            SystemSymbol { anchors.centerIn: parent; width: 24; height: 24; name: "bookmark"; color: Theme.black }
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
