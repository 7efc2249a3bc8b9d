import QtQuick
import QtQuick.Controls
import Platewise.Capture
import Platewise.FoodLog
import Platewise.UI

// The capture screen as a sheet, shown while the food log's `addingFood` is true; each opening builds the screen
// afresh. Swiping it away (a press above it, or Escape) writes false back through dismissed().
Popup {
    id: sheet

    required property CaptureServices services
    required property FoodLogsViewModel foodLogs
    property bool shown: false

    signal dismissed

    parent: Overlay.overlay
    y: Theme.topInset + 7
    width: parent ? parent.width : 0
    height: parent ? parent.height - y : 0
    padding: 0
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    visible: shown
    onClosed: sheet.dismissed()

    background: Rectangle { color: Theme.black; radius: Theme.sheetRadius }

    // The screen, built afresh on each opening; its file is loaded when the sheet first opens, not with the tabs.
    readonly property bool built: shown && services !== null
    onBuiltChanged: {
        if (built)
            content.setSource(Qt.resolvedUrl("AddFoodView.qml"), {
                "objectName": "addFoodView",
                "services": sheet.services,
                "foodLogs": sheet.foodLogs
            });
        else
            content.source = "";
    }

    Loader {
        id: content

        anchors.fill: parent
    }
}
