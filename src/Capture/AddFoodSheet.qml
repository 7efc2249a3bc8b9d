import QtQuick
import Platewise.Capture
import Platewise.FoodLog
import Platewise.UI

// The capture screen as a sheet, shown while the food log's `addingFood` is true; each opening builds the screen
// afresh. It takes the whole screen but the strip above it. Dragged or flicked down, closed with Escape or with a
// press on the strip, it writes false back through dismissed(); the screen's model hears of it before the screen
// goes, and only a photo already being previewed is still logged.
BottomSheet {
    id: sheet

    required property CaptureServices services
    required property FoodLogsViewModel foodLogs
    property bool shown: false

    signal dismissed

    detents: [sheet.fullHeightDetent]
    dragIndicator: false
    visible: shown
    onClosed: sheet.dismissed()

    background: Rectangle { color: Theme.black; radius: Theme.sheetRadius }

    // The screen, built afresh on each opening; its file is loaded when the sheet first opens, not with the tabs.
    // (Its type is not named here, so that reading this file does not load it.)
    readonly property bool built: shown && services !== null
    // qmllint disable
    onBuiltChanged: {
        if (built) {
            content.setSource(Qt.resolvedUrl("AddFoodView.qml"), {
                "objectName": "addFoodView",
                "services": sheet.services,
                "foodLogs": sheet.foodLogs
            });
        } else {
            if (content.item)
                content.item.model.dismiss();
            content.source = "";
        }
    }
    // qmllint enable

    Loader {
        id: content

        anchors.fill: parent
    }
}
