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
    // soft shadow (black at 10 %, blur radius 40, no offset). The shadow has a canvas of its own that reaches above
    // the bar to hold it; it has no fine detail, so it is painted at a fifth of the size and stretched, which keeps
    // the wide blur cheap. The shape itself is painted sharp on a second canvas.
    Item {
        id: background

        readonly property real shadowRoom: 60
        readonly property real blur: 40

        // The outline of the bar and its two cards in points, relative to the bar's top-left corner, scaled by 1 / k
        // and moved by (dx, dy): one clockwise outline per piece, so that the union fills under the non-zero rule.
        function outline(ctx, k, dx, dy) {
            const w = bar.width;
            const cx = w / 2;
            const cardWidth = (w - 88) / 2;
            const px = x => (x + dx) / k;
            const py = y => (y + dy) / k;
            const rounded = (x, y, rw, rh, r) => {
                ctx.moveTo(px(x + r), py(y));
                ctx.lineTo(px(x + rw - r), py(y));
                ctx.arcTo(px(x + rw), py(y), px(x + rw), py(y + r), r / k);
                ctx.lineTo(px(x + rw), py(y + rh - r));
                ctx.arcTo(px(x + rw), py(y + rh), px(x + rw - r), py(y + rh), r / k);
                ctx.lineTo(px(x + r), py(y + rh));
                ctx.arcTo(px(x), py(y + rh), px(x), py(y + rh - r), r / k);
                ctx.lineTo(px(x), py(y + r));
                ctx.arcTo(px(x), py(y), px(x + r), py(y), r / k);
                ctx.closePath();
            };
            // The notch: a circle 90 across centred 28 above the bar's centre, cut out of the bar's top edge.
            const notchY = 22;
            const barTop = 30;
            const dip = Math.asin((barTop - notchY) / 45);
            ctx.beginPath();
            ctx.moveTo(px(20), py(barTop));
            ctx.lineTo(px(cx - 45 * Math.cos(dip)), py(barTop));
            ctx.arc(px(cx), py(notchY), 45 / k, Math.PI - dip, dip, true);
            ctx.lineTo(px(w - 20), py(barTop));
            ctx.arcTo(px(w), py(barTop), px(w), py(barTop + 20), 20 / k);
            ctx.lineTo(px(w), py(80));
            ctx.arcTo(px(w), py(100), px(w - 20), py(100), 20 / k);
            ctx.lineTo(px(20), py(100));
            ctx.arcTo(px(0), py(100), px(0), py(80), 20 / k);
            ctx.lineTo(px(0), py(barTop + 20));
            ctx.arcTo(px(0), py(barTop), px(20), py(barTop), 20 / k);
            ctx.closePath();
            rounded(0, 0, cardWidth, 100, 25);
            rounded(w - cardWidth, 0, cardWidth, 100, 25);
            ctx.fillRule = Qt.WindingFill;
        }

        Canvas {
            id: shadowCanvas

            readonly property real reduction: background.blur / 8

            x: -background.shadowRoom
            y: -background.shadowRoom
            width: (bar.width + 2 * background.shadowRoom) / reduction
            height: (bar.height + 2 * background.shadowRoom) / reduction
            scale: reduction
            transformOrigin: Item.TopLeft
            smooth: true
            onWidthChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d");
                ctx.reset();
                // The shape is drawn far outside the canvas and only its shadow is moved into view.
                const away = width + height;
                background.outline(ctx, reduction, background.shadowRoom - away * reduction, background.shadowRoom);
                ctx.shadowColor = Qt.rgba(0, 0, 0, 0.1);
                ctx.shadowBlur = background.blur / reduction;
                ctx.shadowOffsetX = away;
                ctx.fillStyle = Theme.black;
                ctx.fill();
            }
        }

        Canvas {
            width: bar.width
            height: bar.height
            onWidthChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d");
                ctx.reset();
                background.outline(ctx, 1, 0, 0);
                ctx.fillStyle = Theme.white;
                ctx.fill();
            }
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
