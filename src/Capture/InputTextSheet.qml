import QtQuick
import Platewise.Capture
import Platewise.FoodLog
import Platewise.UI

// The text sheet, shown while the food log's `addingFoodTextInput` is true; each opening starts with an empty field.
// It takes the whole screen but the strip above it; dragged or flicked down, or closed with Escape, it logs nothing
// and writes false back through dismissed().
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
    // The screen's type is not named here, so that reading this file does not load it.
    // qmllint disable
    onOpened: {
        if (content.item)
            content.item.focusField();
    }
    // qmllint enable

    // The screen, built afresh on each opening; its file is loaded when the sheet first opens, not with the tabs.
    readonly property bool built: shown && services !== null
    onBuiltChanged: {
        if (built)
            content.setSource(Qt.resolvedUrl("InputTextView.qml"), {
                "objectName": "inputTextView",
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
